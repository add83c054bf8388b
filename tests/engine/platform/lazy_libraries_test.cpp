// Libraries a run may never need are loaded only when it needs them: a headless run from the
// asset folders carried libzip with its crypto library and SDL_mixer with a dozen decoders,
// a third of its memory beyond the bare program's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/asset_source.h"

namespace engine {
namespace {

// Searches the kernel's list of this process's mappings, so a library shows up whether it was
// linked in or opened at run time. The first matching line is returned whole; an empty string
// means no match, and a maps file that can't be opened gives the same.
std::string MappedLibraryNamed(const std::string& part) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(part) != std::string::npos) {
      return line;
    }
  }
  return "";
}

// Works bit by bit without a table: when the low bit is 1, 0u - 1 is all ones and the polynomial
// is applied; when it is 0 the mask is zero and only the shift remains.
std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    // Without the unsigned cast a signed char holding 0x80 would widen to 0xFFFFFF80 and disturb
    // the upper 24 bits.
    crc ^= static_cast<std::uint8_t>(c);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
  }
  return ~crc;
}

// Low byte first, as zip requires: 0x04034b50 in 4 bytes comes out as 50 4b 03 04. Ask for at most
// 4 bytes, since shifting a 32-bit value by 32 is undefined.
void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
  }
}

// A zip archive of stored (uncompressed) entries, written by hand so the test itself needs no
// zip library.
std::string StoredArchive(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string out;
  std::string directory;
  for (const auto& [name, data] : entries) {
    // Taken before the local header is appended, so the directory entry points at that header and
    // not at the data.
    const auto offset = static_cast<std::uint32_t>(out.size());
    const std::uint32_t crc = Crc32(data);
    const auto size = static_cast<std::uint32_t>(data.size());
    const auto name_size = static_cast<std::uint32_t>(name.size());
    Put(out, 0x04034b50u, 4);
    Put(out, 20, 2);
    Put(out, 0, 2);
    Put(out, 0, 2);
    Put(out, 0, 2);
    Put(out, 0x21, 2);
    Put(out, crc, 4);
    // The compressed and the plain size are the same number because the entry is stored as it is.
    Put(out, size, 4);
    Put(out, size, 4);
    Put(out, name_size, 2);
    Put(out, 0, 2);
    out += name;
    out += data;
    // Directory records collect in their own string because they must follow the last entry's data
    // in the archive.
    Put(directory, 0x02014b50u, 4);
    Put(directory, 20, 2);
    Put(directory, 20, 2);
    Put(directory, 0, 2);
    Put(directory, 0, 2);
    Put(directory, 0, 2);
    Put(directory, 0x21, 2);
    Put(directory, crc, 4);
    Put(directory, size, 4);
    Put(directory, size, 4);
    Put(directory, name_size, 2);
    Put(directory, 0, 2);
    Put(directory, 0, 2);
    Put(directory, 0, 2);
    Put(directory, 0, 2);
    Put(directory, 0, 4);
    Put(directory, offset, 4);
    directory += name;
  }
  const auto directory_offset = static_cast<std::uint32_t>(out.size());
  out += directory;
  Put(out, 0x06054b50u, 4);
  Put(out, 0, 2);
  Put(out, 0, 2);
  Put(out, static_cast<std::uint32_t>(entries.size()), 2);
  Put(out, static_cast<std::uint32_t>(entries.size()), 2);
  Put(out, static_cast<std::uint32_t>(directory.size()), 4);
  Put(out, directory_offset, 4);
  Put(out, 0, 2);
  return out;
}

TEST(LazyLibrariesTest, ArchiveAndMixerLibrariesAreLoadedOnlyWhenUsed) {
  // Before any archive or sound: none of them is in the process.
  for (const char* library : {"libzip.so", "libcrypto.so", "libSDL2_mixer", "libfluidsynth"}) {
    EXPECT_EQ(MappedLibraryNamed(library), "") << library << " is loaded at start";
  }

  const auto dir = std::filesystem::temp_directory_path() / ("lazy_zip_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto archive = dir / "pack.zip";
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // archive is opened.
  std::ofstream(archive, std::ios::binary) << StoredArchive({{"Table/Hero.json", "{\"hp\": 30}"}});
  const auto not_archive = dir / "words.zip";
  std::ofstream(not_archive, std::ios::binary) << "not an archive";

  struct Case {
    const char* name;
    std::filesystem::path file;
    bool opens;
  };
  const std::vector<Case> cases{
      {"not an archive: a clear refusal", not_archive, false},
      {"a stored archive reads back", archive, true},
      {"a missing file: a clear refusal", dir / "missing.zip", false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<AssetSource> source = OpenZipSource(c.file);
    ASSERT_EQ(source != nullptr, c.opens) << c.name;
    if (source) {
      EXPECT_TRUE(source->IsFile("Table/Hero.json")) << c.name;
      // The archive has no entry for the folder itself; it has to be inferred from the path of the
      // one file.
      EXPECT_TRUE(source->IsFolder("Table")) << c.name;
      const auto bytes = source->Read("Table/Hero.json");
      ASSERT_TRUE(bytes) << c.name;
      EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "{\"hp\": 30}") << c.name;
      EXPECT_EQ(source->List("Table"), std::vector<std::string>{"Hero.json"}) << c.name;
    }
  }
  std::filesystem::remove_all(dir);
  // Each source is already destroyed here, so the check also needs the library to stay mapped
  // after its last user is gone.
  EXPECT_NE(MappedLibraryNamed("libzip.so"), "") << "opening an archive loads libzip";
}

}  // namespace
}  // namespace engine
