#pragma once
// The designers' table sources: one TSV file per table, a header row of field names and one
// row per line. Reading keeps the line and column of every cell so that each error points at
// the cell to fix.

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/tables/containers.h"
#include "tools/cell_text.h"

namespace torchfall {

struct Diagnostics {
  std::vector<std::string> errors;
  void Add(const std::string& file, std::size_t line, std::size_t column, const std::string& message) {
    errors.push_back(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message);
  }
};

struct CellPos {
  std::size_t line = 0;
  std::size_t column = 0;
};

// One parsed table with the place of each row's cells, in field order.
template <class C>
struct SourceTable {
  std::string file;
  C container;
  std::vector<std::vector<CellPos>> cells;  // per row of dataDic, per field in record order
  std::vector<std::string_view> fields;     // record field names, in order

  [[nodiscard]] CellPos At(std::size_t row, std::string_view field) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i] == field) {
        return cells[row][i];
      }
    }
    return {};
  }
};

namespace table_sources {

inline std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) {
    n += (c & 0xC0u) != 0x80u ? 1 : 0;
  }
  return n;
}

// The offset of the first byte that does not belong to well-formed UTF-8 (an overlong form, a
// surrogate, a code point past U+10FFFF or a cut sequence count as bad), or npos.
inline std::size_t FirstInvalidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      low = c == 0xE0 ? 0xA0 : 0x80;
      high = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      low = c == 0xF0 ? 0x90 : 0x80;
      high = c == 0xF4 ? 0x8F : 0xBF;
    } else {
      return i;
    }
    if (i + length > s.size()) {
      return i;
    }
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
        return i;
      }
    }
    i += length;
  }
  return std::string_view::npos;
}

// The byte-order mark that spreadsheets put before UTF-8 text.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Splits the text into lines (a final line without newline counts; "\r\n" is accepted) and
// each line into cells at tabs, with 1-based line numbers and code-point columns.
struct RawCell {
  std::string_view text;
  std::size_t column;
};
struct RawLine {
  std::size_t line;
  std::vector<RawCell> cells;
};

inline std::vector<RawLine> SplitTsv(std::string_view text) {
  std::vector<RawLine> lines;
  std::size_t number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (line.empty()) {
      continue;
    }
    RawLine raw{number, {}};
    std::size_t cell_start = 0;
    std::size_t column = 1;
    while (true) {
      const auto tab = line.find('\t', cell_start);
      const auto cell =
          line.substr(cell_start, tab == std::string_view::npos ? std::string_view::npos : tab - cell_start);
      raw.cells.push_back({cell, column});
      if (tab == std::string_view::npos) {
        break;
      }
      column += CodePoints(cell) + 1;
      cell_start = tab + 1;
    }
    lines.push_back(std::move(raw));
  }
  return lines;
}

// Parses one table's source text; false when it has errors (all reported to `diag`).
template <class C>
bool ParseTable(const std::string& file, std::string_view text, SourceTable<C>& out, Diagnostics& diag) {
  using Record = typename C::Record;
  out.file = file;
  {
    const Record blank{};
    auto names = [&out](const char* name, const auto&) { out.fields.emplace_back(name); };
    blank.VisitFields(names);
  }
  if (text.starts_with(kUtf8Bom)) {
    text.remove_prefix(kUtf8Bom.size());
  }
  if (const auto bad = FirstInvalidUtf8(text); bad != std::string_view::npos) {
    // Anything past this byte would be stored as it stands and break every reader of UTF-8.
    const auto line_start = text.rfind('\n', bad == 0 ? 0 : bad - 1);
    const std::size_t from = line_start == std::string_view::npos || bad == 0 ? 0 : line_start + 1;
    const auto line = static_cast<std::size_t>(
                          std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(bad), '\n')) +
                      1;
    const std::string_view before = text.substr(from, bad - from);
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(text[bad])));
    diag.Add(file, line, CodePoints(before) + 1,
             std::string("the file is not UTF-8: byte ") + hex + " starts no character; save it as UTF-8");
    return false;
  }
  const auto lines = SplitTsv(text);
  if (lines.empty()) {
    diag.Add(file, 1, 1, "empty table: the first line must name the fields");
    return false;
  }
  const std::size_t before = diag.errors.size();
  // Header: every field once, in any order.
  const RawLine& header = lines.front();
  std::vector<int> field_of_column(header.cells.size(), -1);
  std::vector<bool> seen(out.fields.size(), false);
  for (std::size_t c = 0; c < header.cells.size(); ++c) {
    const auto name = cell_text::Trim(header.cells[c].text);
    int index = -1;
    for (std::size_t f = 0; f < out.fields.size(); ++f) {
      if (out.fields[f] == name) {
        index = static_cast<int>(f);
      }
    }
    if (index < 0) {
      diag.Add(file, header.line, header.cells[c].column,
               "unknown field \"" + std::string(name) + "\" of " + std::string(Record::kName));
    } else if (seen[static_cast<std::size_t>(index)]) {
      diag.Add(file, header.line, header.cells[c].column,
               "field \"" + std::string(name) + "\" appears twice");
    } else {
      seen[static_cast<std::size_t>(index)] = true;
      field_of_column[c] = index;
    }
  }
  for (std::size_t f = 0; f < out.fields.size(); ++f) {
    if (!seen[f]) {
      diag.Add(file, header.line, 1, "missing field \"" + std::string(out.fields[f]) + "\"");
    }
  }
  if (diag.errors.size() != before) {
    return false;
  }
  std::map<typename C::Key, std::size_t> first_line_of_key;
  for (std::size_t l = 1; l < lines.size(); ++l) {
    const RawLine& line = lines[l];
    if (line.cells.size() != header.cells.size()) {
      diag.Add(file, line.line, 1,
               "row has " + std::to_string(line.cells.size()) + " cells, the header names " +
                   std::to_string(header.cells.size()) + " fields");
      continue;
    }
    std::vector<const RawCell*> by_field(out.fields.size());
    for (std::size_t c = 0; c < line.cells.size(); ++c) {
      by_field[static_cast<std::size_t>(field_of_column[c])] = &line.cells[c];
    }
    Record row{};
    std::size_t f = 0;
    bool ok = true;
    auto parse = [&](const char* name, auto& field) {
      const RawCell& cell = *by_field[f++];
      std::string error;
      if (!cell_text::ParseCell(cell.text, field, &error)) {
        diag.Add(file, line.line, cell.column, std::string(name) + ": " + error);
        ok = false;
      }
    };
    row.VisitFields(parse);
    if (!ok) {
      continue;
    }
    table_codec::KeyProbe<typename C::Key> key{C::kKeyField};
    row.VisitFields(key);
    std::vector<CellPos> positions;
    positions.reserve(by_field.size());
    for (const RawCell* cell : by_field) {
      positions.push_back({line.line, cell->column});
    }
    if (!out.container.dataDic.Add(key.value, std::move(row))) {
      const auto& pos = positions[static_cast<std::size_t>(
          std::find(out.fields.begin(), out.fields.end(), C::kKeyField) - out.fields.begin())];
      diag.Add(file, pos.line, pos.column,
               "duplicate key " + std::string(C::kKeyField) + " " + table_codec::KeyValueText(key.value) +
                   ", first on line " + std::to_string(first_line_of_key[key.value]));
      continue;
    }
    first_line_of_key.emplace(key.value, line.line);
    out.cells.push_back(std::move(positions));
  }
  return diag.errors.size() == before;
}

// Writes a container as TSV: the header in field order, then one line per row.
template <class C>
std::string FormatTable(const C& container) {
  std::string out;
  {
    const typename C::Record blank{};
    bool first = true;
    auto names = [&](const char* name, const auto&) {
      out += (first ? "" : "\t") + std::string(name);
      first = false;
    };
    blank.VisitFields(names);
    out += "\n";
  }
  for (const auto& [key, row] : container.dataDic) {
    bool first = true;
    auto cells = [&](const char*, const auto& field) {
      out += (first ? "" : "\t") + cell_text::FormatCell(field);
      first = false;
    };
    row.VisitFields(cells);
    out += "\n";
  }
  return out;
}

}  // namespace table_sources

}  // namespace torchfall
