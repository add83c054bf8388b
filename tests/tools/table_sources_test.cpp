// Reading one table source from text: what a designer's editor or spreadsheet may save, and
// the error each mistake must get, with its line and column.

#include "tools/table_sources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/table_checks.h"

using namespace torchfall;

namespace {

// Checks how ParseTable treats table text passed in memory. Parse gives it a fresh table and fresh
// Diagnostics and returns the error list; T.tsv is the name the messages start with. RunCases
// walks a list of texts and compares the first error with the expected one, position included. The
// last test also takes the parsed table out of Parse, to look at the positions kept for its cells.
template <class C>
std::vector<std::string> Parse(const std::string& text, SourceTable<C>* out = nullptr) {
  SourceTable<C> table;
  Diagnostics diag;
  table_sources::ParseTable("T.tsv", text, table, diag);
  if (out != nullptr) {
    *out = std::move(table);
  }
  return diag.errors;
}

struct Case {
  const char* name;
  std::string text;
  std::string expected;  // the first error; empty when the text must parse
};

// Only the first error is compared, so errors after it make no difference. When a text that must
// fail gives no error, the ASSERT leaves this function before front() can touch an empty vector,
// and the cases after it do not run.
void RunCases(const std::vector<Case>& cases, auto parse) {
  for (const Case& c : cases) {
    const std::vector<std::string> errors = parse(c.text);
    if (c.expected.empty()) {
      EXPECT_TRUE(errors.empty()) << c.name << ": " << (errors.empty() ? "" : errors.front());
    } else {
      ASSERT_FALSE(errors.empty()) << c.name;
      EXPECT_EQ(errors.front(), c.expected) << c.name;
    }
  }
}

TEST(TableSources, NodeTableTextIsReadOrRefusedAtTheRightPlace) {
  const std::string header = "NodeId\tNodePos\n";
  const std::vector<Case> cases = {
      {"plain", header + "1\t0,0\n2\t0,0|1,0\n", ""},
      {"byte-order mark of a spreadsheet", "\xEF\xBB\xBF" + header + "1\t0,0\n", ""},
      {"Windows line ends", "NodeId\tNodePos\r\n1\t0,0\r\n", ""},
      {"Latin-1 byte in a cell",
       header + "1\t0,0\n2\t0,0|1\xE9"
                "0\n",
       "T.tsv:3:8: the file is not UTF-8: byte 0xE9 starts no character; save it as UTF-8"},
      {"bad byte after Chinese text counts characters", header + "1\t\xE7\x81\xAB\xE7\x81\xAB\xFF\n",
       "T.tsv:2:5: the file is not UTF-8: byte 0xFF starts no character; save it as UTF-8"},
      {"overlong encoding", header + "1\t\xC0\xAF\n",
       "T.tsv:2:3: the file is not UTF-8: byte 0xC0 starts no character; save it as UTF-8"},
      {"surrogate half", header + "1\t\xED\xA0\x80\n",
       "T.tsv:2:3: the file is not UTF-8: byte 0xED starts no character; save it as UTF-8"},
      {"sequence cut by the end of the file", header + "1\t\xE7\x81",
       "T.tsv:2:3: the file is not UTF-8: byte 0xE7 starts no character; save it as UTF-8"},
      {"bad byte in the header", "Node\x80Id\tNodePos\n",
       "T.tsv:1:5: the file is not UTF-8: byte 0x80 starts no character; save it as UTF-8"},
      {"duplicate key names the first line", header + "1\t0,0\n\n2\t0,0\n1\t1,0\n",
       "T.tsv:5:1: duplicate key NodeId 1, first on line 2"},
      {"key too large for an integer", header + "2147483648\t0,0\n",
       "T.tsv:2:1: NodeId: \"2147483648\" is out of range (an integer from -2147483648 to 2147483647)"},
      {"smallest integer fits", header + "-2147483648\t0,0\n", ""},
      {"pair element too large", header + "1\t0,0|99999999999,0\n",
       "T.tsv:2:3: NodePos: element 2: \"99999999999,0\" is out of range (an integer from -2147483648 to "
       "2147483647)"},
      {"not a number at all", header + "x\t0,0\n", "T.tsv:2:1: NodeId: \"x\" is not an integer"},
  };
  RunCases(cases, [](const std::string& text) { return Parse<NodeDataContainer>(text); });
}

TEST(TableSources, EnumerationCellsTakeAMemberNameOrItsNumber) {
  const std::string header = "QualityId\tRangeAttribute\tEntryCount\n";
  // A cell of digits, with or without a minus sign, is judged as a number, so 99 and -1 are out of
  // range and the message lists names with numbers. Other text is judged as a name, and that
  // message lists names only.
  const std::vector<Case> cases = {
      {"by name", header + "稀有\t1|1.2\t0\n", ""},
      {"by number", header + "4\t1|1.2\t0\n", ""},
      {"number past the last member", header + "99\t1|1.2\t0\n",
       "T.tsv:2:1: QualityId: \"99\" is out of range for a WeaponQuality (普通 = 0, 精良 = 1, 稀有 = 2, 史诗 "
       "= 3, "
       "传说 = 4)"},
      {"negative number", header + "-1\t1|1.2\t0\n",
       "T.tsv:2:1: QualityId: \"-1\" is out of range for a WeaponQuality (普通 = 0, 精良 = 1, 稀有 = 2, 史诗 "
       "= 3, "
       "传说 = 4)"},
      {"unknown name", header + "金色\t1|1.2\t0\n",
       "T.tsv:2:1: QualityId: \"金色\" is not a WeaponQuality (普通, 精良, 稀有, 史诗, 传说)"},
  };
  RunCases(cases, [](const std::string& text) { return Parse<QualityDataContainer>(text); });
}

TEST(TableSources, AByteOrderMarkDoesNotShiftColumnsOrBecomeAFieldName) {
  SourceTable<NodeDataContainer> table;
  ASSERT_TRUE(Parse<NodeDataContainer>("\xEF\xBB\xBFNodeId\tNodePos\n7\t0,0|0,1\n", &table).empty());
  // Stops here if the row was not stored, before its cell positions are asked for.
  ASSERT_EQ(table.container.dataDic.Count(), 1u);
  EXPECT_EQ(table.At(0, "NodePos").column, 3u);
  EXPECT_EQ(table.At(0, "NodePos").line, 2u);
}

}  // namespace
