#include "game/tables/binary_data_mgr.h"

#include <tuple>

namespace {

// Calls f with a null pointer of the container class named `name`; false when no known
// container has that name.
template <class F, std::size_t I = 0>
bool WithContainerNamed(std::string_view name, F&& f) {
  if constexpr (I < std::tuple_size_v<AllTableContainers>) {
    using C = std::tuple_element_t<I, AllTableContainers>;
    if (C::kName == name) {
      f(static_cast<C*>(nullptr));
      return true;
    }
    return WithContainerNamed<F, I + 1>(name, std::forward<F>(f));
  } else {
    return false;
  }
}

template <std::size_t I = 0>
bool IsRecordName(std::string_view name) {
  if constexpr (I < std::tuple_size_v<AllTableContainers>) {
    return std::tuple_element_t<I, AllTableContainers>::Record::kName == name || IsRecordName<I + 1>(name);
  } else {
    return false;
  }
}

std::string RemoveAll(std::string text, std::string_view what) {
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what)) {
    text.erase(at, what.size());
  }
  return text;
}

}  // namespace

void BinaryDataMgr::SetPersistentDataPath(const std::filesystem::path& folder) {
  BinaryDataMgr& mgr = *GetInstance();
  if (folder.empty()) {
    mgr.SAVE_PATH.clear();
    mgr.SAVE_PATHSETTING.clear();
    return;
  }
  mgr.SAVE_PATH = (folder / "Data").string() + "/";
  mgr.SAVE_PATHSETTING = (folder / "Setting").string() + "/";
}

std::optional<std::vector<std::byte>> BinaryDataMgr::FindFileBytes(std::string_view name, bool is_manifest,
                                                                   std::string* source,
                                                                   std::string* error) const {
  if (!SAVE_PATH.empty()) {
    const std::filesystem::path file = SAVE_PATH + std::string(name) + ".txt";
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
      if (is_manifest) {
        engine::Log::Info("加载路径存在");
      }
      *source = file.string();
      // A copy that is there but cannot be read is an error: falling back to the built-in
      // table would silently throw away what the player's copy holds.
      return ReadWholeFile(file, error);
    }
  }
  engine::Log::Info("加载路径不存在 -- 从Resources中读取");
  const std::string resource = "Binary/" + std::string(name);
  *source = "resource " + resource;
  auto bytes = LoadBuiltinBytes(resource);
  if (!bytes) {
    *error = "table " + std::string(name) +
             " is neither in the persistent folder nor the built-in resource " + resource;
  }
  return bytes;
}

bool BinaryDataMgr::LoadInsConfigure() {
  std::string source;
  std::string error;
  const auto bytes = FindFileBytes(ConLoadName, true, &source, &error);
  if (!bytes) {
    engine::Log::Error(error);
    return false;
  }
  ByteReader r(*bytes);
  std::size_t count = 0;
  try {
    count = r.ReadCount(8);  // each entry holds two strings
  } catch (const TableFormatError& e) {
    engine::Log::Error(source + ": header: " + e.what());
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    std::string record_name;
    std::string container_name;
    try {
      record_name = r.ReadString();
      container_name = r.ReadString();
    } catch (const TableFormatError& e) {
      engine::Log::Error(source + ": entry " + std::to_string(i + 1) + ": " + e.what());
      return false;
    }
    if (!LoadByNames(record_name, container_name, source, i + 1)) {
      return false;
    }
  }
  if (r.Remaining() != 0) {
    engine::Log::Error(source + ": " + std::to_string(r.Remaining()) + " bytes after the last entry");
    return false;
  }
  return true;
}

bool BinaryDataMgr::LoadByNames(std::string_view record_name, std::string_view container_name,
                                std::string_view source, std::size_t entry) {
  const std::string where = std::string(source) + ": entry " + std::to_string(entry) + ": ";
  if (!IsRecordName(record_name)) {
    engine::Log::Error(where + "unknown record class \"" + std::string(record_name) + "\"");
    return false;
  }
  bool ok = false;
  bool fits = false;
  const bool known = WithContainerNamed(container_name, [&](auto* tag) {
    using C = std::remove_pointer_t<decltype(tag)>;
    if (C::Record::kName != record_name) {
      return;
    }
    fits = true;
    ok = LoadTable<C, typename C::Record>();
  });
  if (!known) {
    engine::Log::Error(where + "unknown container class \"" + std::string(container_name) + "\"");
    return false;
  }
  if (!fits) {
    engine::Log::Error(where + "container " + std::string(container_name) + " does not hold rows of " +
                       std::string(record_name));
    return false;
  }
  return ok;
}

bool BinaryDataMgr::SaveTable() {
  if (SAVE_PATH.empty()) {
    engine::Log::Error("tables not saved: no persistent data folder is set");
    return false;
  }
  for (const auto& table : tableDic) {
    const std::string name = RemoveAll(table.name, "Container");
    const std::filesystem::path file = SAVE_PATH + name + ".txt";
    engine::Log::Info(file.string());
    std::error_code ec;
    std::optional<std::vector<std::byte>> old;
    std::string old_source;
    std::string error;
    if (!std::filesystem::exists(file, ec)) {
      std::filesystem::create_directories(SAVE_PATH, ec);
      old_source = "resource Binary/" + name;
      old = LoadBuiltinBytes("Binary/" + name);
      engine::Log::Info("不存在路径");
      if (!old) {
        engine::Log::Error("table " + name + " not saved: the built-in resource Binary/" + name +
                           " that names its key field is missing");
        return false;
      }
    } else {
      old_source = file.string();
      old = ReadWholeFile(file, &error);
      engine::Log::Info("存在路径");
      if (!old) {
        engine::Log::Error(error);
        return false;
      }
    }
    // The key field's name comes from the file being replaced, never from the container.
    std::string key_name;
    try {
      ByteReader r(*old);
      r.ReadInt32();
      key_name = r.ReadString();
    } catch (const TableFormatError& e) {
      engine::Log::Error(old_source + ": header: " + e.what());
      return false;
    }
    const auto bytes = table.encode(*table.container, key_name);
    if (!WriteFileAtomically(file, bytes, &error)) {
      engine::Log::Error(error);
      return false;
    }
  }
  return true;
}
