/*
 * Reads the designers' TSV tables and looks for contradictions within and between them, adding a
 * message to a Diagnostics for what it finds and carrying on rather than stopping at the first
 * error. ReadSources runs first: it fills an optional slot only when that table parsed without
 * errors, and CheckReferences and CheckResources then read the result without changing it. The
 * per-table templates return at once on an empty slot. They count rows in step with the
 * dictionary, because SourceTable::At needs a row number and a field name to give the line and
 * column of a cell.
 */
#include "tools/table_checks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>

#include "engine/core/edit_distance.h"
#include "game/tables/row_rules.h"
#include "game/triggers/my_interface_state.h"
#include "game/triggers/script_params.h"
#include "game/triggers/script_registry_catalogue.h"

namespace torchfall {

namespace {

// Tables the game cannot run without; the player table is loaded when present and read by
// nothing.
constexpr std::string_view kOptional = "PlayerData";

// The container type C is deduced from the slot, so one call per slot is enough to pick the record
// name, the file name and the parser.
template <class C>
void ReadOne(const std::filesystem::path& folder, std::optional<SourceTable<C>>& slot, Diagnostics& diag) {
  const std::string name(C::Record::kName);
  const std::filesystem::path path = folder / (name + ".tsv");
  const std::string file = path.string();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // A missing file leaves the slot empty either way; the name only decides whether that is also
    // an error.
    if (name != kOptional) {
      diag.Add(file, 1, 1, "missing table " + name);
    }
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  SourceTable<C> table;
  // Parsing goes into a local table because ParseTable may have added good rows before it returns
  // false. Moving it only on success keeps a half-read table out of the slot.
  if (table_sources::ParseTable(file, text.str(), table, diag)) {
    slot = std::move(table);
  }
}

// Only the ASCII letters A to Z change, whatever the locale. Bytes of multi-byte UTF-8 characters
// pass through untouched, so the result has the same length as the input.
std::string Lower(std::string_view text) {
  std::string lower;
  for (char c : text) {
    lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return lower;
}

// " (nearest: A, B)": the valid names closest to a misspelt one, at most three of them, case
// ignored, so that the designer sees the name they meant.
template <class Names>
std::string Nearest(std::string_view wrong, const Names& names) {
  const std::string lower = Lower(wrong);
  std::vector<std::pair<std::size_t, std::string_view>> ranked;
  ranked.reserve(std::size(names));
  for (std::string_view name : names) {
    ranked.emplace_back(engine::EditDistance(lower, Lower(name)), name);
  }
  // The sort is stable, so names at equal distance stay in the order the list gives them and the
  // message is the same on each run.
  std::ranges::stable_sort(ranked, {}, &std::pair<std::size_t, std::string_view>::first);
  std::string out;
  // A name is listed only when its distance is at most one more than the best. Distances 1, 2, 2,
  // 2 list the first three names, while 1, 3, 4 list just the first. With no names the size test
  // ends the loop before front() is reached.
  for (std::size_t i = 0; i < ranked.size() && i < 3 && ranked[i].first <= ranked.front().first + 1; ++i) {
    out += (out.empty() ? "" : ", ") + std::string(ranked[i].second);
  }
  return " (nearest: " + out + ")";
}

// The trigger kinds a row may name, by value, as the game names them.
std::vector<std::string_view> KindNames(MyInterfaceState from = MyInterfaceState::OnClick) {
  std::vector<std::string_view> names;
  // The loop has no upper bound of its own: it ends at the first value without a name. The enum
  // values must therefore run without a gap, or the kinds after the gap would be left out of the
  // list.
  for (auto k = static_cast<std::int32_t>(from);; ++k) {
    const std::string_view name = MyInterfaceStateName(static_cast<MyInterfaceState>(k));
    if (name.empty()) {
      return names;
    }
    names.push_back(name);
  }
}

// One row's three script columns, and how to name the row in a message ("EnemyId 1001").
struct ScriptRow {
  // The references point into the SourceTable and its row, so a ScriptRow must not outlive them.
  // Only the row's name is a string of its own, since it is built for the message.
  const std::string& file;
  std::string row;
  CellPos type_at, action_at, value_at;
  const std::vector<std::string>& types;
  const std::vector<std::string>& actions;
  const std::vector<std::string>& values;

  void Add(Diagnostics& diag, CellPos at, const std::string& message) const {
    diag.Add(file, at.line, at.column, row + ", " + message);
  }
};

// The kind a row's text names, read as attaching reads it; none for a text that attaching
// skips and for a number that names no kind (it would attach nothing).
std::optional<MyInterfaceState> KindOf(std::string_view text) {
  const auto kind = ParseInterfaceState(text);
  // Parsing can succeed for a number that has no kind behind it, so the name is looked up as well;
  // an empty name means there is no such kind.
  if (!kind || MyInterfaceStateName(*kind).empty()) {
    return std::nullopt;
  }
  return kind;
}

// Whether attaching under `kind` gets every handler it takes from the script, and on detaching
// an OnEquip row the handler that undoes it.
std::optional<std::string> SlotMismatch(const ScriptSignature& script, MyInterfaceState kind) {
  const std::string kind_name(MyInterfaceStateName(kind));
  // Only the first mismatch is returned. A script tied to another kind is reported as such before
  // its slots are counted, since the slot count matters only for a kind it can serve.
  if (script.only_kind && *script.only_kind != kind) {
    return "serves only " + std::string(MyInterfaceStateName(*script.only_kind)) + ", not " + kind_name;
  }
  // Spare slots are fine; only too few are reported. A script with 1 slot under a kind that reads
  // 2 gives "has 1 handler slots" and "needs 2".
  if (script.slots < SlotsReadBy(kind)) {
    return "has " + std::to_string(script.slots) + " handler slots, " + kind_name + " needs " +
           std::to_string(SlotsReadBy(kind));
  }
  if (kind == MyInterfaceState::OnEquip && !script.removal) {
    return std::string("has no removal handler, so OnEquip could not undo it");
  }
  return std::nullopt;
}

void CheckScripts(const ScriptRow& row, Diagnostics& diag) {
  // The word NULL marks a row without scripts only as the first element. Further on it is treated
  // like other text and has to name a kind.
  if (row.types.empty() || row.types.front() == "NULL") {
    return;
  }
  // The three columns belong together by position: element i of the types, actions and values
  // describes one script. The types set the count, so actions or values beyond the last type are
  // not looked at. A fault that ends the work on one element leaves the next ones to be checked.
  for (std::size_t i = 0; i < row.types.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    const auto kind = KindOf(row.types[i]);
    if (!kind) {
      // KindOf gives none both for unknown text and for a number out of range. Parsing again tells
      // them apart, so that a number gets the valid range and a misspelt word gets the nearest
      // names.
      const bool number = ParseInterfaceState(row.types[i]).has_value();
      const auto names = KindNames();
      row.Add(diag, row.type_at,
              "InterfaceType element " + n + ": \"" + row.types[i] + "\" is not a trigger kind" +
                  (number ? " (by number they run from 0 to " + std::to_string(names.size() - 1) + ")"
                          : Nearest(row.types[i], names)));
      continue;
    }
    if (i >= row.actions.size() || i >= row.values.size()) {
      row.Add(diag, row.action_at,
              "InterfaceType element " + n + " has no InterfaceAction or InterfaceValue beside it");
      continue;
    }
    const ScriptSignature* script = FindScriptSignature(row.actions[i]);
    if (script == nullptr) {
      row.Add(diag, row.action_at,
              "InterfaceAction element " + n + ": no behaviour script is named \"" + row.actions[i] + "\"" +
                  Nearest(row.actions[i], kScriptCatalogue));
      continue;
    }
    // No continue here: the script is known even when it does not suit the kind, so its parameters
    // are still checked and both errors show in one run.
    if (const auto mismatch = SlotMismatch(*script, *kind)) {
      row.Add(diag, row.type_at,
              "InterfaceAction element " + n + ": " + std::string(script->name) + " " + *mismatch);
    }
    const std::string value_where = "InterfaceValue element " + n + " (" + std::string(script->name) + "): ";
    // Fault indexes start at 0 and messages count from 1, so index 2 is shown as "parameter 3". A
    // missing parameter has no text to quote, so its piece is left out.
    for (const ParameterFault& fault : CheckParameters(*script, row.values[i])) {
      const std::string p = "parameter " + std::to_string(fault.index + 1);
      row.Add(diag, row.value_at,
              value_where + p + (fault.missing ? "" : " \"" + fault.piece + "\"") + " " + fault.problem);
    }
    const std::vector<std::string> pieces = SplitParameters(row.values[i]);
    constexpr std::size_t kQualities = EnumNames<WeaponQuality>::kNames.size();
    // The expected count comes from the enum's name list, so it follows when a quality is added
    // there.
    if (script->name == "InterDropWeapon" && pieces.size() != kQualities) {
      row.Add(diag, row.value_at,
              value_where + "needs one weight per quality, " + std::to_string(kQualities) + " values, not " +
                  std::to_string(pieces.size()));
    }
    if (script->name == "InterStartInterface") {
      // Raised by name: only a battle-wide kind has handlers to run, and the name is exact.
      const auto named = ParseInterfaceState(pieces[0]);
      // Parsing also accepts numbers, but the script raises the kind by name. Comparing the text
      // with the kind's own name refuses a number even when it stands for a battle-wide kind.
      if (!named || !IsBattleWideKind(*named) || pieces[0] != MyInterfaceStateName(*named)) {
        row.Add(diag, row.value_at,
                value_where + "\"" + pieces[0] + "\" is not a battle-wide trigger kind" +
                    Nearest(pieces[0], KindNames(MyInterfaceState::OnAtkEnemy)));
      }
    }
  }
}

// "EnemyId 1001": the row's key as the table's key field names it.
template <class C>
std::string RowName(const typename C::Key& key) {
  return std::string(C::kKeyField) + " " + cell_text::FormatScalar(key, false);
}

template <class C>
void CheckScriptsOf(const std::optional<SourceTable<C>>& table, Diagnostics& diag) {
  if (!table) {
    return;
  }
  std::size_t i = 0;
  // Row i of the cell positions belongs to the i-th entry of dataDic, because ParseTable stores
  // positions only for rows it added. The counter must advance once per entry; a continue that
  // skipped it would make later errors point at the wrong line.
  for (const auto& [key, row] : table->container.dataDic) {
    CheckScripts(
        {table->file, RowName<C>(key), table->At(i, "InterfaceType"), table->At(i, "InterfaceAction"),
         table->At(i, "InterfaceValue"), row.InterfaceType, row.InterfaceAction, row.InterfaceValue},
        diag);
    ++i;
  }
}

// The rules the loader holds every row to (row_rules.h), reported at the cell.
template <class C>
void CheckRowRules(const std::optional<SourceTable<C>>& table, Diagnostics& diag) {
  if (!table) {
    return;
  }
  std::size_t i = 0;
  for (const auto& [key, row] : table->container.dataDic) {
    // FindRowFault gives at most one fault per row, so a row that breaks two rules shows the
    // second only after the first is corrected.
    if (const auto fault = FindRowFault(row)) {
      const auto at = table->At(i, fault->field);
      diag.Add(table->file, at.line, at.column,
               RowName<C>(key) + ", " + std::string(fault->field) + ": " + fault->problem);
    }
    ++i;
  }
}

template <class C>
void CheckShapeRef(const std::optional<SourceTable<C>>& table,
                   const std::optional<SourceTable<torchfall::NodeDataContainer>>& nodes, Diagnostics& diag) {
  // Both tables are needed. Without the shape table each NodeID would look unknown, and one broken
  // file would yield an error for every row here.
  if (!table || !nodes) {
    return;
  }
  std::size_t i = 0;
  for (const auto& [key, row] : table->container.dataDic) {
    if (!nodes->container.dataDic.ContainsKey(row.NodeID)) {
      const auto at = table->At(i, "NodeID");
      diag.Add(table->file, at.line, at.column,
               "NodeID " + std::to_string(row.NodeID) + " is not in the shape table");
    }
    ++i;
  }
}

// Each kind of row belongs to one table: the node classes read Node_Type to show the kind.
template <class C>
void CheckNodeTypes(const std::optional<SourceTable<C>>& table,
                    std::initializer_list<torchfall::NodeType> allowed, Diagnostics& diag) {
  if (!table) {
    return;
  }
  std::size_t i = 0;
  for (const auto& [key, row] : table->container.dataDic) {
    // The caller passes the kinds its table may hold; a row of another kind is reported at its
    // Node_Type cell.
    if (std::find(allowed.begin(), allowed.end(), row.Node_Type) == allowed.end()) {
      const auto at = table->At(i, "Node_Type");
      diag.Add(table->file, at.line, at.column,
               "Node_Type " + std::string(EnumName(row.Node_Type)) + " does not belong in " +
                   std::string(C::Record::kName));
    }
    ++i;
  }
}

// Ranges are rolled from X up to Y.
template <class C>
void CheckRanges(const std::optional<SourceTable<C>>& table, Diagnostics& diag) {
  if (!table) {
    return;
  }
  std::size_t i = 0;
  for (const auto& [key, row] : table->container.dataDic) {
    // VisitFields calls this for each field of the record, and the type test at compile time lets
    // only IntTwo fields through. A new range field is therefore covered without a change here. A
    // pair 5,3 is reported; 3,3 passes as a range of one value.
    auto visit = [&](const char* name, const auto& field) {
      if constexpr (std::is_same_v<std::decay_t<decltype(field)>, torchfall::IntTwo>) {
        if (field.X > field.Y) {
          const auto at = table->At(i, name);
          diag.Add(table->file, at.line, at.column,
                   std::string(name) + " " + std::to_string(field.X) + "," + std::to_string(field.Y) +
                       " has its lower bound above its upper bound");
        }
      }
    };
    row.VisitFields(visit);
    ++i;
  }
}

template <class C>
void CheckSynthesisRefs(const std::optional<SourceTable<C>>& table, const std::set<int>& ids,
                        Diagnostics& diag) {
  if (!table) {
    return;
  }
  std::size_t i = 0;
  for (const auto& [key, row] : table->container.dataDic) {
    for (int id : row.SynthesisID) {
      // Zero and negative entries count as no reference and pass. A positive id must be in the set
      // that CheckReferences gathered from the enemy, weapon and prop tables.
      if (id > 0 && !ids.contains(id)) {
        const auto at = table->At(i, "SynthesisID");
        diag.Add(table->file, at.line, at.column, "SynthesisID " + std::to_string(id) + " names no node");
      }
    }
    ++i;
  }
}

}  // namespace

Sources ReadSources(const std::string& folder, Diagnostics& diag) {
  Sources sources;
  std::error_code missing;
  // Stopping here gives one error for a wrong folder instead of one for each missing table.
  if (!std::filesystem::is_directory(folder, missing)) {
    diag.Add(folder, 1, 1, "no such folder of table sources");
    return sources;
  }
  sources.ForEach([&](auto& slot) { ReadOne(folder, slot, diag); });
  std::error_code ec;
  // The second pass looks for .tsv files that match no table, such as a misspelt file name, which
  // the first pass would report only as a missing table.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    if (e.path().extension() != ".tsv") {
      continue;
    }
    bool known = false;
    // Only the slot's type is used, not its content, so a file whose table failed to parse still
    // counts as known and gets no second error.
    sources.ForEach([&](auto& slot) {
      using C = typename std::decay_t<decltype(slot)>::value_type;
      using Ctr = std::decay_t<decltype(std::declval<C>().container)>;
      known = known || e.path().stem() == Ctr::Record::kName;
    });
    if (!known) {
      diag.Add(e.path().string(), 1, 1, "no table is named " + e.path().stem().string());
    }
  }
  // If the folder cannot be opened the iterator is already at its end, the loop runs zero times
  // and the reason is reported here.
  if (ec) {
    diag.Add(folder, 1, 1, "cannot read the folder: " + ec.message());
  }
  return sources;
}

void CheckReferences(const Sources& s, Diagnostics& diag) {
  // Node ids: the spawner looks in the enemy, weapon and prop tables in that order, so an id in
  // two of them would hide a row.
  std::set<int> ids;
  std::set<int> enemy_ids;
  std::map<int, std::string> first_use;  // id -> "EnemyData.tsv line 4"
  auto add_ids = [&](const auto& table) {
    if (!table) {
      return;
    }
    std::size_t i = 0;
    for (const auto& [id, row] : table->container.dataDic) {
      const auto at = table->At(i, table->fields.front());
      const std::string here =
          std::filesystem::path(table->file).filename().string() + " line " + std::to_string(at.line);
      // ParseTable has already refused repeated keys within a table, so a failed insert means that
      // another table holds the id. With id 2001 in the enemy table and again in the weapon table,
      // the weapon row gets the error and the message names the enemy line.
      if (!ids.insert(id).second) {
        diag.Add(table->file, at.line, at.column,
                 "id " + std::to_string(id) + " is already used by " + first_use[id]);
      } else {
        first_use.emplace(id, here);
      }
      ++i;
    }
  };
  add_ids(s.enemy);
  if (s.enemy) {
    // Enemy ids are also kept apart because InsBossID must name an enemy row, while InsEnemyID may
    // name a row in any of the three tables.
    for (const auto& [id, row] : s.enemy->container.dataDic) {
      enemy_ids.insert(id);
    }
  }
  add_ids(s.weapon);
  add_ids(s.prop);

  if (s.enemy) {
    const auto* const player = s.enemy->container.dataDic.Find(1000);
    // The null test must come first, since the second half reads the row. The error is placed at
    // 1:1 because there may be no such row to point at.
    if (player == nullptr || player->Node_Type != NodeType::Player) {
      diag.Add(s.enemy->file, 1, 1, "the player's row 1000 with Node_Type Player is missing");
    }
    std::size_t i = 0;
    for (const auto& [id, row] : s.enemy->container.dataDic) {
      if (row.DropWeaponRange < 0 || row.DropWeaponRange > 1) {
        const auto at = s.enemy->At(i, "DropWeaponRange");
        diag.Add(s.enemy->file, at.line, at.column, "DropWeaponRange is a chance from 0 to 1");
      }
      if (row.DropWeaponQuality.size() != 5) {
        const auto at = s.enemy->At(i, "DropWeaponQuality");
        diag.Add(s.enemy->file, at.line, at.column,
                 "DropWeaponQuality needs one value per quality, five, not " +
                     std::to_string(row.DropWeaponQuality.size()));
      }
      ++i;
    }
  }

  if (s.level) {
    const auto n = static_cast<int>(s.level->container.dataDic.Count());
    std::size_t i = 0;
    for (const auto& [id, row] : s.level->container.dataDic) {
      // Keys are unique, so n keys that all lie within 1 to n must be exactly 1 to n. Keys 1, 2, 4
      // give n = 3, and the 4 is reported, which reveals the gap at 3.
      if (id < 1 || id > n) {
        const auto at = s.level->At(i, "LevelId");
        diag.Add(s.level->file, at.line, at.column,
                 "level keys must run from 1 to " + std::to_string(n) + ", not " + std::to_string(id));
      }
      // Each enemy id needs a count at the same position. Counts beyond the last id pass.
      if (row.InsEnemyCount.size() < row.InsEnemyID.size()) {
        const auto at = s.level->At(i, "InsEnemyCount");
        diag.Add(s.level->file, at.line, at.column,
                 "InsEnemyCount has " + std::to_string(row.InsEnemyCount.size()) + " values, InsEnemyID " +
                     std::to_string(row.InsEnemyID.size()));
      }
      for (int e : row.InsEnemyID) {
        if (!ids.contains(e)) {
          const auto at = s.level->At(i, "InsEnemyID");
          diag.Add(s.level->file, at.line, at.column, "InsEnemyID " + std::to_string(e) + " names no node");
        }
      }
      if (!enemy_ids.contains(row.InsBossID)) {
        const auto at = s.level->At(i, "InsBossID");
        diag.Add(s.level->file, at.line, at.column,
                 "InsBossID " + std::to_string(row.InsBossID) + " is not an enemy");
      }
      ++i;
    }
  }

  if (s.quality && s.weapon) {
    // This bound and the five in the DropWeaponQuality test are written out, so neither follows
    // the enum when a quality is added.
    for (int q = 0; q < 5; ++q) {
      const auto quality = static_cast<WeaponQuality>(q);
      const std::string name(torchfall::EnumName(quality));
      bool droppable = false;
      for (const auto& [id, w] : s.weapon->container.dataDic) {
        // A weapon counts for its own base quality and for those above it. If the lowest
        // BaseQuality in the table has value 2, qualities 0 and 1 are reported as impossible to
        // drop.
        droppable = droppable || static_cast<int>(w.BaseQuality) <= q;
      }
      const auto* row = s.quality->container.dataDic.Find(quality);
      CellPos at{1, 1};
      std::size_t i = 0;
      // Find returns the row but not its number, which At needs, so the table is walked again to
      // find the position of the key's cell.
      for (const auto& [key, r] : s.quality->container.dataDic) {
        if (key == quality) {
          at = s.quality->At(i, "QualityId");
        }
        ++i;
      }
      if (row == nullptr) {
        diag.Add(s.quality->file, 1, 1, "quality " + name + " has no row");
        continue;
      }
      if (!droppable) {
        diag.Add(s.quality->file, at.line, at.column, "no weapon can drop at quality " + name);
      }
      // The size is tested first so that neither element is read from a list that is too short.
      // Equal bounds pass.
      if (row->RangeAttribute.size() != 2 || row->RangeAttribute[0] > row->RangeAttribute[1]) {
        diag.Add(s.quality->file, at.line, at.column, "RangeAttribute needs two values, lower then upper");
      }
    }
  }

  CheckShapeRef(s.enemy, s.node, diag);
  CheckShapeRef(s.prop, s.node, diag);
  CheckShapeRef(s.weapon, s.node, diag);
  CheckSynthesisRefs(s.enemy, ids, diag);
  // The set of ids has to be complete before these calls, as an enemy may refer to a weapon or
  // prop and the other way round.
  CheckSynthesisRefs(s.prop, ids, diag);
  CheckSynthesisRefs(s.weapon, ids, diag);
  CheckNodeTypes(s.enemy, {NodeType::Player, NodeType::Enemy, NodeType::Boss}, diag);
  CheckNodeTypes(s.prop, {NodeType::Prop}, diag);
  CheckNodeTypes(s.weapon, {NodeType::Weapon}, diag);
  CheckRanges(s.entry, diag);
  CheckRanges(s.weapon, diag);
  CheckScriptsOf(s.enemy, diag);
  CheckScriptsOf(s.entry, diag);
  CheckScriptsOf(s.prop, diag);
  CheckScriptsOf(s.weapon, diag);
  s.ForEach([&diag](const auto& table) { CheckRowRules(table, diag); });
}

namespace {

namespace fs = std::filesystem;

enum class Kind { Sprite, Template, Clip };

// Table paths carry no extension, so each kind tries its own. A sprite may also be a folder of
// that name. A file system error counts as not found, because the error code overloads return
// false instead of throwing.
bool Exists(const fs::path& assets, const std::string& path, Kind kind) {
  std::error_code ec;
  auto file = [&](const char* ext) { return fs::is_regular_file(assets / (path + ext), ec); };
  switch (kind) {
    case Kind::Sprite:
      return file(".svg") || file(".png") || fs::is_directory(assets / path, ec);
    case Kind::Template:
      return file(".json");
    case Kind::Clip:
      return file(".wav") || file(".ogg");
  }
  // Reached only for a value outside the enumerators, as each case returns.
  return false;
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Sprite:
      return "sprite";
    case Kind::Template:
      return "template";
    case Kind::Clip:
      return "sound";
  }
  return "";
}

// Holds references only, so the asset path and the diagnostics must outlive it; CheckResources
// keeps both for the length of its run.
struct ResourceCheck {
  const fs::path& assets;
  Diagnostics& diag;

  void Need(const std::string& file, CellPos at, const std::string& what, const std::string& path,
            Kind kind) {
    // An empty path has to be caught before Exists: joined to the asset folder it gives that
    // folder itself, which would pass as a sprite folder.
    if (path.empty()) {
      diag.Add(file, at.line, at.column, what + " names no " + KindName(kind));
      return;
    }
    // Joining a path that starts with a slash would drop the asset folder and test the absolute
    // path instead. Two dots are refused anywhere in the text, so a name like "a..b" is refused
    // too.
    if (path.starts_with("/") || path.find("..") != std::string::npos) {
      diag.Add(file, at.line, at.column, what + " \"" + path + "\" is not a path inside the assets");
      return;
    }
    if (!Exists(assets, path, kind)) {
      diag.Add(file, at.line, at.column,
               what + " \"" + path + "\" is not a " + KindName(kind) + " in " + assets.string());
    }
  }

  // The resources that script parameters name, by script.
  void Scripts(const std::string& file, CellPos at, const std::vector<std::string>& types,
               const std::vector<std::string>& actions, const std::vector<std::string>& values) {
    if (types.empty() || types.front() == "NULL") {
      return;
    }
    // Ends at the shorter list, since an action without a value has no parameters to read;
    // CheckScripts reports the elements that lack one.
    for (std::size_t i = 0; i < actions.size() && i < values.size(); ++i) {
      const std::vector<std::string> p = SplitParameters(values[i]);
      const std::string what = "InterfaceValue element " + std::to_string(i + 1) + " (" + actions[i] + ")";
      const auto& a = actions[i];
      // Script names are compared exactly, case included. The size tests keep the indexes in
      // range: a value with too few pieces is passed over here. This branch takes piece 4 as the
      // whole path, while the next two join a folder piece and a name piece.
      if ((a == "interArrowAtk" || a == "InterBoomAtkRestore") && p.size() >= 5) {
        Need(file, at, what, p[4], Kind::Template);
      } else if (a == "InterDragSynthesis" && p.size() >= 2) {
        Need(file, at, what, p[0] + p[1], Kind::Template);
      } else if (a == "InterEnemyAtk" && p.size() >= 6) {
        Need(file, at, what, p[4] + p[5], Kind::Template);
      } else if (a == "InterAudioPlayer" && p.size() >= 4) {
        // From piece 4 on, each piece is a clip in the folder that piece 0 gives. If piece 0 is
        // "sfx/" and pieces 4 and 5 are "a" and "b", both "sfx/a" and "sfx/b" must exist.
        for (std::size_t c = 4; c < p.size(); ++c) {
          Need(file, at, what, p[0] + p[c], Kind::Clip);
        }
      }
    }
  }

  template <class C>
  void Rows(const std::optional<SourceTable<C>>& table) {
    if (!table) {
      return;
    }
    std::size_t i = 0;
    for (const auto& [key, row] : table->container.dataDic) {
      // Folder and name are joined as they stand, with no separator added, so the folder text has
      // to end in its own slash: "units/" and "orc" give "units/orc", but "units" and "orc" give
      // "unitsorc".
      Need(table->file, table->At(i, "ImageName"), "LoadPath + ImageName", row.LoadPath + row.ImageName,
           Kind::Sprite);
      Need(table->file, table->At(i, "NodeName"), "NodeLoadPath + NodeName", row.NodeLoadPath + row.NodeName,
           Kind::Template);
      Need(table->file, table->At(i, "DeathEffectName"), "DeathEffectLoad + DeathEffectName",
           row.DeathEffectLoad + row.DeathEffectName, Kind::Template);
      Scripts(table->file, table->At(i, "InterfaceValue"), row.InterfaceType, row.InterfaceAction,
              row.InterfaceValue);
      ++i;
    }
  }
};

}  // namespace

void CheckResources(const Sources& s, const std::string& assets, Diagnostics& diag) {
  const fs::path root(assets);
  std::error_code ec;
  // Without the folder every resource would be reported as missing, so the check ends after this
  // one error.
  if (!fs::is_directory(root, ec)) {
    diag.Add(assets, 1, 1, "the asset folder does not exist");
    return;
  }
  ResourceCheck check{root, diag};
  check.Rows(s.enemy);
  check.Rows(s.prop);
  check.Rows(s.weapon);
  // Entry rows go through Scripts alone, not Rows, so only the resources their script parameters
  // name are looked up.
  if (s.entry) {
    std::size_t i = 0;
    for (const auto& [key, row] : s.entry->container.dataDic) {
      check.Scripts(s.entry->file, s.entry->At(i, "InterfaceValue"), row.InterfaceType, row.InterfaceAction,
                    row.InterfaceValue);
      ++i;
    }
  }
}

}  // namespace torchfall
