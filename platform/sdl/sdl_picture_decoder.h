#pragma once
// Decodes downloaded pictures with SDL_image for the window host: raster ones at their own size,
// SVG at the size its header gave, so the pixels asked for are those the size check allowed.

#include "platform/core/picture_decoder.h"

namespace platform {

class SdlPictureDecoder final : public PictureDecoder {
public:
    std::shared_ptr<const DecodedPicture> Decode(std::string_view bytes,
                                                 const PictureHeader& header,
                                                 std::string& error) const override;
};

}  // namespace platform
