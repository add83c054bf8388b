/*
 * Turns a RunSnapshot into the bytes of a saved run and back. The file is the magic, the version,
 * from version 2 a checksum, then the tagged sections and an empty end section. EncodeRun and
 * Decoder::ReadSection mirror each other field by field, so a change to one needs the same change
 * in the other and a way to tell the versions apart. While reading, each level adds its place to a
 * thrown TableFormatError, and DecodeRun turns that into a result. Values are checked as their
 * section is read; links between sections wait for CheckRun, once all are in.
 */
#include "game/save/run_format.h"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "game/tables/byte_io.h"
#include "game/tables/table_codec.h"

namespace torchfall {

namespace {

// The sections in the order they stand in the file; each is a four-letter tag, its length and
// its bytes, so a reader finds where a cut-short file ends.
constexpr std::string_view kSections[] = {"TABL", "RAND", "STAT", "FIRE", "LEVL",
                                          "PLAY", "NODE", "BORD", "HAND"};
// Written as a section without a body, so that a file cut exactly between two sections is still
// noticed.
constexpr std::string_view kEndTag = "END.";
// 64 shifted left by 10 is 65536 bytes, set aside before writing starts.
constexpr std::size_t kEncodeReserve = std::size_t{64} << 10;

// Packs the four letters with the first in the lowest byte, by going from the last letter to the
// first. "TABL" gives 0x4C424154.
std::int32_t TagValue(std::string_view tag) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) {
    value = (value << 8) | static_cast<std::uint8_t>(tag[i]);
  }
  return static_cast<std::int32_t>(value);
}

// The reverse of TagValue, for messages only. A byte outside printable ASCII becomes a question
// mark, so a damaged tag cannot put control characters into the error text.
std::string TagText(std::int32_t value) {
  std::string text;
  auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) {
    const auto c = static_cast<char>(bits & 0xFFu);
    text += (c >= 0x20 && c < 0x7f) ? c : '?';
    bits >>= 8;
  }
  return text;
}

// ---- writing ----

template <class Record>
void WriteRecord(ByteWriter& w, const Record& record) {
  // Field names are not written: the order in which VisitFields lists them is the file layout.
  // Adding, removing or reordering a record's fields changes what older files mean.
  auto each = [&w](const char* /*name*/, const auto& field) { table_codec::WriteValue(w, field); };
  record.VisitFields(each);
}

void WriteStrings(ByteWriter& w, const std::vector<std::string>& values) {
  table_codec::WriteValue(w, values);
}

// Low half first, then the high half. 0x100000002 is written as 2 and then 1, and ReadU64 relies
// on that order.
void WriteU64(ByteWriter& w, std::uint64_t value) {
  w.WriteInt32(static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xFFFFFFFFu)));
  w.WriteInt32(static_cast<std::int32_t>(static_cast<std::uint32_t>(value >> 32)));
}

void WriteScriptValue(ByteWriter& w, const ScriptValue& value) {
  // The kind byte is the position of the type within ScriptValue. New types can only go at its
  // end, or values in older runs would be read as another type.
  w.WriteByte(static_cast<std::uint8_t>(value.index()));
  std::visit([&w](const auto& v) { table_codec::WriteValue(w, v); }, value);
}

// The layout ReadRows expects: three string lists, three flags, then one entry per script
// position.
void WriteRows(ByteWriter& w, const std::vector<SavedRow>& rows) {
  w.WriteCount(rows.size());
  for (const SavedRow& row : rows) {
    WriteStrings(w, row.Row.InterfaceType);
    WriteStrings(w, row.Row.InterfaceAction);
    WriteStrings(w, row.Row.InterfaceValue);
    w.WriteBool(row.Row.IsBase);
    w.WriteBool(row.Row.IsAddInter);
    w.WriteBool(row.Row.Removed);
    w.WriteCount(row.Scripts.size());
    for (const SavedScript& script : row.Scripts) {
      w.WriteBool(script.Alive);
      // A script that is gone takes just its flag. The entry itself must stay, since later scripts
      // are found by position.
      if (!script.Alive) {
        continue;
      }
      w.WriteString(script.Name);
      w.WriteCount(script.Fields.size());
      for (const SavedField& field : script.Fields) {
        w.WriteString(field.Key);
        WriteScriptValue(w, field.Value);
      }
    }
  }
}

// Starts a section in place: its tag and a length that EndSection fills in once the body is
// written after it, so no section's bytes are copied.
std::size_t BeginSection(ByteWriter& out, std::string_view tag) {
  out.WriteInt32(TagValue(tag));
  // Remembers where the length stands, not where the body begins. EndSection needs exactly this
  // offset.
  const std::size_t length_at = out.Size();
  out.WriteCount(0);
  return length_at;
}

void EndSection(ByteWriter& out, std::size_t length_at) {
  // The 4 is the length field itself, which is not counted. With the length at 100 and a body of
  // 10 bytes the size is 114, and 114 - 100 - 4 gives 10.
  out.PatchInt32(length_at, static_cast<std::int32_t>(out.Size() - length_at - 4));
}

// ---- reading ----

template <class Record>
void ReadRecord(ByteReader& r, Record& record) {
  // Takes the fields in the same order WriteRecord put them. The name serves only the error text,
  // so a fault says which field it struck.
  auto each = [&r](const char* name, auto& field) {
    try {
      table_codec::ReadValue(r, field);
    } catch (const TableFormatError& error) {
      throw TableFormatError(fmt::format("field {}: {}", name, error.what()));
    }
  };
  record.VisitFields(each);
}

std::vector<std::string> ReadStrings(ByteReader& r) {
  std::vector<std::string> values;
  table_codec::ReadValue(r, values);
  return values;
}

std::uint64_t ReadU64(ByteReader& r) {
  // Both halves go through uint32 first. A low half read as -1 would otherwise be widened with its
  // sign and fill the high 32 bits with ones.
  const auto low = static_cast<std::uint32_t>(r.ReadInt32());
  const auto high = static_cast<std::uint32_t>(r.ReadInt32());
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

// Turns a kind known only at run time into a type known at compile time by trying the alternatives
// in turn. Kind 2 passes I = 0 and 1 and is read at I = 2; a kind past the last alternative
// reaches the throw.
template <std::size_t I = 0>
ScriptValue ReadAlternative(ByteReader& r, std::size_t index) {
  if constexpr (I < std::variant_size_v<ScriptValue>) {
    if (index == I) {
      std::variant_alternative_t<I, ScriptValue> value{};
      table_codec::ReadValue(r, value);
      return value;
    }
    return ReadAlternative<I + 1>(r, index);
  } else {
    throw TableFormatError(fmt::format("value kind {} is none of the {} a script field can have", index,
                                       std::variant_size_v<ScriptValue>));
  }
}

// Reads what WriteRows wrote. The 19 given for a row is the least it can take: four counts of 4
// bytes, the scripts' count included, and three flags of one byte each.
std::vector<SavedRow> ReadRows(ByteReader& r) {
  // A row takes 3 counts and 3 bools at least, a script one bool, a field a key and a kind.
  std::vector<SavedRow> rows(r.ReadCount(19));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    try {
      SavedRow& row = rows[i];
      row.Row.InterfaceType = ReadStrings(r);
      row.Row.InterfaceAction = ReadStrings(r);
      row.Row.InterfaceValue = ReadStrings(r);
      row.Row.IsBase = r.ReadBool();
      row.Row.IsAddInter = r.ReadBool();
      row.Row.Removed = r.ReadBool();
      row.Scripts.resize(r.ReadCount(1));
      // Scripts and positions belong together by index, which restoring depends on, so a row with
      // differing counts is refused.
      if (row.Scripts.size() != row.Row.InterfaceType.size()) {
        throw TableFormatError(fmt::format("{} scripts for a row of {} positions", row.Scripts.size(),
                                           row.Row.InterfaceType.size()));
      }
      for (std::size_t s = 0; s < row.Scripts.size(); ++s) {
        SavedScript& script = row.Scripts[s];
        script.Alive = r.ReadBool();
        // Nothing more was written for a script that is gone, so reading on here would take the
        // next script's bytes.
        if (!script.Alive) {
          continue;
        }
        script.Name = r.ReadString();
        // At least 5 bytes a field: 4 for the length of the key and 1 for the kind of the value.
        script.Fields.resize(r.ReadCount(5));
        for (std::size_t f = 0; f < script.Fields.size(); ++f) {
          SavedField& field = script.Fields[f];
          field.Key = r.ReadString();
          try {
            field.Value = ReadAlternative(r, r.ReadByte());
          } catch (const TableFormatError& error) {
            throw TableFormatError(
                fmt::format("script {} ({}), field {}: {}", s + 1, script.Name, field.Key, error.what()));
          }
        }
      }
    } catch (const TableFormatError& error) {
      // Each level puts its own place in front and counts from 1, so a message reads from the
      // outside in: section, node, row, script, field.
      throw TableFormatError(fmt::format("row {}: {}", i + 1, error.what()));
    }
  }
  return rows;
}

// The number is tested before the cast, so the switch in ReadNode meets only the three kinds it
// handles.
SavedNodeKind ReadKind(ByteReader& r) {
  const std::uint8_t kind = r.ReadByte();
  if (kind < 1 || kind > 3) {
    throw TableFormatError(fmt::format("node kind {} is none of 1 (enemy), 2 (weapon), 3 (prop)", kind));
  }
  return static_cast<SavedNodeKind>(kind);
}

std::uint32_t Crc32(std::span<const std::byte> bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes a 32-bit length: a run (64 MiB at most) goes in one piece, but stay general.
  constexpr std::size_t kPiece = std::size_t{1} << 30;
  // Feeds the bytes in pieces of at most 1 GiB, carrying the running value from one call to the
  // next; the outcome is the same as for a single call. Empty input skips the loop and leaves
  // zlib's starting value.
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    const std::size_t piece = std::min(kPiece, bytes.size() - at);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uInt>(piece));
  }
  return static_cast<std::uint32_t>(crc);
}

// A counter of the statistics: play stops each at kMostCount, a level is counted from 1 and
// only the score can fall below 0 (a node's score is a table's value).
void CheckStats(const BattleData& stats) {
  auto each = [](const char* name, const std::int32_t& value) {
    const std::string_view field(name);
    // The limits are chosen by the field's name. Renaming LevelCount or Score in the record
    // without changing it here would quietly give that field the general minimum of 0.
    const std::int32_t least = field == "LevelCount" ? 1 : field == "Score" ? -kMostCount : 0;
    if (value < least || value > kMostCount) {
      throw TableFormatError(fmt::format("field {}: {} is outside {} to {}", name, value, least, kMostCount));
    }
  };
  BattleData::VisitFieldsOf(stats, each);
}

// Checks what one section says about another: the board and the slots both refer to nodes by key.
// It can run only after all sections have been read.
void CheckRun(const RunSnapshot& run) {
  std::set<std::int32_t> keys;
  std::set<std::int32_t> weapons;
  std::map<std::int32_t, std::int32_t> table_ids;
  for (const SavedNode& node : run.Nodes) {
    table_ids[node.Key] = node.TableId;
    // With a next key of 5 the keys 0 to 4 are allowed, each once. A key at or above NextKey could
    // be handed out again to a new node after resuming.
    if (node.Key < 0 || node.Key >= run.NextKey || !keys.insert(node.Key).second) {
      throw TableFormatError(
          fmt::format("section NODE: key {} is below 0, taken twice or not below the next "
                      "key {}",
                      node.Key, run.NextKey));
    }
    if (node.Kind == SavedNodeKind::Weapon) {
      weapons.insert(node.Key);
    }
  }
  // The sizes are bounded before they are multiplied, and the product is made in size_t. A 4 x 5
  // board must come with exactly 20 cells.
  if (run.Board.MapSizeX < 1 || run.Board.MapSizeY < 1 || run.Board.MapSizeX > BoardState::kMaxMapSize ||
      run.Board.MapSizeY > BoardState::kMaxMapSize ||
      run.Board.NodeMapData.size() !=
          static_cast<std::size_t>(run.Board.MapSizeX) * static_cast<std::size_t>(run.Board.MapSizeY)) {
    throw TableFormatError(fmt::format("section BORD: a {} x {} board with {} cells", run.Board.MapSizeX,
                                       run.Board.MapSizeY, run.Board.NodeMapData.size()));
  }
  for (const BoardNode& node : run.Board.m_Nodes) {
    // Tested first because at() below throws a different exception for an unknown key, one that
    // DecodeRun does not catch.
    if (!keys.contains(node.Key)) {
      throw TableFormatError(fmt::format("section BORD: the board's node {} is not a saved node", node.Key));
    }
    // The id is stored both with the node and with its place on the board, and the two must agree.
    if (table_ids.at(node.Key) != node.TableId) {
      throw TableFormatError(fmt::format("section BORD: the board's node {} has id {}, its saved node id {}",
                                         node.Key, node.TableId, table_ids.at(node.Key)));
    }
  }
  // All faults are collected but only the first is reported; one is enough to refuse the run.
  if (const std::vector<std::string> faults = CheckBoardInvariant(run.Board); !faults.empty()) {
    throw TableFormatError("section BORD: " + faults.front());
  }
  for (const SavedSlot& slot : run.Slots) {
    // Slots go from 0 to 2. The key must be that of a weapon, not merely of some node, because
    // RestoreRun puts a weapon pointer into the slot.
    if (slot.Slot < 0 || slot.Slot > 2 || !weapons.contains(slot.Key)) {
      throw TableFormatError(
          fmt::format("section PLAY: slot {} holds {}, which is not a saved weapon", slot.Slot, slot.Key));
    }
  }
}

// Walks the file once, with at_ as the place where the next section begins. It holds only a view,
// so the caller's bytes must outlive it, and one decoder serves one Read.
class Decoder {
 public:
  explicit Decoder(std::span<const std::byte> bytes) : whole_(bytes) {}

  // Has two ways to say no. A sound file this game cannot use fills `refused` and returns an empty
  // run; a damaged one throws TableFormatError. The caller must look at `refused` before using the
  // result.
  RunSnapshot Read(const std::string& tablesDigest, RunReadError& refused) {
    ByteReader head(whole_);
    // The length is compared first, so memcmp does not read past the end of a very short file.
    if (whole_.size() < sizeof kRunMagic || std::memcmp(whole_.data(), kRunMagic, sizeof kRunMagic) != 0) {
      throw TableFormatError("the file does not start as a saved run does (bad magic)");
    }
    head = ByteReader(whole_, sizeof kRunMagic);
    const std::int32_t version = head.ReadInt32();
    // Tested before anything behind the version is read, since the layout of a later format is not
    // known here. Such a file is reported as newer, not as corrupt.
    if (version > kRunFormatVersion) {
      refused = {RunRefusal::NewerFormat,
                 fmt::format("format version {} is newer than this game's {}", version, kRunFormatVersion)};
      return {};
    }
    if (version < 1) {
      throw TableFormatError(fmt::format("format version {} is no version of the format", version));
    }
    version_ = version;
    if (version >= 2) {
      // From version 2 a checksum of every byte after it: damage that still decodes is caught.
      const auto stored = static_cast<std::uint32_t>(head.ReadInt32());
      // Taken after the stored checksum has been read, so the sum starts with the first byte
      // behind it. EncodeRun computes it over the same range.
      const std::uint32_t computed = Crc32(whole_.subspan(head.Position()));
      if (stored != computed) {
        throw TableFormatError(fmt::format(
            "the checksum {:08x} does not match the body's {:08x}: the file is damaged", stored, computed));
      }
    }
    at_ = head.Position();
    RunSnapshot run;
    for (std::string_view tag : kSections) {
      // Each section gets a reader over its own bytes only, so a wrong count inside it cannot run
      // on into the next one.
      ByteReader r = Section(tag);
      try {
        ReadSection(tag, r, run);
        // Bytes left over mean that the section was written with another layout than the one read
        // here, even if every value looked right.
        if (r.Remaining() != 0) {
          throw TableFormatError(fmt::format("{} bytes left over at its end", r.Remaining()));
        }
      } catch (const TableFormatError& error) {
        throw TableFormatError(fmt::format("section {}: {}", tag, error.what()));
      }
      // The digest is compared as soon as it is known, before sections that depend on the tables.
      // This needs TABL to stay first in kSections.
      if (tag == "TABL" && run.TablesDigest != tablesDigest) {
        refused = {RunRefusal::OtherTables, "the run was played with other built-in tables than the game's"};
        return {};
      }
    }
    ByteReader end = Section(kEndTag);
    // Section has already moved at_ behind the end mark, so anything but the file's exact size
    // means extra bytes.
    if (end.Remaining() != 0 || at_ != whole_.size()) {
      throw TableFormatError(fmt::format("{} bytes after the end of the run", whole_.size() - at_));
    }
    CheckRun(run);
    return run;
  }

 private:
  ByteReader Section(std::string_view tag) {
    ByteReader r(whole_, at_);
    // The 8 bytes are the tag and the length, 4 each, without which no section can start.
    if (r.Remaining() < 8) {
      throw TableFormatError(fmt::format("the file ends at byte {} where section {} should begin", at_, tag));
    }
    const std::int32_t found = r.ReadInt32();
    if (found != TagValue(tag)) {
      throw TableFormatError(
          fmt::format("section {} expected at byte {}, found the tag \"{}\"", tag, at_, TagText(found)));
    }
    const std::int32_t length = r.ReadInt32();
    // The sign is tested before the cast, as a negative length would turn into a huge size_t and
    // give a misleading comparison.
    if (length < 0 || static_cast<std::size_t>(length) > r.Remaining()) {
      throw TableFormatError(fmt::format("section {} claims {} bytes at byte {}, the file has {} left", tag,
                                         length, at_, r.Remaining()));
    }
    const std::size_t begin = r.Position();
    // Moves on by the claimed length, however much of the body is read later. A section at byte 12
    // with length 40 has its body at 20 and the next section at 60.
    at_ = begin + static_cast<std::size_t>(length);
    return ByteReader(whole_.subspan(begin, static_cast<std::size_t>(length)));
  }

  // Reads one section's body into the run. A tag without a branch here would read nothing, and its
  // bytes would then be reported as left over.
  void ReadSection(std::string_view tag, ByteReader& r, RunSnapshot& run) const {
    if (tag == "TABL") {
      run.TablesDigest = r.ReadString();
    } else if (tag == "RAND") {
      run.Random.seed = ReadU64(r);
      run.Random.draws = ReadU64(r);
      // Version 1 has no state words at all, not even a count, so nothing may be read for them.
      if (version_ >= 2) {
        run.Random.words.resize(r.ReadCount(8));
        if (!engine::Random::StateWordsFit(run.Random.words.size())) {
          throw TableFormatError(fmt::format("field words: {} words where the generator has {} or {}",
                                             run.Random.words.size(), engine::Random::kStateWords,
                                             engine::Random::kStateWords + 1));
        }
        for (std::uint64_t& word : run.Random.words) {
          word = ReadU64(r);
        }
      }
      // Without its words (a version-1 run, or one written from such a run before it was
      // played on) the generator is put back by drawing again: a count no run reaches would
      // hold the resume for ever.
      if (run.Random.words.empty() && run.Random.draws > kMostReplayedDraws) {
        throw TableFormatError(fmt::format("field draws: {} is more than a run makes ({})", run.Random.draws,
                                           kMostReplayedDraws));
      }
    } else if (tag == "STAT") {
      ReadRecord(r, run.Stats);
      // Runs inside the section's reading, so a value out of range is reported with the name STAT
      // in front.
      CheckStats(run.Stats);
    } else if (tag == "FIRE") {
      ReadRecord(r, run.Fire);
      if (run.Fire.FirePower < 0 || run.Fire.FirePower > 100) {
        throw TableFormatError(fmt::format("field FirePower: {} is outside 0 to 100", run.Fire.FirePower));
      }
      if (run.Fire.FireLevel < 0 || run.Fire.FireLevel > 10) {
        throw TableFormatError(fmt::format("field FireLevel: {} is outside 0 to 10", run.Fire.FireLevel));
      }
    } else if (tag == "LEVL") {
      run.Spawns.resize(r.ReadCount(8));
      for (LevelInsData& spawn : run.Spawns) {
        ReadRecord(r, spawn);
        if (spawn.m_Count < 0) {
          throw TableFormatError(
              fmt::format("field m_Count: {} of node {} still to come", spawn.m_Count, spawn.m_EnemyID));
        }
      }
      run.RandomID = r.ReadInt32();
      if (run.RandomID < 0) {
        throw TableFormatError(fmt::format("field m_RandomID: {} is below 0", run.RandomID));
      }
      // The flag says whether a value follows. Without one PendingBossID stays empty, which is not
      // the same as an id of 0.
      if (r.ReadBool()) {
        run.PendingBossID = r.ReadInt32();
      }
    } else if (tag == "PLAY") {
      ReadRecord(r, run.PlayerData);
      run.PlayerRows = ReadRows(r);
      // The keys are taken unchecked at this point: the nodes they name stand in a later section,
      // so CheckRun looks at them afterwards.
      run.Slots.resize(r.ReadCount(8));
      for (SavedSlot& slot : run.Slots) {
        slot.Slot = r.ReadInt32();
        slot.Key = r.ReadInt32();
      }
    } else if (tag == "NODE") {
      run.NextKey = r.ReadInt32();
      // Key, id, kind, row count and level openings come to 17 bytes; the record of the node
      // accounts for the rest of the 18.
      run.Nodes.resize(r.ReadCount(18));
      for (std::size_t i = 0; i < run.Nodes.size(); ++i) {
        try {
          ReadNode(r, run.Nodes[i]);
        } catch (const TableFormatError& error) {
          throw TableFormatError(fmt::format("node {}: {}", i + 1, error.what()));
        }
      }
    } else if (tag == "BORD") {
      run.Board.MapSizeX = r.ReadInt32();
      run.Board.MapSizeY = r.ReadInt32();
      run.Board.NodeMapData.resize(r.ReadCount(8));
      for (BoardCell& cell : run.Board.NodeMapData) {
        const std::int32_t state = r.ReadInt32();
        // Compared as a plain number before the cast, so no cell gets a state outside the two
        // known ones.
        if (state != 0 && state != 1) {
          throw TableFormatError(fmt::format("cell state {} is neither 0 (empty) nor 1 (blocked)", state));
        }
        cell.m_state = static_cast<NodeBaseState>(state);
        cell.NodeKey = r.ReadInt32();
      }
      run.Board.m_Nodes.resize(r.ReadCount(20));
      for (BoardNode& node : run.Board.m_Nodes) {
        node.Key = r.ReadInt32();
        node.TableId = r.ReadInt32();
        table_codec::ReadValue(r, node.nodepos);
        node.CurrentNodePos.X = r.ReadInt32();
        node.CurrentNodePos.Y = r.ReadInt32();
      }
    } else if (tag == "HAND") {
      run.Handlers.resize(r.ReadCount(8));
      for (SavedHandlerList& list : run.Handlers) {
        list.Kind = r.ReadString();
        // A handler is three 32-bit numbers, hence 12 bytes. Whether they name a recorded handler
        // can be told only in RestoreRun, when the nodes exist again.
        list.Handlers.resize(r.ReadCount(12));
        for (SavedHandler& handler : list.Handlers) {
          handler.Owner = r.ReadInt32();
          handler.RecordKind = r.ReadInt32();
          handler.Index = r.ReadInt32();
        }
      }
    }
  }

  static void ReadNode(ByteReader& r, SavedNode& node) {
    node.Key = r.ReadInt32();
    node.TableId = r.ReadInt32();
    node.Kind = ReadKind(r);
    // Only the record of the node's own kind stands in the file; the other two keep their
    // defaults.
    switch (node.Kind) {
      case SavedNodeKind::Enemy:
        ReadRecord(r, node.Enemy);
        break;
      case SavedNodeKind::Weapon:
        ReadRecord(r, node.Weapon);
        node.Entries.resize(r.ReadCount(4));
        for (EntryData& entry : node.Entries) {
          ReadRecord(r, entry);
        }
        break;
      case SavedNodeKind::Prop:
        ReadRecord(r, node.Prop);
        break;
    }
    node.Rows = ReadRows(r);
    node.OpensNextLevel = r.ReadInt32();
    // RestoreRun calls OnBossPlaced this many times for the node, so the limit also bounds that
    // loop.
    if (node.OpensNextLevel < 0 || node.OpensNextLevel > 1000) {
      throw TableFormatError(fmt::format("{} level openings on one death", node.OpensNextLevel));
    }
  }

  std::span<const std::byte> whole_;
  std::size_t at_ = 0;
  std::int32_t version_ = kRunFormatVersion;
};

}  // namespace

// Writes the layout of the given version. Version 1 leaves out both the checksum and the
// generator's words, and such a run is resumed by drawing the random numbers again.
std::vector<std::byte> EncodeRun(const RunSnapshot& run, std::int32_t version) {
  ByteWriter w;
  // A full board's run is some tens of kilobytes; most runs fit without growing.
  w.Reserve(kEncodeReserve);
  w.WriteRaw(std::string_view(kRunMagic, sizeof kRunMagic));
  w.WriteInt32(version);
  // The place of the checksum, kept because its value depends on bytes that are not written yet.
  const std::size_t crc_at = w.Size();
  if (version >= 2) {
    w.WriteInt32(0);  // the checksum, once the body is written
  }
  // The order comes from kSections, which Decoder::Read walks too, so both sides change together
  // when a section is moved.
  for (std::string_view tag : kSections) {
    const std::size_t length_at = BeginSection(w, tag);
    if (tag == "TABL") {
      w.WriteString(run.TablesDigest);
    } else if (tag == "RAND") {
      WriteU64(w, run.Random.seed);
      WriteU64(w, run.Random.draws);
      if (version >= 2) {
        // The count may be 0 for a run that came from a version 1 file; the reader then falls back
        // on seed and draws.
        w.WriteCount(run.Random.words.size());
        for (const std::uint64_t word : run.Random.words) {
          WriteU64(w, word);
        }
      }
    } else if (tag == "STAT") {
      WriteRecord(w, run.Stats);
    } else if (tag == "FIRE") {
      WriteRecord(w, run.Fire);
    } else if (tag == "LEVL") {
      w.WriteCount(run.Spawns.size());
      for (const LevelInsData& spawn : run.Spawns) {
        WriteRecord(w, spawn);
      }
      w.WriteInt32(run.RandomID);
      w.WriteBool(run.PendingBossID.has_value());
      if (run.PendingBossID) {
        w.WriteInt32(*run.PendingBossID);
      }
    } else if (tag == "PLAY") {
      WriteRecord(w, run.PlayerData);
      WriteRows(w, run.PlayerRows);
      w.WriteCount(run.Slots.size());
      for (const SavedSlot& slot : run.Slots) {
        w.WriteInt32(slot.Slot);
        w.WriteInt32(slot.Key);
      }
    } else if (tag == "NODE") {
      w.WriteInt32(run.NextKey);
      w.WriteCount(run.Nodes.size());
      for (const SavedNode& node : run.Nodes) {
        w.WriteInt32(node.Key);
        w.WriteInt32(node.TableId);
        w.WriteByte(static_cast<std::uint8_t>(node.Kind));
        switch (node.Kind) {
          case SavedNodeKind::Enemy:
            WriteRecord(w, node.Enemy);
            break;
          case SavedNodeKind::Weapon:
            WriteRecord(w, node.Weapon);
            w.WriteCount(node.Entries.size());
            for (const EntryData& entry : node.Entries) {
              WriteRecord(w, entry);
            }
            break;
          case SavedNodeKind::Prop:
            WriteRecord(w, node.Prop);
            break;
        }
        WriteRows(w, node.Rows);
        w.WriteInt32(node.OpensNextLevel);
      }
    } else if (tag == "BORD") {
      w.WriteInt32(run.Board.MapSizeX);
      w.WriteInt32(run.Board.MapSizeY);
      w.WriteCount(run.Board.NodeMapData.size());
      for (const BoardCell& cell : run.Board.NodeMapData) {
        w.WriteInt32(static_cast<std::int32_t>(cell.m_state));
        w.WriteInt32(cell.NodeKey);
      }
      w.WriteCount(run.Board.m_Nodes.size());
      for (const BoardNode& node : run.Board.m_Nodes) {
        w.WriteInt32(node.Key);
        w.WriteInt32(node.TableId);
        table_codec::WriteValue(w, node.nodepos);
        w.WriteInt32(node.CurrentNodePos.X);
        w.WriteInt32(node.CurrentNodePos.Y);
      }
    } else if (tag == "HAND") {
      w.WriteCount(run.Handlers.size());
      for (const SavedHandlerList& list : run.Handlers) {
        w.WriteString(list.Kind);
        w.WriteCount(list.Handlers.size());
        for (const SavedHandler& handler : list.Handlers) {
          w.WriteInt32(handler.Owner);
          w.WriteInt32(handler.RecordKind);
          w.WriteInt32(handler.Index);
        }
      }
    }
    EndSection(w, length_at);
  }
  // Begin and end follow each other directly, so the length comes out as 0, which is what
  // Decoder::Read demands of the end mark.
  EndSection(w, BeginSection(w, kEndTag));
  std::vector<std::byte> bytes = w.Take();
  if (version >= 2) {
    // Skips the 4 bytes of the checksum itself, which still hold 0 at this moment. Including them
    // would never match what the reader computes.
    const std::uint32_t crc = Crc32(std::span<const std::byte>(bytes).subspan(crc_at + 4));
    for (std::size_t i = 0; i < 4; ++i) {
      // Lowest byte first, the order in which the reader takes it back as an int32. A sum of
      // 0x11223344 is stored as 44 33 22 11.
      bytes[crc_at + i] = static_cast<std::byte>((crc >> (8 * i)) & 0xFFu);
    }
  }
  return bytes;
}

// Reports bad input through the result: it carries either a run or an error with its reason.
// Faults of the format and a failed allocation are both caught and count as corrupt.
RunReadResult DecodeRun(std::span<const std::byte> bytes, const std::string& tablesDigest) {
  RunReadResult result;
  // The size is limited before any byte is looked at, so an oversized file costs no checksum and
  // no parsing.
  if (bytes.size() > kLargestRunFile) {
    result.Error = {RunRefusal::Corrupt, fmt::format("{} bytes is more than a saved run can be ({})",
                                                     bytes.size(), kLargestRunFile)};
    return result;
  }
  try {
    RunReadError refused;
    // An empty message is the sign that nothing was refused, so it has to be empty before Read
    // starts.
    refused.Message.clear();
    Decoder decoder(bytes);
    RunSnapshot run = decoder.Read(tablesDigest, refused);
    if (!refused.Message.empty()) {
      result.Error = std::move(refused);
      return result;
    }
    result.Run = std::move(run);
  } catch (const TableFormatError& error) {
    result.Error = {RunRefusal::Corrupt, error.what()};
  } catch (const std::bad_alloc&) {
    // Counts in the file decide how large the lists are made, so a damaged one can ask for too
    // much memory. That is treated as a fault of the file.
    result.Error = {RunRefusal::Corrupt, "the run asks for more memory than there is"};
  }
  return result;
}

// Corrupt shares the final return with any value outside the enum, so the function gives a usable
// text in every case.
const char* RefusalSuffix(RunRefusal reason) {
  switch (reason) {
    case RunRefusal::NewerFormat:
      return "newer-format";
    case RunRefusal::OtherTables:
      return "other-tables";
    case RunRefusal::Corrupt:
      break;
  }
  return "corrupt";
}

}  // namespace torchfall
