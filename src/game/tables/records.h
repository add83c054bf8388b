#pragma once
// The row records of the eight tables. Each lists its fields once, in file order, in
// VisitFieldsOf; the binary reader and writer, the text dump and the table tool all walk that
// one list, so the order below is the file format.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/tables/game_enums.h"
#include "game/tables/int_two.h"
#include "game/tables/visit_fields.h"

namespace torchfall {

// One row: enemies, bosses and the player's own base row (row 1000).
struct EnemyData {
  static constexpr std::string_view kName = "EnemyData";

  std::int32_t EnemyId = 0;
  std::string EnemyName;
  std::string Introduce;
  NodeType Node_Type{};
  std::vector<std::int32_t> SynthesisUseID;
  std::vector<std::int32_t> SynthesisID;
  std::int32_t SynthesisStarLevel = 0;
  std::string ImageName;
  std::string LoadPath;
  std::int32_t ImageGroupID = 0;
  std::string NodeName;
  std::string NodeLoadPath;
  std::int32_t Atk = 0;
  std::int32_t Mag = 0;
  std::int32_t Def = 0;
  std::int32_t HpMax = 0;
  std::int32_t Hp = 0;
  bool DrakState = false;
  std::int32_t LevelLv = 0;
  std::int32_t LevelAtkRange = 0;
  std::int32_t LevelMagRange = 0;
  std::int32_t LevelDefRange = 0;
  std::int32_t LevelHpRange = 0;
  std::int32_t NodeID = 0;
  std::int32_t WeaponId = 0;
  std::int32_t ArmorId = 0;
  std::int32_t jewelryID = 0;
  std::vector<std::string> InterfaceType;
  std::vector<std::string> InterfaceAction;
  std::vector<std::string> InterfaceValue;
  std::int32_t MaxDropCount = 0;
  float DropWeaponRange = 0;
  std::vector<float> DropWeaponQuality;
  std::string DeathEffectLoad;
  std::string DeathEffectName;
  std::int32_t GemStonePower = 0;
  float BoomPower = 0;
  std::int32_t BoomRangePower = 0;
  std::int32_t Score = 0;

  // Copies every field; arrays get their own storage, so the copy may change freely.
  void ClassCopy(const EnemyData& Data) { *this = Data; }

  TABLE_VISIT_FIELDS
  template <class S, class V>
  static void VisitFieldsOf(S& s, V& v) {
    v("EnemyId", s.EnemyId);
    v("EnemyName", s.EnemyName);
    v("Introduce", s.Introduce);
    v("Node_Type", s.Node_Type);
    v("SynthesisUseID", s.SynthesisUseID);
    v("SynthesisID", s.SynthesisID);
    v("SynthesisStarLevel", s.SynthesisStarLevel);
    v("ImageName", s.ImageName);
    v("LoadPath", s.LoadPath);
    v("ImageGroupID", s.ImageGroupID);
    v("NodeName", s.NodeName);
    v("NodeLoadPath", s.NodeLoadPath);
    v("Atk", s.Atk);
    v("Mag", s.Mag);
    v("Def", s.Def);
    v("HpMax", s.HpMax);
    v("Hp", s.Hp);
    v("DrakState", s.DrakState);
    v("LevelLv", s.LevelLv);
    v("LevelAtkRange", s.LevelAtkRange);
    v("LevelMagRange", s.LevelMagRange);
    v("LevelDefRange", s.LevelDefRange);
    v("LevelHpRange", s.LevelHpRange);
    v("NodeID", s.NodeID);
    v("WeaponId", s.WeaponId);
    v("ArmorId", s.ArmorId);
    v("jewelryID", s.jewelryID);
    v("InterfaceType", s.InterfaceType);
    v("InterfaceAction", s.InterfaceAction);
    v("InterfaceValue", s.InterfaceValue);
    v("MaxDropCount", s.MaxDropCount);
    v("DropWeaponRange", s.DropWeaponRange);
    v("DropWeaponQuality", s.DropWeaponQuality);
    v("DeathEffectLoad", s.DeathEffectLoad);
    v("DeathEffectName", s.DeathEffectName);
    v("GemStonePower", s.GemStonePower);
    v("BoomPower", s.BoomPower);
    v("BoomRangePower", s.BoomRangePower);
    v("Score", s.Score);
  }

  friend bool operator==(const EnemyData&, const EnemyData&) = default;
};

// The value twin of EnemyData: the same fields in the same order; nothing in the game builds one.
struct EnemyDataExpandData : EnemyData {
  explicit EnemyDataExpandData(const EnemyData& Data) { ClassCopy(Data); }
};

// One row: random bonus entries that weapons roll.
struct EntryData {
  static constexpr std::string_view kName = "EntryData";

  std::int32_t EntryId = 0;
  std::string EntryName;
  std::string Introduce;
  float EntryRange = 0;
  std::int32_t Atk = 0;
  std::int32_t Mag = 0;
  std::int32_t Def = 0;
  std::int32_t Hp = 0;
  IntTwo AtkRange{};
  IntTwo MagRange{};
  IntTwo DefRange{};
  IntTwo HpRange{};
  std::vector<std::string> InterfaceType;
  std::vector<std::string> InterfaceAction;
  std::vector<std::string> InterfaceValue;

  // Copies every field; arrays get their own storage, so the copy may change freely.
  void ClassCopy(const EntryData& Data) { *this = Data; }

  TABLE_VISIT_FIELDS
  template <class S, class V>
  static void VisitFieldsOf(S& s, V& v) {
    v("EntryId", s.EntryId);
    v("EntryName", s.EntryName);
    v("Introduce", s.Introduce);
    v("EntryRange", s.EntryRange);
    v("Atk", s.Atk);
    v("Mag", s.Mag);
    v("Def", s.Def);
    v("Hp", s.Hp);
    v("AtkRange", s.AtkRange);
    v("MagRange", s.MagRange);
    v("DefRange", s.DefRange);
    v("HpRange", s.HpRange);
    v("InterfaceType", s.InterfaceType);
    v("InterfaceAction", s.InterfaceAction);
    v("InterfaceValue", s.InterfaceValue);
  }

  friend bool operator==(const EntryData&, const EntryData&) = default;
};

// The value twin of EntryData: the same fields in the same order; nothing in the game builds one.
struct EntryDataExpandData : EntryData {
  explicit EntryDataExpandData(const EntryData& Data) { ClassCopy(Data); }
};

// One row: one level of the cycle.
struct LevelData {
  static constexpr std::string_view kName = "LevelData";

  std::int32_t LevelId = 0;
  std::vector<std::int32_t> InsEnemyID;
  std::vector<std::int32_t> InsEnemyCount;
  std::int32_t InsBossID = 0;

  // Copies every field; arrays get their own storage, so the copy may change freely.
  void ClassCopy(const LevelData& Data) { *this = Data; }

  TABLE_VISIT_FIELDS
  template <class S, class V>
  static void VisitFieldsOf(S& s, V& v) {
    v("LevelId", s.LevelId);
    v("InsEnemyID", s.InsEnemyID);
    v("InsEnemyCount", s.InsEnemyCount);
    v("InsBossID", s.InsBossID);
  }

  friend bool operator==(const LevelData&, const LevelData&) = default;
};

// The value twin of LevelData: the same fields in the same order; nothing in the game builds one.
struct LevelDataExpandData : LevelData {
  explicit LevelDataExpandData(const LevelData& Data) { ClassCopy(Data); }
};

// One row: a footprint: the cells a node covers, as offsets from its anchor.
struct NodeData {
  static constexpr std::string_view kName = "NodeData";

  std::int32_t NodeId = 0;
  std::vector<IntTwo> NodePos;

  // Copies every field; arrays get their own storage, so the copy may change freely.
  void ClassCopy(const NodeData& Data) { *this = Data; }

  TABLE_VISIT_FIELDS
  template <class S, class V>
  static void VisitFieldsOf(S& s, V& v) {
    v("NodeId", s.NodeId);
    v("NodePos", s.NodePos);
  }

  friend bool operator==(const NodeData&, const NodeData&) = default;
};

// The value twin of NodeData: the same fields in the same order; nothing in the game builds one.
struct NodeDataExpandData : NodeData {
  explicit NodeDataExpandData(const NodeData& Data) { ClassCopy(Data); }
};

// One row: loaded when listed, read by nothing.
struct PlayerData {
  static constexpr std::string_view kName = "PlayerData";

  std::int32_t PlayerId = 0;
  std::string PlayerName;
  std::int32_t Atk = 0;
  std::int32_t Mag = 0;
  std::int32_t Def = 0;
  std::int32_t Hp = 0;

  // Copies every field; arrays get their own storage, so the copy may change freely.
  void ClassCopy(const PlayerData& Data) { *this = Data; }

  TABLE_VISIT_FIELDS
  template <class S, class V>
  static void VisitFieldsOf(S& s, V& v) {
    v("PlayerId", s.PlayerId);
    v("PlayerName", s.PlayerName);
    v("Atk", s.Atk);
    v("Mag", s.Mag);
    v("Def", s.Def);
    v("Hp", s.Hp);
  }

  friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

// The value twin of PlayerData: the same fields in the same order; nothing in the game builds one.
struct PlayerDataExpandData : PlayerData {
  explicit PlayerDataExpandData(const PlayerData& Data) { ClassCopy(Data); }
};

// One row: props.
struct PropData {
  static constexpr std::string_view kName = "PropData";

  std::int32_t EnemyId = 0;
  std::string Name;
  std::string Introduce;
  NodeType Node_Type{};
  std::vector<std::int32_t> SynthesisUseID;
  std::vector<std::int32_t> SynthesisID;
  std::int32_t SynthesisStarLevel = 0;
  std::int32_t NodeID = 0;
  std::string ImageName;
  std::string LoadPath;
  std::int32_t ImageGroupID = 0;
  std::string NodeName;
  std::string NodeLoadPath;
  std::vector<std::string> InterfaceType;
  std::vector<std::string> InterfaceAction;
  std::vector<std::string> InterfaceValue;
  std::string DeathEffectLoad;
  std::string DeathEffectName;
  std::int32_t Score = 0;

  // Copies every field; arrays get their own storage, so the copy may change freely.
  void ClassCopy(const PropData& Data) { *this = Data; }

  TABLE_VISIT_FIELDS
  template <class S, class V>
  static void VisitFieldsOf(S& s, V& v) {
    v("EnemyId", s.EnemyId);
    v("Name", s.Name);
    v("Introduce", s.Introduce);
    v("Node_Type", s.Node_Type);
    v("SynthesisUseID", s.SynthesisUseID);
    v("SynthesisID", s.SynthesisID);
    v("SynthesisStarLevel", s.SynthesisStarLevel);
    v("NodeID", s.NodeID);
    v("ImageName", s.ImageName);
    v("LoadPath", s.LoadPath);
    v("ImageGroupID", s.ImageGroupID);
    v("NodeName", s.NodeName);
    v("NodeLoadPath", s.NodeLoadPath);
    v("InterfaceType", s.InterfaceType);
    v("InterfaceAction", s.InterfaceAction);
    v("InterfaceValue", s.InterfaceValue);
    v("DeathEffectLoad", s.DeathEffectLoad);
    v("DeathEffectName", s.DeathEffectName);
    v("Score", s.Score);
  }

  friend bool operator==(const PropData&, const PropData&) = default;
};

// The value twin of PropData: the same fields in the same order; nothing in the game builds one.
struct PropDataExpandData : PropData {
  explicit PropDataExpandData(const PropData& Data) { ClassCopy(Data); }
};

// One row: one row per weapon quality.
struct QualityData {
  static constexpr std::string_view kName = "QualityData";

  WeaponQuality QualityId{};
  std::vector<float> RangeAttribute;
  std::int32_t EntryCount = 0;

  // Copies every field; arrays get their own storage, so the copy may change freely.
  void ClassCopy(const QualityData& Data) { *this = Data; }

  TABLE_VISIT_FIELDS
  template <class S, class V>
  static void VisitFieldsOf(S& s, V& v) {
    v("QualityId", s.QualityId);
    v("RangeAttribute", s.RangeAttribute);
    v("EntryCount", s.EntryCount);
  }

  friend bool operator==(const QualityData&, const QualityData&) = default;
};

// The value twin of QualityData: the same fields in the same order; nothing in the game builds one.
struct QualityDataExpandData : QualityData {
  explicit QualityDataExpandData(const QualityData& Data) { ClassCopy(Data); }
};

// One row: weapons, armour and rings.
struct WeaponData {
  static constexpr std::string_view kName = "WeaponData";

  std::int32_t WeaponId = 0;
  std::string WeaponName;
  std::string Introduce;
  std::vector<std::int32_t> SynthesisUseID;
  std::vector<std::int32_t> SynthesisID;
  std::int32_t SynthesisStarLevel = 0;
  WeaponQuality Quality{};
  WeaponType Type{};
  WeaponQuality BaseQuality{};
  float RandomAttributeValue = 0;
  std::vector<std::int32_t> FixedEntry;
  std::vector<std::int32_t> EntryRange;
  NodeType Node_Type{};
  std::int32_t EatAtk = 0;
  std::int32_t EatMag = 0;
  std::int32_t EatDef = 0;
  std::int32_t EatHp = 0;
  std::int32_t Atk = 0;
  std::int32_t Mag = 0;
  std::int32_t Def = 0;
  std::int32_t Hp = 0;
  IntTwo AtkRange{};
  IntTwo MagRange{};
  IntTwo DefRange{};
  IntTwo HpRange{};
  std::int32_t LevelLv = 0;
  IntTwo LevelAtkRange{};
  IntTwo LevelMagRange{};
  IntTwo LevelDefRange{};
  IntTwo LevelHpRange{};
  std::int32_t NodeID = 0;
  std::string ImageName;
  std::string LoadPath;
  std::int32_t ImageGroupID = 0;
  std::string NodeName;
  std::string NodeLoadPath;
  std::vector<std::string> InterfaceType;
  std::vector<std::string> InterfaceAction;
  std::vector<std::string> InterfaceValue;
  std::string DeathEffectLoad;
  std::string DeathEffectName;
  std::int32_t Score = 0;

  // Copies every field; arrays get their own storage, so the copy may change freely.
  void ClassCopy(const WeaponData& Data) { *this = Data; }

  TABLE_VISIT_FIELDS
  template <class S, class V>
  static void VisitFieldsOf(S& s, V& v) {
    v("WeaponId", s.WeaponId);
    v("WeaponName", s.WeaponName);
    v("Introduce", s.Introduce);
    v("SynthesisUseID", s.SynthesisUseID);
    v("SynthesisID", s.SynthesisID);
    v("SynthesisStarLevel", s.SynthesisStarLevel);
    v("Quality", s.Quality);
    v("Type", s.Type);
    v("BaseQuality", s.BaseQuality);
    v("RandomAttributeValue", s.RandomAttributeValue);
    v("FixedEntry", s.FixedEntry);
    v("EntryRange", s.EntryRange);
    v("Node_Type", s.Node_Type);
    v("EatAtk", s.EatAtk);
    v("EatMag", s.EatMag);
    v("EatDef", s.EatDef);
    v("EatHp", s.EatHp);
    v("Atk", s.Atk);
    v("Mag", s.Mag);
    v("Def", s.Def);
    v("Hp", s.Hp);
    v("AtkRange", s.AtkRange);
    v("MagRange", s.MagRange);
    v("DefRange", s.DefRange);
    v("HpRange", s.HpRange);
    v("LevelLv", s.LevelLv);
    v("LevelAtkRange", s.LevelAtkRange);
    v("LevelMagRange", s.LevelMagRange);
    v("LevelDefRange", s.LevelDefRange);
    v("LevelHpRange", s.LevelHpRange);
    v("NodeID", s.NodeID);
    v("ImageName", s.ImageName);
    v("LoadPath", s.LoadPath);
    v("ImageGroupID", s.ImageGroupID);
    v("NodeName", s.NodeName);
    v("NodeLoadPath", s.NodeLoadPath);
    v("InterfaceType", s.InterfaceType);
    v("InterfaceAction", s.InterfaceAction);
    v("InterfaceValue", s.InterfaceValue);
    v("DeathEffectLoad", s.DeathEffectLoad);
    v("DeathEffectName", s.DeathEffectName);
    v("Score", s.Score);
  }

  friend bool operator==(const WeaponData&, const WeaponData&) = default;
};

// The value twin of WeaponData: the same fields in the same order; nothing in the game builds one.
struct WeaponDataExpandData : WeaponData {
  explicit WeaponDataExpandData(const WeaponData& Data) { ClassCopy(Data); }
};

}  // namespace torchfall
