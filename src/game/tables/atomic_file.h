#pragma once
// Replacing a file so that a crash or a full disk at any moment leaves either the old file or
// the new one, never a cut-short mix: write a temporary file in the same folder, flush and
// fsync it, rename it over the old one, fsync the folder. On failure the temporary file is
// removed and the old file stays as it was.
//
// The temporary file is ".<name>.tmp-<pid>-<n>". A writer killed before its rename leaves one
// behind; later writers of the same file remove such leftovers, but only those of a process
// that is gone (or of a day ago, when the process id may have been given to another program),
// never the temporary file of a writer still at work, in this process or another.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace torchfall {

enum class AtomicWriteStep { CreateTemp, WriteData, SyncFile, Rename, SyncFolder };

// False with `error` set (naming the file and the step) when the new content is not in place.
// A failure of the final folder sync is reported too, although the new file is then in place.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::byte> bytes,
                         std::string* error);

// Creates `folder` and every missing folder above it. False with `error` naming the folder
// whose creation failed and the system's reason for it.
bool CreateFolders(const std::filesystem::path& folder, std::string* error);

// The whole content of a regular file of at most `limit` bytes, or nothing with `error` set
// (naming the file and why). Never waits: a named pipe, a device, a folder or a link to one is
// refused without reading, and no more than `limit` + 1 bytes are ever read, so a file that
// grows without end cannot fill memory either.
//
// What the readers do with such a file: the player settings, the volumes, a table copy and the
// record of built-in digests move it aside as "<name>.broken-<time>" (a rename: a named pipe,
// a link or a folder and what it holds stay whole) with a warning naming it, and use the
// defaults; the next save then writes a plain file in its place. The saved run is only read
// when it is a plain file; anything else there is not a run to resume.
std::optional<std::vector<std::byte>> ReadWholeFile(const std::filesystem::path& path, std::size_t limit,
                                                    std::string* error);

// Tests only: called before each step; returning false fails that step as a full disk would.
// At WriteData the first half of the bytes is written before the failure.
void SetAtomicWriteFaultForTests(std::function<bool(AtomicWriteStep)> fault);

}  // namespace torchfall
