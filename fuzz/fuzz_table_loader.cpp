// Feeds arbitrary bytes to the loader of every table kind, as a corrupt or hostile copy in the
// persistent folder would. The loader must refuse with an error, never crash or allocate more
// than the bytes could hold; whatever it accepts must write back into bytes it accepts again.

#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>

#include "engine/core/log.h"
#include "game/tables/containers.h"
#include "game/tables/table_codec.h"

using namespace torchfall;

namespace {

template <class C>
void Load(std::span<const std::byte> bytes) {
  std::unique_ptr<C> table;
  try {
    table = table_codec::DecodeTable<C>(bytes, "fuzz");
  } catch (const TableFormatError&) {
    return;
  }
  ByteReader header(bytes);
  header.ReadInt32();
  const auto again = table_codec::EncodeTable(*table, header.ReadString());
  (void)table_codec::DecodeTable<C>(again, "fuzz again");  // throws (and so aborts) if the writer broke it
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetSink([](const engine::LogLine&) {});
    return true;
  }();
  (void)quiet;
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
  std::apply([bytes](auto... tag) { (Load<decltype(tag)>(bytes), ...); }, AllTableContainers{});
  return 0;
}
