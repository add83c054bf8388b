#include "engine/assets/asset_types.h"
#include "engine/assets/image_decoder.h"

namespace engine {

namespace {
std::shared_ptr<ImageDecoder>& InstalledDecoder() {
  static std::shared_ptr<ImageDecoder> decoder;
  return decoder;
}
}  // namespace

void InstallImageDecoder(std::shared_ptr<ImageDecoder> decoder) { InstalledDecoder() = std::move(decoder); }
ImageDecoder* CurrentImageDecoder() { return InstalledDecoder().get(); }

}  // namespace engine
