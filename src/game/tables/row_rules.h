#pragma once
// What a row must hold beyond its bytes: rules the game relies on that the file format cannot
// say. The loader refuses a table that breaks one as it refuses a corrupt file (a player's copy
// is set aside and the built-in table read instead), and torchfall-tables check reports the
// same fault at its cell, so a bad edit never gets as far as a build.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/tables/byte_io.h"
#include "game/tables/records.h"
#include "game/tables/table_codec.h"

namespace torchfall {

// A node enters the board with its anchor in the second row from the top, and the column
// search tests only columns: a cell more than one row above the anchor would lie off the board.
inline constexpr std::int32_t kMaxShapeRowOffset = 1;
// No board is near this wide or tall. The column search adds offsets to cell numbers, so an
// offset in the billions would overflow there; anything past this bound is a typing slip.
inline constexpr std::int32_t kMaxShapeOffset = 64;

struct RowFault {
  std::string_view field;
  std::string problem;
};

// A shape covers at least one cell, none of them more than kMaxShapeRowOffset rows above its
// anchor; the first cell that breaks it.
inline std::optional<RowFault> FindRowFault(const NodeData& row) {
  if (row.NodePos.empty()) {
    return RowFault{"NodePos", "a shape needs at least one cell"};
  }
  for (std::size_t i = 0; i < row.NodePos.size(); ++i) {
    const auto& cell = row.NodePos[i];
    if (cell.X < -kMaxShapeOffset || cell.X > kMaxShapeOffset || cell.Y < -kMaxShapeOffset) {
      return RowFault{"NodePos", "element " + std::to_string(i + 1) + ": offset " + std::to_string(cell.X) +
                                     "," + std::to_string(cell.Y) + " lies more than " +
                                     std::to_string(kMaxShapeOffset) + " cells from the anchor"};
    }
    if (row.NodePos[i].Y > kMaxShapeRowOffset) {
      return RowFault{"NodePos", "element " + std::to_string(i + 1) + ": row offset " +
                                     std::to_string(row.NodePos[i].Y) + " is above " +
                                     std::to_string(kMaxShapeRowOffset) +
                                     ", so the shape could never enter the board from the top"};
    }
  }
  return std::nullopt;
}

// Rows of the other tables have no such rule.
template <class Record>
std::optional<RowFault> FindRowFault(const Record& /*row*/) {
  return std::nullopt;
}

// Throws TableFormatError "source: row N (key K), field F: problem" for the first row of the
// table that breaks a rule.
template <class C>
void RefuseBadRows(const C& container, std::string_view source) {
  std::size_t row_number = 0;
  for (const auto& [key, row] : container.dataDic) {
    ++row_number;
    if (auto fault = FindRowFault(row)) {
      throw TableFormatError(std::string(source) + ": row " + std::to_string(row_number) + " (key " +
                             table_codec::KeyValueText(key) + "), field " + std::string(fault->field) + ": " +
                             fault->problem);
    }
  }
}

}  // namespace torchfall
