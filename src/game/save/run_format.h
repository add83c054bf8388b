#pragma once
// A run as plain values, and the versioned binary form it is kept in on disk (Run/current in
// the data folder; docs/run-format.md describes the bytes). Encoding and decoding are pure
// functions over bytes: the game, the tests, the fuzzer and the benchmark share them.
//
// The reader checks every count against the bytes left before it allocates, refuses a file
// whose version is newer than this build's or whose built-in tables differ from the game's,
// and names the section and the place of every fault.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/random.h"
#include "game/battle/rules/battle_data.h"
#include "game/battle/rules/board_state.h"
#include "game/nodes/node_ai.h"
#include "game/tables/records.h"

namespace torchfall {

// The first bytes of every saved run.
inline constexpr char kRunMagic[8] = {'T', 'F', 'R', 'U', 'N', '\r', '\n', '\x1a'};
// The version this build writes; it reads this one and every older one it knows.
inline constexpr std::int32_t kRunFormatVersion = 2;
// Version 1 kept the generator as a seed and a draw count, put back by drawing that many again:
// a count above this (some tens of milliseconds of draws, far more than a run makes) is refused.
inline constexpr std::uint64_t kMostReplayedDraws = std::uint64_t{1} << 22;
// Bigger than any run: a file claiming more is not a run of this game.
inline constexpr std::size_t kLargestRunFile = 64u << 20;

// One listed field of a script, with its value as the script's list types it.
using ScriptValue =
    std::variant<std::int32_t, float, bool, std::string, std::vector<float>, std::vector<std::string>>;
struct SavedField {
  std::string Key;
  ScriptValue Value;
  friend bool operator==(const SavedField&, const SavedField&) = default;
};

// The script made for one position of an attached row: none (`Alive` false) when it is gone.
struct SavedScript {
  bool Alive = false;
  std::string Name;
  std::vector<SavedField> Fields;
  friend bool operator==(const SavedScript&, const SavedScript&) = default;
};

// One attached row as it was attached, and its scripts' own state, position by position.
struct SavedRow {
  AttachedScriptRow Row;
  std::vector<SavedScript> Scripts;
  friend bool operator==(const SavedRow&, const SavedRow&) = default;
};

enum class SavedNodeKind : std::uint8_t { Enemy = 1, Weapon = 2, Prop = 3 };

// One node of the run, on the board or worn: its key, its table row, its own row copy (the
// rolled stats, quality and level in it), a weapon's entries, its rows and whether its death
// opens the next level (the boss's).
struct SavedNode {
  std::int32_t Key = kNoNode;
  std::int32_t TableId = 0;
  SavedNodeKind Kind = SavedNodeKind::Enemy;
  EnemyData Enemy;
  WeaponData Weapon;
  PropData Prop;
  std::vector<EntryData> Entries;
  std::vector<SavedRow> Rows;
  std::int32_t OpensNextLevel = 0;
  friend bool operator==(const SavedNode&, const SavedNode&) = default;
};

// Who a registered handler belongs to: the fire's round, the player, or a node by key.
inline constexpr std::int32_t kHandlerOfFire = -2;
inline constexpr std::int32_t kHandlerOfPlayer = -1;
// A handler in a kind's list: its owner, and where the owner's record of handlers
// (AddActionDics) has it: the record's kind and the place in it.
struct SavedHandler {
  std::int32_t Owner = kHandlerOfFire;
  std::int32_t RecordKind = 0;
  std::int32_t Index = 0;
  friend bool operator==(const SavedHandler&, const SavedHandler&) = default;
};
struct SavedHandlerList {
  std::string Kind;
  std::vector<SavedHandler> Handlers;
  friend bool operator==(const SavedHandlerList&, const SavedHandlerList&) = default;
};

// A worn weapon: the slot (a WeaponType) and the weapon node's key.
struct SavedSlot {
  std::int32_t Slot = 0;
  std::int32_t Key = kNoNode;
  friend bool operator==(const SavedSlot&, const SavedSlot&) = default;
};

struct RunSnapshot {
  std::string TablesDigest;
  engine::Random::State Random;
  BattleData Stats;
  FireData Fire;
  std::vector<LevelInsData> Spawns;
  std::int32_t RandomID = 0;
  std::optional<std::int32_t> PendingBossID;
  EnemyData PlayerData;
  std::vector<SavedRow> PlayerRows;
  std::vector<SavedSlot> Slots;
  std::vector<SavedNode> Nodes;
  BoardState Board;
  std::int32_t NextKey = 0;
  std::vector<SavedHandlerList> Handlers;
  friend bool operator==(const RunSnapshot&, const RunSnapshot&) = default;
};

// Why a saved run was not read: the file's fate follows from it (kept aside under a name that
// says so).
enum class RunRefusal { Corrupt, NewerFormat, OtherTables };

struct RunReadError {
  RunRefusal Reason = RunRefusal::Corrupt;
  // One line: the section and the place ("section NODE, node 3: count 2147483648 needs ...").
  std::string Message;
};

// Writes the version this build writes, or (for the tests of older files) version 1.
[[nodiscard]] std::vector<std::byte> EncodeRun(const RunSnapshot& run,
                                               std::int32_t version = kRunFormatVersion);

// The run, or why not. `tablesDigest` is the game's: a run of other tables is refused.
struct RunReadResult {
  std::optional<RunSnapshot> Run;
  RunReadError Error;
};
[[nodiscard]] RunReadResult DecodeRun(std::span<const std::byte> bytes, const std::string& tablesDigest);

// The file-name suffix a refused run is kept under: "corrupt", "newer-format", "other-tables".
[[nodiscard]] const char* RefusalSuffix(RunRefusal reason);

}  // namespace torchfall
