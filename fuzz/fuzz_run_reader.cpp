// Feeds arbitrary bytes to the saved-run reader. It must refuse with a reason, never crash or
// allocate past the bytes it was given; a run it accepts holds a sound board and writes back
// into bytes that read as the same run.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "game/save/run_format.h"

using namespace torchfall;

namespace {
// The tables digest the seed runs carry; any other is refused as other tables.
const std::string kDigest = "fuzz";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
  const RunReadResult read = DecodeRun(bytes, kDigest);
  if (!read.Run) {
    if (read.Error.Message.empty()) {
      std::abort();  // every refusal names its reason
    }
    return 0;
  }
  if (!CheckBoardInvariant(read.Run->Board).empty()) {
    std::abort();
  }
  // Compared as bytes: a float field may hold a NaN, which no value equals, not even itself.
  const std::vector<std::byte> written = EncodeRun(*read.Run);
  const RunReadResult again = DecodeRun(written, kDigest);
  if (!again.Run || EncodeRun(*again.Run) != written) {
    std::abort();
  }
  return 0;
}
