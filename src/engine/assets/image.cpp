/*
 * Fetches the current ImageDecoder from its Installation on each call and caches nothing.
 */
#include "engine/assets/asset_types.h"
#include "engine/assets/image_decoder.h"

namespace engine {

ImageDecoder* CurrentImageDecoder() { return Installation<ImageDecoder>::Current(); }

}  // namespace engine
