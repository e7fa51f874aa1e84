#pragma once
#include "platform/gl/ImageCodec.h"

namespace IO {

// The picture of a save slot made from a screen capture: opaque black pixels become
// transparent black, then the picture is resampled to the thumbnail size with a tent
// filter and ordered dithering. An empty picture for a size that is not positive.
Platform::Image ScaleThumbnail(const Platform::Image& capture, int width, int height);

}  // namespace IO
