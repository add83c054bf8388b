// Feeds arbitrary text to the designers' table source reader and the checks of
// torchfall-tables check. The first line of the input names the table ("EnemyData"), the rest
// is that table's TSV; the other tables are the ones in data/tables, so the checks across
// tables (ids, references, script rows, row rules) run against a real set.
//
// The reader must refuse bad text with errors that each name the file, a line of the text and
// a column of that line, never crash, hang or allocate past what the bytes could hold. What it
// accepts must write back as TSV that reads as the same table, and what the checks pass (what
// a build would write) must encode into bytes the game's loader reads back, rules and all.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "game/tables/row_rules.h"
#include "game/tables/table_codec.h"
#include "tools/table_checks.h"
#include "tools/table_sources.h"

using namespace torchfall;

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

Sources& Baseline() {
  static Sources sources = [] {
    Diagnostics diag;
    Sources read = ReadSources(TORCHFALL_FUZZ_TABLE_SOURCES_DIR, diag);
    if (!diag.errors.empty()) {
      Fail("the tables in " TORCHFALL_FUZZ_TABLE_SOURCES_DIR " do not check: " + diag.errors.front());
    }
    return read;
  }();
  return sources;
}

// Reads "N:" at the front of `rest`, advancing past it.
bool TakeNumber(std::string_view& rest, std::size_t& out) {
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), out);
  if (ec != std::errc() || end == rest.data() + rest.size() || *end != ':') {
    return false;
  }
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()) + 1);
  return true;
}

// Every error is "file:line:column: message"; for the fuzzed file the line is one of its
// lines (or the one after the last) and the column lies on that line.
void CheckPlaces(const Diagnostics& diag, const std::string& file, std::string_view text) {
  if (text.starts_with(table_sources::kUtf8Bom)) {
    text.remove_prefix(table_sources::kUtf8Bom.size());
  }
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const auto end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) {
      break;
    }
    start = end + 1;
  }
  for (const std::string& error : diag.errors) {
    std::string_view rest = error;
    if (!rest.starts_with(file + ":")) {
      if (rest.find(".tsv:") == std::string_view::npos) {
        Fail("an error names no table file: " + error);
      }
      continue;  // a baseline table named by a check across tables
    }
    rest.remove_prefix(file.size() + 1);
    std::size_t line = 0;
    std::size_t column = 0;
    if (!TakeNumber(rest, line) || !TakeNumber(rest, column) || !rest.starts_with(" ") || rest.size() < 2) {
      Fail("an error has no line and column: " + error);
    }
    if (line < 1 || line > lines.size() + 1 || column < 1) {
      Fail("an error points outside the text: " + error);
    }
    // Columns count code points; a cell past the text's end is on no line and has column 1.
    const std::size_t width = line <= lines.size() ? table_sources::CodePoints(lines[line - 1]) : 0;
    if (column > width + 1) {
      Fail("an error points past the end of its line: " + error);
    }
  }
}

template <class C>
void RoundTrip(const SourceTable<C>& table, bool checked) {
  const auto bytes = table_codec::EncodeTable(table.container, C::kKeyField);
  // The dump's TSV, read again, is the same table.
  SourceTable<C> again;
  Diagnostics diag;
  if (!table_sources::ParseTable("again.tsv", table_sources::FormatTable(table.container), again, diag)) {
    Fail("the written TSV does not read back: " + diag.errors.front());
  }
  if (table_codec::EncodeTable(again.container, C::kKeyField) != bytes) {
    Fail("the written TSV reads back as another table");
  }
  if (!checked) {
    return;
  }
  // What the checks pass is what a build writes: the game must load it.
  try {
    const auto loaded = table_codec::DecodeTable<C>(bytes, "built");
    RefuseBadRows(*loaded, "built");
    if (table_codec::EncodeTable(*loaded, C::kKeyField) != bytes) {
      Fail("the built table loads as another table");
    }
  } catch (const TableFormatError& e) {
    Fail(std::string("a checked table does not load: ") + e.what());
  }
}

template <class C>
void Feed(std::optional<SourceTable<C>>& slot, std::string_view text) {
  const std::string file = "fuzz/" + std::string(C::Record::kName) + ".tsv";
  SourceTable<C> table;
  Diagnostics diag;
  const bool parsed = table_sources::ParseTable(file, text, table, diag);
  if (parsed != diag.errors.empty()) {
    Fail(parsed ? "accepted with errors: " + diag.errors.front() : "refused without an error");
  }
  CheckPlaces(diag, file, text);
  if (!parsed) {
    return;
  }
  if (table.cells.size() != table.container.dataDic.Count()) {
    Fail("the cell places do not match the rows");
  }
  // The checks across tables, with this table in the place of the built-in one.
  std::optional<SourceTable<C>> fuzzed(std::move(table));
  std::swap(slot, fuzzed);
  Diagnostics checks;
  CheckReferences(Baseline(), checks);
  std::swap(slot, fuzzed);
  CheckPlaces(checks, file, text);
  RoundTrip(*fuzzed, checks.errors.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetSink([](const engine::LogLine&) {});
    return true;
  }();
  (void)quiet;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto newline = input.find('\n');
  if (newline == std::string_view::npos) {
    return 0;
  }
  const std::string_view name = input.substr(0, newline);
  const std::string_view text = input.substr(newline + 1);
  Baseline().ForEach([&](auto& slot) {
    using Table = typename std::decay_t<decltype(slot)>::value_type;
    using C = std::decay_t<decltype(std::declval<Table>().container)>;
    if (name == C::Record::kName) {
      Feed<C>(slot, text);
    }
  });
  return 0;
}
