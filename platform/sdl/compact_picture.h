#pragma once
// A plain picture kept in its compact form, and the whole picture (texture and pixels) made from
// it once a draw has needed one.

#include "platform/sdl/picture.h"
#include "platform/sdl/plain_raster.h"

namespace platform {

struct CompactPicture {
    PlainRaster raster;
    Picture whole;  // no texture until made
};

}  // namespace platform
