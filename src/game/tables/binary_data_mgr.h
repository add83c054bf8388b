#pragma once
// Loads the configuration tables named by the manifest "BinaryCon", from the persistent data
// folder when a copy is there and from the built-in resources otherwise; hands them out by
// container type; writes them back to the persistent folder on quit. Also stores small
// settings objects (the audio volumes) in MS-NRBF.
//
// A player's copy is read only while the built-in table it was written from is still the one
// the game ships: beside the copies, "Data/BuiltinTableDigests.txt" records a digest of each
// built-in table as it was when its copy was written. A copy whose built-in table has changed
// since (a game update, an edit to data/tables), or that has no digest recorded, gives way to
// the built-in table, and is replaced at the next quit. A copy that cannot be read or decoded
// is moved aside as "<name>.txt.broken-<time>", with a warning, and the built-in table is read
// in its place.

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "game/core/base_manager.h"
#include "game/tables/atomic_file.h"
#include "game/tables/binary_data_base.h"
#include "game/tables/builtin_bytes.h"
#include "game/tables/containers.h"
#include "game/tables/row_rules.h"
#include "game/tables/settings_codec.h"
#include "game/tables/table_codec.h"

namespace torchfall {

class BinaryDataMgr : public BaseManager<BinaryDataMgr> {
 public:
  // "<persistent>/Data/" and "<persistent>/Setting/"; empty until the persistent folder is
  // set, and then nothing is read from or written to it. They are the run's, like the manager.
  std::string SAVE_PATH;
  std::string SAVE_PATHSETTING;
  static constexpr std::string_view SAVE_PATHRESOURCE = "Setting/";
  static constexpr std::string_view ConLoadName = "BinaryCon";
  using DataParentType = BinaryDataBase;

  // Set by the program at start-up (and by tests, to a fresh folder), for the current run.
  static void SetPersistentDataPath(const std::filesystem::path& folder);

  // Loads every table the manifest lists, in order; stops at the first bad table (the tables
  // before it stay registered). False when loading stopped with an error.
  bool LoadInsConfigure();

  // Loads one table: T the container class, K its row record class. A second load replaces
  // the first. False, with one error line, when the table cannot be loaded.
  template <class T, class K>
  bool LoadTable();

  // The loaded container registered under T's class name, or null.
  template <class T>
  T* GetTable() const;

  // The record's field names, in file order.
  template <class K>
  static std::vector<std::string_view> GetAllFields();

  // The largest settings file that is read.
  static constexpr std::uintmax_t kLargestSettingsFile = std::uintmax_t{64} << 10;
  // The largest table copy that is read: the largest built-in table is a few kilobytes, so
  // this leaves room for any table a player's copy can grow to without letting a file of
  // gigabytes (or one that never ends) into memory.
  static constexpr std::size_t kLargestTableFile = std::size_t{16} << 20;
  // The record of built-in digests holds one short line per table.
  static constexpr std::size_t kLargestDigestFile = std::size_t{64} << 10;
  // The stored settings object of class T, or nothing (with an error line) when neither the
  // persistent copy nor the built-in default can be read.
  template <class T>
  std::optional<T> BinLoadTable();
  // Stores a settings object; false, with an error line, when it could not be written (the
  // previous file then stays as it was).
  template <class T>
  bool BinSaveTable(const T& Data);

  // Writes every loaded table to SAVE_PATH, in load order, leaving alone each file that
  // already holds the same bytes; stops at the first failure, with one error line that names
  // the file or folder and the system's reason. False when a table was not saved.
  bool SaveTable();

  // The save when the app quits: SaveTable, remembered for the program's exit status.
  bool SaveAtQuit();
  // True once a save at quit has failed; the program then ends with status 1.
  [[nodiscard]] bool QuitSaveFailed() const { return quit_save_failed_; }

  // The digest recorded for a built-in table: its size and a 64-bit FNV-1a hash, in text.
  static std::string BuiltinDigest(std::span<const std::byte> bytes);
  static constexpr std::string_view kBuiltinDigestFile = "BuiltinTableDigests.txt";
  // The digests of the built-in tables of every loaded table, "Name=digest" a line in load
  // order: what a saved run checks it was played with.
  [[nodiscard]] std::string BuiltinTablesDigest() const;

  // Renames an unreadable file to "<file>.broken-<UTC time>" (with "-2", "-3"... when that is
  // taken), so that what it held is not lost when a fresh one is written. The new path, or
  // nothing with the system's reason in `error`.
  static std::optional<std::filesystem::path> MoveFileAside(const std::filesystem::path& file,
                                                            std::string* error);

  // A warning line: something was wrong and the game carried on without it.
  static void Warn(std::string_view text);

  // The bytes of a table or manifest file by name (persistent copy first); nothing, with the
  // reason in `error`, when it is in neither place or cannot be read. `source` names where the
  // bytes came from, for messages.
  std::optional<std::vector<std::byte>> FindFileBytes(std::string_view name, bool is_manifest,
                                                      std::string* source, std::string* error) const;

 private:
  friend class BaseManager<BinaryDataMgr>;
  BinaryDataMgr() = default;

  struct LoadedTable {
    std::string name;  // the container class's name
    std::unique_ptr<TableContainerBase> container;
    std::vector<std::byte> (*encode)(const TableContainerBase&, std::string_view key_name);
    std::string builtin_digest;  // of the built-in table it stands for; empty when there is none
  };

  // The bytes that may hold one table: the player's copy when it is to be tried, and the
  // built-in table.
  struct TableBytes {
    std::optional<std::vector<std::byte>> copy;
    std::string copy_source;
    std::string copy_error;  // the copy is there but could not be read
    std::optional<std::vector<std::byte>> builtin;
    std::string builtin_source;
    std::string builtin_digest;
  };
  [[nodiscard]] TableBytes FindTableBytes(std::string_view name) const;
  // Moves a copy that failed to load out of the way and says so.
  static void SetBrokenCopyAside(std::string_view name, const std::string& why);
  static std::filesystem::path CopyPath(std::string_view name);

  // Resolves one manifest entry and loads it; false on error.
  bool LoadByNames(std::string_view record_name, std::string_view container_name, std::string_view source,
                   std::size_t entry);

  std::vector<LoadedTable> tableDic;
  bool quit_save_failed_ = false;
};

template <class T, class K>
bool BinaryDataMgr::LoadTable() {
  static_assert(std::is_same_v<typename T::Record, K>, "the container must hold rows of K");
  std::erase_if(tableDic, [](const LoadedTable& t) { return t.name == T::kName; });
  TableBytes found = FindTableBytes(K::kName);
  auto keep = [this, &found](std::unique_ptr<T> container) {
    tableDic.push_back(LoadedTable{std::string(T::kName), std::move(container),
                                   [](const TableContainerBase& c, std::string_view key) {
                                     return table_codec::EncodeTable(static_cast<const T&>(c), key);
                                   },
                                   found.builtin_digest});
  };
  // A table whose rows break a rule the game relies on is refused like a corrupt one.
  std::string copy_error = found.copy_error;
  if (found.copy) {
    try {
      std::unique_ptr<T> copy = table_codec::DecodeTable<T>(*found.copy, found.copy_source);
      RefuseBadRows(*copy, found.copy_source);
      keep(std::move(copy));
      return true;
    } catch (const TableFormatError& e) {
      copy_error = e.what();
    }
  }
  if (!copy_error.empty()) {
    if (!found.builtin) {
      engine::Log::Error(copy_error + "; there is no built-in table " + std::string(K::kName) +
                         " to load instead");
      return false;
    }
    SetBrokenCopyAside(K::kName, copy_error);
  }
  if (!found.builtin) {
    engine::Log::Error("table " + std::string(K::kName) +
                       " is neither in the persistent folder nor the built-in resource Binary/" +
                       std::string(K::kName));
    return false;
  }
  try {
    std::unique_ptr<T> builtin = table_codec::DecodeTable<T>(*found.builtin, found.builtin_source);
    RefuseBadRows(*builtin, found.builtin_source);
    keep(std::move(builtin));
  } catch (const TableFormatError& e) {
    engine::Log::Error(e.what());
    return false;
  }
  return true;
}

template <class T>
T* BinaryDataMgr::GetTable() const {
  for (const auto& t : tableDic) {
    if (t.name == T::kName) {
      return dynamic_cast<T*>(t.container.get());
    }
  }
  return nullptr;
}

template <class K>
std::vector<std::string_view> BinaryDataMgr::GetAllFields() {
  std::vector<std::string_view> names;
  auto visit = [&names](const char* name, const auto&) { names.emplace_back(name); };
  const K blank{};
  blank.VisitFields(visit);
  return names;
}

template <class T>
std::optional<T> BinaryDataMgr::BinLoadTable() {
  const std::string name(T::kName);
  std::string error;
  if (!SAVE_PATHSETTING.empty()) {
    const std::filesystem::path file = SAVE_PATHSETTING + name + ".txt";
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
      // A settings object is a few hundred bytes; a file of gigabytes there is not one, and
      // is not read into memory.
      const std::uintmax_t size = std::filesystem::file_size(file, ec);
      if (!ec && size > kLargestSettingsFile) {
        engine::Log::Error(fmt::format("{}: {} bytes, more than a settings file holds (at most {})",
                                       file.string(), size, kLargestSettingsFile));
        return std::nullopt;
      }
      const auto bytes = ReadWholeFile(file, kLargestSettingsFile, &error);
      if (!bytes) {
        engine::Log::Error(error);
        return std::nullopt;
      }
      std::vector<std::string> warnings;
      auto value = SettingsFromNrbf<T>(*bytes, &error, &warnings);
      if (!value) {
        engine::Log::Error(file.string() + ": " + error);
      }
      for (const auto& w : warnings) {
        Warn(file.string() + ": " + w);
      }
      return value;
    }
  }
  const std::string resource = std::string(SAVE_PATHRESOURCE) + name;
  if (const auto bytes = LoadBuiltinBytes(resource)) {
    std::vector<std::string> warnings;
    auto value = SettingsFromNrbf<T>(*bytes, &error, &warnings);
    if (!value) {
      engine::Log::Error(fmt::format("resource {}: {}", resource, error));
    }
    for (const auto& w : warnings) {
      Warn(fmt::format("resource {}: {}", resource, w));
    }
    return value;
  }
  engine::Log::Error("加载路径" + resource);
  return std::nullopt;
}

template <class T>
bool BinaryDataMgr::BinSaveTable(const T& Data) {
  if (SAVE_PATHSETTING.empty()) {
    engine::Log::Error("settings " + std::string(T::kName) + " not saved: no persistent data folder is set");
    return false;
  }
  std::string error;
  if (!CreateFolders(SAVE_PATHSETTING, &error)) {
    engine::Log::Error("settings " + std::string(T::kName) + " not saved: " + error);
    return false;
  }
  const std::filesystem::path file = SAVE_PATHSETTING + std::string(T::kName) + ".txt";
  const auto bytes = SettingsToNrbf(Data);
  if (!WriteFileAtomically(file, bytes, &error)) {
    engine::Log::Error(error);
    return false;
  }
  return true;
}

}  // namespace torchfall
