#pragma once
// One container per table: the rows keyed by the field that the table file names, in file
// order. BinaryDataMgr keeps the loaded containers by class name.

#include <cstdint>
#include <string_view>
#include <tuple>

#include "game/tables/ordered_dict.h"
#include "game/tables/records.h"

namespace torchfall {

// The common base lets the manager hold every kind of table; GetTable hands them out typed.
class TableContainerBase {
 public:
  virtual ~TableContainerBase() = default;
  [[nodiscard]] virtual std::string_view ContainerName() const = 0;
  [[nodiscard]] virtual std::size_t RowCount() const = 0;

 protected:
  TableContainerBase() = default;
  TableContainerBase(const TableContainerBase&) = default;
  TableContainerBase& operator=(const TableContainerBase&) = default;
  TableContainerBase(TableContainerBase&&) = default;
  TableContainerBase& operator=(TableContainerBase&&) = default;
};

class EnemyDataContainer final : public TableContainerBase {
 public:
  static constexpr std::string_view kName = "EnemyDataContainer";
  // The key field that the game's own files name.
  static constexpr std::string_view kKeyField = "EnemyId";
  using Record = EnemyData;
  using Key = std::int32_t;

  OrderedDict<Key, EnemyData> dataDic;

  [[nodiscard]] std::string_view ContainerName() const override { return kName; }
  [[nodiscard]] std::size_t RowCount() const override { return dataDic.Count(); }
};

class EntryDataContainer final : public TableContainerBase {
 public:
  static constexpr std::string_view kName = "EntryDataContainer";
  // The key field that the game's own files name.
  static constexpr std::string_view kKeyField = "EntryId";
  using Record = EntryData;
  using Key = std::int32_t;

  OrderedDict<Key, EntryData> dataDic;

  [[nodiscard]] std::string_view ContainerName() const override { return kName; }
  [[nodiscard]] std::size_t RowCount() const override { return dataDic.Count(); }
};

class LevelDataContainer final : public TableContainerBase {
 public:
  static constexpr std::string_view kName = "LevelDataContainer";
  // The key field that the game's own files name.
  static constexpr std::string_view kKeyField = "LevelId";
  using Record = LevelData;
  using Key = std::int32_t;

  OrderedDict<Key, LevelData> dataDic;

  [[nodiscard]] std::string_view ContainerName() const override { return kName; }
  [[nodiscard]] std::size_t RowCount() const override { return dataDic.Count(); }
};

class NodeDataContainer final : public TableContainerBase {
 public:
  static constexpr std::string_view kName = "NodeDataContainer";
  // The key field that the game's own files name.
  static constexpr std::string_view kKeyField = "NodeId";
  using Record = NodeData;
  using Key = std::int32_t;

  OrderedDict<Key, NodeData> dataDic;

  [[nodiscard]] std::string_view ContainerName() const override { return kName; }
  [[nodiscard]] std::size_t RowCount() const override { return dataDic.Count(); }
};

class PlayerDataContainer final : public TableContainerBase {
 public:
  static constexpr std::string_view kName = "PlayerDataContainer";
  // The key field that the game's own files name.
  static constexpr std::string_view kKeyField = "PlayerId";
  using Record = PlayerData;
  using Key = std::int32_t;

  OrderedDict<Key, PlayerData> dataDic;

  [[nodiscard]] std::string_view ContainerName() const override { return kName; }
  [[nodiscard]] std::size_t RowCount() const override { return dataDic.Count(); }
};

class PropDataContainer final : public TableContainerBase {
 public:
  static constexpr std::string_view kName = "PropDataContainer";
  // The key field that the game's own files name.
  static constexpr std::string_view kKeyField = "EnemyId";
  using Record = PropData;
  using Key = std::int32_t;

  OrderedDict<Key, PropData> dataDic;

  [[nodiscard]] std::string_view ContainerName() const override { return kName; }
  [[nodiscard]] std::size_t RowCount() const override { return dataDic.Count(); }
};

class QualityDataContainer final : public TableContainerBase {
 public:
  static constexpr std::string_view kName = "QualityDataContainer";
  // The key field that the game's own files name.
  static constexpr std::string_view kKeyField = "QualityId";
  using Record = QualityData;
  using Key = WeaponQuality;

  OrderedDict<Key, QualityData> dataDic;

  [[nodiscard]] std::string_view ContainerName() const override { return kName; }
  [[nodiscard]] std::size_t RowCount() const override { return dataDic.Count(); }
};

class WeaponDataContainer final : public TableContainerBase {
 public:
  static constexpr std::string_view kName = "WeaponDataContainer";
  // The key field that the game's own files name.
  static constexpr std::string_view kKeyField = "WeaponId";
  using Record = WeaponData;
  using Key = std::int32_t;

  OrderedDict<Key, WeaponData> dataDic;

  [[nodiscard]] std::string_view ContainerName() const override { return kName; }
  [[nodiscard]] std::size_t RowCount() const override { return dataDic.Count(); }
};

// Every table the game knows, for the manifest's name lookup and the table tool.
using AllTableContainers =
    std::tuple<EnemyDataContainer, EntryDataContainer, LevelDataContainer, NodeDataContainer,
               PlayerDataContainer, PropDataContainer, QualityDataContainer, WeaponDataContainer>;

}  // namespace torchfall
