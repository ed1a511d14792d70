#pragma once
// Turns the bytes of a downloaded picture into pixels; the window host implements it with its
// image library. The picture store calls it once per picture, as the picture arrives.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/decoded_picture.h"
#include "platform/core/picture_header.h"

namespace platform {

class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;

    // The pixels of `bytes`, whose header (within the size limit) and structure have passed;
    // nullptr with the reason in `error` when the picture does not decode whole.
    virtual std::shared_ptr<const DecodedPicture> Decode(std::string_view bytes,
                                                         const PictureHeader& header,
                                                         std::string& error) const = 0;
};

}  // namespace platform
