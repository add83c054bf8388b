/*
 * Turns a manifest of class-name pairs into loaded tables and writes those tables back as copies
 * in the persistent folder. LoadInsConfigure reads the pairs, LoadByNames maps each to a
 * compile-time type, and LoadTable asks FindTableBytes which bytes to decode before adding the
 * result to tableDic. SaveTable later walks tableDic and also updates the digest record that
 * FindTableBytes consults on the next load. SetPersistentDataPath has to run before either: with
 * SAVE_PATH empty, loading uses built-in resources alone and SaveTable fails.
 */
#include "game/tables/binary_data_mgr.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <tuple>

namespace torchfall {

namespace {

// Calls f with a null pointer of the container class named `name`; false when no known
// container has that name.
template <class F, std::size_t I = 0>
bool WithContainerNamed(std::string_view name, F&& f) {
  if constexpr (I < std::tuple_size_v<AllTableContainers>) {
    using C = std::tuple_element_t<I, AllTableContainers>;
    if (C::kName == name) {
      // The pointer only carries the type C into f, which must never dereference it.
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
    // Compares the name of the row class inside each container, not the container's own name.
    return std::tuple_element_t<I, AllTableContainers>::Record::kName == name || IsRecordName<I + 1>(name);
  } else {
    return false;
  }
}

std::string RemoveAll(std::string text, std::string_view what) {
  // Each search restarts at the beginning, so a match formed by joining the two sides of an erased
  // piece goes too. `what` must not be empty, since an empty text is found at 0 every time and the
  // loop would not end.
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what)) {
    text.erase(at, what.size());
  }
  return text;
}

// Table name to the digest of the built-in table its copy was written from.
using Digests = std::map<std::string, std::string, std::less<>>;

std::filesystem::path DigestFile() {
  return BinaryDataMgr::GetInstance()->SAVE_PATH + std::string(BinaryDataMgr::kBuiltinDigestFile);
}

// A missing or unreadable record is no record: every copy then gives way to its built-in
// table, which is the safe side. An unreadable one (a named pipe, a folder, a file far too
// long) is moved aside, so that the player hears of it once and the record written at quit
// takes its place.
Digests ReadDigests() {
  Digests digests;
  std::error_code ec;
  // With the error_code overload a failed check returns false instead of throwing, so a record
  // that cannot be checked counts as missing.
  if (BinaryDataMgr::GetInstance()->SAVE_PATH.empty() || !std::filesystem::exists(DigestFile(), ec)) {
    return digests;
  }
  std::string error;
  const auto bytes = ReadWholeFile(DigestFile(), BinaryDataMgr::kLargestDigestFile, &error);
  if (!bytes) {
    std::string reason;
    // Once the record is moved, later calls during the same load find no file and return early, so
    // the warning is not repeated for every table.
    if (const auto aside = BinaryDataMgr::MoveFileAside(DigestFile(), &reason)) {
      BinaryDataMgr::Warn(error + "; moved it aside to " + aside->string() +
                          " and read every table as if it had no record");
    } else {
      BinaryDataMgr::Warn(
          error + "; read every table as if it had no record (it could not be moved aside: " + reason + ")");
    }
    return digests;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  std::size_t at = 0;
  while (at < text.size()) {
    auto end = text.find('\n', at);
    // The last line may lack its newline; it then ends at the end of the text, and `end + 1` stops
    // the loop.
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    const auto space = line.find(' ');
    // Skips blank lines, the heading that DigestBytes writes, and lines without a name before the
    // first space.
    if (line.empty() || line.front() == '#' || space == std::string_view::npos || space == 0) {
      continue;
    }
    // "Item 12:ab" is stored as "Item" -> "12:ab". When a name occurs twice, the later line wins.
    digests.insert_or_assign(std::string(line.substr(0, space)), std::string(line.substr(space + 1)));
  }
  return digests;
}

std::vector<std::byte> DigestBytes(const Digests& digests) {
  std::string text = "# Digests of the built-in tables that the copies in this folder were written from.\n";
  // The map iterates in name order, so equal records always give equal bytes. Names must hold no
  // space, because ReadDigests splits at the first one.
  for (const auto& [name, digest] : digests) {
    text += fmt::format("{} {}\n", name, digest);
  }
  const auto* p = reinterpret_cast<const std::byte*>(text.data());
  return {p, p + text.size()};
}

// The key field's name from a table file's header.
std::optional<std::string> KeyNameOf(std::span<const std::byte> bytes, std::string* error) {
  try {
    ByteReader r(bytes);
    // The integer ahead of the key name is read only to move past it.
    r.ReadInt32();
    return r.ReadString();
  } catch (const TableFormatError& e) {
    *error = e.what();
    return std::nullopt;
  }
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  // The format yields 15 characters for a four-digit year, well within the buffer.
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

}  // namespace

std::string BinaryDataMgr::BuiltinTablesDigest() const {
  std::string digest;
  for (const LoadedTable& table : tableDic) {
    // Uses the container class's name, unlike the digest record, which uses the name without
    // "Container". A table with no built-in version still gets a line, with nothing after the "=".
    digest += table.name + "=" + table.builtin_digest + "\n";
  }
  return digest;
}

void BinaryDataMgr::SetPersistentDataPath(const std::filesystem::path& folder) {
  BinaryDataMgr& mgr = *GetInstance();
  if (folder.empty()) {
    mgr.SAVE_PATH.clear();
    mgr.SAVE_PATHSETTING.clear();
    return;
  }
  // The closing slash is required: other methods append file names straight to these strings. A
  // folder "/home/p" gives "/home/p/Data/".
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
      return ReadWholeFile(file, kLargestTableFile, error);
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

void BinaryDataMgr::Warn(std::string_view text) {
  // Warnings reach standard error by default, so a player sees that a copy was set aside.
  engine::Log::Warning("warning: " + std::string(text));
}

std::string BinaryDataMgr::BuiltinDigest(std::span<const std::byte> bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const std::byte b : bytes) {
    // XOR before multiply is the FNV-1a order; the product wraps modulo 2^64, as the hash intends.
    // Changing either step would make every recorded digest mismatch, so all copies would give way
    // to the built-in tables.
    hash = (hash ^ static_cast<std::uint64_t>(b)) * 1099511628211ULL;
  }
  // Sixteen hex digits plus the terminating null. Empty input gives "0:cbf29ce484222325", the
  // untouched starting value.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return std::to_string(bytes.size()) + ":" + text;
}

std::filesystem::path BinaryDataMgr::CopyPath(std::string_view name) {
  return GetInstance()->SAVE_PATH + std::string(name) + ".txt";
}

BinaryDataMgr::TableBytes BinaryDataMgr::FindTableBytes(std::string_view name) const {
  TableBytes found;
  const std::string resource = "Binary/" + std::string(name);
  // Loaded even when a copy exists, because its digest decides whether the copy may be used and
  // LoadTable falls back on it when the copy fails to decode.
  found.builtin = LoadBuiltinBytes(resource);
  found.builtin_source = "resource " + resource;
  if (found.builtin) {
    found.builtin_digest = BuiltinDigest(*found.builtin);
  }
  if (!SAVE_PATH.empty()) {
    const std::filesystem::path file = CopyPath(name);
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
      const Digests digests = ReadDigests();
      const auto recorded = digests.find(name);
      // Without a built-in table there is nothing to compare or fall back on, so both tests are
      // skipped and the copy is tried whatever the record says. The second test may dereference
      // `recorded` because this one has already ruled out a missing entry.
      if (found.builtin && recorded == digests.end()) {
        engine::Log::Info(file.string() +
                          ": no record of the built-in table it was written from; reading the "
                          "built-in table, the copy is replaced at quit");
      } else if (found.builtin && recorded->second != found.builtin_digest) {
        engine::Log::Info(file.string() +
                          ": written from an older built-in table; reading the built-in "
                          "table, the copy is replaced at quit");
      } else {
        found.copy_source = file.string();
        // A failed read leaves `copy` empty and `copy_error` set, which LoadTable treats like a
        // copy that did not decode.
        found.copy = ReadWholeFile(file, kLargestTableFile, &found.copy_error);
        return found;
      }
    }
  }
  engine::Log::Info("加载路径不存在 -- 从Resources中读取");
  return found;
}

std::optional<std::filesystem::path> BinaryDataMgr::MoveFileAside(const std::filesystem::path& file,
                                                                  std::string* error) {
  const std::string base = file.string() + ".broken-" + UtcStamp();
  std::filesystem::path aside = base;
  std::error_code ec;
  // Tries the plain stamp, then "-2", "-3" and so on, for files set aside within the same second.
  // The bound on n keeps the search finite.
  for (int n = 2; std::filesystem::exists(aside, ec) && n < 1000; ++n) {
    aside = base + "-" + std::to_string(n);
  }
  if (::rename(file.c_str(), aside.c_str()) != 0) {
    // The reason must be taken from errno before another call can change it; callers may pass null
    // when they don't need it.
    if (error != nullptr) {
      *error = std::strerror(errno);
    }
    return std::nullopt;
  }
  return aside;
}

void BinaryDataMgr::SetBrokenCopyAside(std::string_view name, const std::string& why) {
  std::string reason;
  const auto aside = MoveFileAside(CopyPath(name), &reason);
  // A failed rename is only a warning: the caller goes on to the built-in table either way.
  if (!aside) {
    Warn(why + "; loaded the built-in table instead (the copy could not be moved aside: " + reason + ")");
    return;
  }
  Warn(why + "; moved the copy aside to " + aside->string() + " and loaded the built-in table instead");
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
      // Entries are counted from 1 in messages, so i = 0 is reported as "entry 1".
      engine::Log::Error(source + ": entry " + std::to_string(i + 1) + ": " + e.what());
      return false;
    }
    if (!LoadByNames(record_name, container_name, source, i + 1)) {
      return false;
    }
  }
  // By now every listed table is loaded and stays registered; leftover bytes still make the result
  // false.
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
  // The generic lambda is instantiated for every container, which is how a name known only at run
  // time reaches the LoadTable template. `known`, `fits` and `ok` keep apart an unknown container,
  // a mismatched row class and a failed load.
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
  // No message here, since LoadTable has already logged its own failure.
  return ok;
}

bool BinaryDataMgr::SaveTable() {
  if (SAVE_PATH.empty()) {
    engine::Log::Error("tables not saved: no persistent data folder is set");
    return false;
  }
  std::string error;
  if (!CreateFolders(SAVE_PATH, &error)) {
    engine::Log::Error("tables not saved: " + error);
    return false;
  }
  const Digests recorded = ReadDigests();
  // Starts from the old record so that entries of tables not loaded in this run survive.
  Digests digests = recorded;
  bool saved = true;
  for (const auto& table : tableDic) {
    // "ItemContainer" becomes "Item". The result must equal the row class's kName, because
    // FindTableBytes looks up both the copy and its digest under that name.
    const std::string name = RemoveAll(table.name, "Container");
    const std::filesystem::path file = CopyPath(name);
    engine::Log::Info(file.string());
    std::error_code ec;
    const bool exists = std::filesystem::exists(file, ec);
    std::optional<std::vector<std::byte>> old;
    std::string old_source;
    if (!exists) {
      old_source = "resource Binary/" + name;
      old = LoadBuiltinBytes("Binary/" + name);
      engine::Log::Info("不存在路径");
      if (!old) {
        engine::Log::Error(fmt::format(
            "table {} not saved: the built-in resource Binary/{} that names its key field is missing", name,
            name));
        saved = false;
        break;
      }
    } else {
      old_source = file.string();
      old = ReadWholeFile(file, kLargestTableFile, &error);
      engine::Log::Info("存在路径");
      if (!old) {
        engine::Log::Error(fmt::format("table {} not saved: {}", name, error));
        // Leaves the loop rather than the method, so the digests of tables handled before the
        // failure are still recorded below.
        saved = false;
        break;
      }
    }
    // The key field's name comes from the file being replaced, never from the container.
    auto key_name = KeyNameOf(*old, &error);
    if (!key_name) {
      engine::Log::Error(fmt::format("table {} not saved: {}: header: {}", name, old_source, error));
      saved = false;
      break;
    }
    // `encode` was stored by LoadTable next to this container and casts it back to its exact type,
    // so the two must stay paired.
    const auto bytes = table.encode(*table.container, *key_name);
    // A quit that changed nothing writes nothing: no file is replaced, nothing is flushed.
    if (!exists || bytes != *old) {
      if (!WriteFileAtomically(file, bytes, &error)) {
        engine::Log::Error(fmt::format("table {} not saved: {}", name, error));
        saved = false;
        break;
      }
    }
    if (table.builtin_digest.empty()) {
      // A table with no built-in version has no digest to record; a stale entry would otherwise
      // remain.
      digests.erase(name);
    } else {
      digests.insert_or_assign(name, table.builtin_digest);
    }
  }
  // Recorded after the copies are in place: a crash in between leaves an older record, which
  // only makes the next start read the built-in tables once more.
  if (digests != recorded && !WriteFileAtomically(DigestFile(), DigestBytes(digests), &error)) {
    engine::Log::Error("tables saved, but not the record of the built-in tables they came from: " + error);
    saved = false;
  }
  return saved;
}

bool BinaryDataMgr::SaveAtQuit() {
  const bool saved = SaveTable();
  if (!saved) {
    // Set on failure and not cleared by a later successful save, so QuitSaveFailed keeps reporting
    // it.
    quit_save_failed_ = true;
  }
  return saved;
}

}  // namespace torchfall
