#pragma once
// A fresh persistent folder and a set of built-in resources held in memory, for one test, and a
// world whose run (table manager, folders, resource loader) points at them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "game/tables/atomic_file.h"
#include "game/tables/binary_data_mgr.h"
#include "game/tables/builtin_bytes.h"

using namespace torchfall;

class TableEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/torchfall-tables-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    NewRun();
  }
  // A new world, so a new game: a fresh table manager reading this test's folder and resources.
  void NewRun() {
    world_.reset();
    world_.emplace();
    BinaryDataMgr::SetPersistentDataPath(dir_);
    auto resources = resources_;
    SetBuiltinBytesLoader([resources](std::string_view path) -> std::optional<std::vector<std::byte>> {
      const auto it = resources->find(std::string(path));
      if (it == resources->end()) {
        return std::nullopt;
      }
      return it->second;
    });
  }
  void TearDown() override {
    world_.reset();
    SetAtomicWriteFaultForTests({});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  void Builtin(const std::string& path, std::vector<std::byte> bytes) {
    (*resources_)[path] = std::move(bytes);
  }
  void Persistent(const std::string& relative, const std::vector<std::byte>& bytes) {
    const auto file = dir_ / relative;
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(WriteFileAtomically(file, bytes, nullptr));
  }
  // A copy as the game leaves it at quit: Data/<name>.txt, and beside it the digest of the
  // built-in table it was written from, the one in place now.
  void SavedCopy(const std::string& name, const std::vector<std::byte>& bytes) {
    Persistent("Data/" + name + ".txt", bytes);
    const auto builtin = resources_->find("Binary/" + name);
    ASSERT_NE(builtin, resources_->end()) << name;
    RecordDigest(name, BinaryDataMgr::BuiltinDigest(builtin->second));
  }
  void RecordDigest(const std::string& name, const std::string& digest) {
    const std::string file = "Data/" + std::string(BinaryDataMgr::kBuiltinDigestFile);
    const auto old = ReadPersistent(file);
    std::string text(reinterpret_cast<const char*>(old.data()), old.size());
    text += name + " " + digest + "\n";  // a later line for the same name wins
    const auto* p = reinterpret_cast<const std::byte*>(text.data());
    Persistent(file, std::vector<std::byte>(p, p + text.size()));
  }
  std::vector<std::byte> ReadPersistent(const std::string& relative) {
    return ReadWholeFile(dir_ / relative, std::size_t{64} << 20, nullptr).value_or(std::vector<std::byte>{});
  }
  // Hidden files (temporaries) in a folder of the persistent folder.
  std::vector<std::string> StrayFiles(const std::string& folder) const {
    std::vector<std::string> stray;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir_ / folder, ec)) {
      if (e.path().filename().string().starts_with(".")) {
        stray.push_back(e.path().filename().string());
      }
    }
    return stray;
  }

  // Every name in a folder of the persistent folder, sorted.
  std::vector<std::string> FilesIn(const std::string& folder) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir_ / folder, ec)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir_;
  std::optional<engine::World> world_;
  std::shared_ptr<std::map<std::string, std::vector<std::byte>>> resources_ =
      std::make_shared<std::map<std::string, std::vector<std::byte>>>();
};
