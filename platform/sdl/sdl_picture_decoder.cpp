/*
 * Turns the bytes of an encoded picture into rows of four-byte RGBA pixels held in ordinary
 * memory. Load runs SDL_image over the bytes; Decode then compares the size that came out with the
 * header, converts the surface to one pixel layout and copies it out. A failure at any of these
 * steps returns null with the reason in `error`.
 */
#include "platform/sdl/sdl_picture_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

namespace platform {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface Load(std::string_view bytes, const PictureHeader& header) {
    // SDL takes the length as an int, so Decode must turn away anything above INT_MAX before
    // calling this. The stream reads the caller's bytes in place.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        return nullptr;
    }
    // Neither loader closes the stream (the 0 says so to IMG_Load_RW), hence the one close below
    // for both.
    Surface surface(header.format == PictureHeader::Format::Svg
                        ? IMG_LoadSizedSVG_RW(stream, header.width, header.height)
                        : IMG_Load_RW(stream, 0));
    SDL_RWclose(stream);
    return surface;
}

}  // namespace

std::shared_ptr<const DecodedPicture> SdlPictureDecoder::Decode(std::string_view bytes,
                                                                const PictureHeader& header,
                                                                std::string& error) const {
    if (bytes.size() > INT_MAX) {
        error = "the picture is too large";
        return nullptr;
    }
    const Surface loaded = Load(bytes, header);
    if (loaded == nullptr) {
        error = std::string("the picture does not decode: ") + IMG_GetError();
        return nullptr;
    }
    // The header was checked against the limit; pixels beyond it would slip past the check.
    if (loaded->w > header.width || loaded->h > header.height) {
        error = "the picture decodes larger than its header says";
        return nullptr;
    }
    const Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (rgba == nullptr) {
        error = std::string("the picture does not convert: ") + SDL_GetError();
        return nullptr;
    }
    auto decoded = std::make_shared<DecodedPicture>();
    decoded->width = rgba->w;
    decoded->height = rgba->h;
    // Surface rows may be padded, so `pitch` can exceed this: a 3-pixel row has 12 bytes of colour
    // whatever its pitch. Copying row by row drops the padding.
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    decoded->rgba.resize(row * static_cast<std::size_t>(rgba->h));
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(decoded->rgba.data() + row * static_cast<std::size_t>(y),
                    source + static_cast<std::ptrdiff_t>(y) * rgba->pitch, row);
    }
    return decoded;
}

}  // namespace platform
