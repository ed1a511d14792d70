/*
 * Reads a picture's format and size from its raw bytes without decoding any pixels. The leading
 * bytes choose one of four readers, and each walks its format's structure far enough to tell a
 * whole file from a truncated one before it reports a size. The binary formats go through a
 * bounds-checked cursor, while SVG is searched as text. Refusals pass through Refuse, which sets
 * the reason, and accepted sizes pass through Sized, which rejects zero and limits the rest to
 * int.
 */
#include "platform/core/picture_header.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace platform {
namespace {

using Format = PictureHeader::Format;

// Reading stops at the first failure; the reason is the one set first.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    // at_ stays within the bytes, so the subtraction cannot wrap; testing at_ + count instead
    // could overflow for a huge claimed length.
    bool Has(std::size_t count) const { return count <= bytes_.size() - at_; }
    std::size_t at() const { return at_; }
    std::size_t left() const { return bytes_.size() - at_; }
    void Skip(std::size_t count) { at_ += std::min(count, left()); }
    // Past the end this gives 0 and does not move, so a caller checks Has first wherever a real 0
    // would mean something else.
    std::uint8_t Byte() { return Has(1) ? static_cast<std::uint8_t>(bytes_[at_++]) : 0; }
    // Each byte read in its own statement: the operands of | have no order.
    std::uint32_t Big16() {
        const std::uint32_t high = Byte();
        return (high << 8) | Byte();
    }
    std::uint32_t Big32() {
        const std::uint32_t high = Big16();
        return (high << 16) | Big16();
    }
    std::uint32_t Little16() {
        const std::uint32_t low = Byte();
        return low | (std::uint32_t{Byte()} << 8);
    }
    // May return fewer bytes than asked for; a chunk type cut off by the end then simply fails its
    // comparison.
    std::string_view Take(std::size_t count) {
        const std::string_view taken = bytes_.substr(at_, std::min(count, left()));
        at_ += taken.size();
        return taken;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

std::optional<PictureHeader> Refuse(std::string& error, std::string reason) {
    error = std::move(reason);
    return std::nullopt;
}

std::optional<PictureHeader> Sized(Format format, std::uint64_t width, std::uint64_t height,
                                   std::string& error) {
    // Sizes arrive in 64 bits and are capped before the cast: a claimed width of 4294967295
    // becomes 2147483647 instead of a negative int.
    constexpr std::uint64_t kMax = std::numeric_limits<int>::max();
    if (width == 0 || height == 0) {
        return Refuse(error, "the picture claims no size");
    }
    return PictureHeader{format, static_cast<int>(std::min(width, kMax)),
                         static_cast<int>(std::min(height, kMax))};
}

// Signature, IHDR first, then chunks by their lengths up to IEND, with image data between.
std::optional<PictureHeader> ReadPng(std::string_view bytes, std::string& error) {
    Reader in(bytes);
    in.Skip(8);
    // 13 is the fixed length of the IHDR data, and the 4 after it is the checksum, which is
    // skipped and not verified.
    if (in.Big32() != 13 || in.Take(4) != "IHDR" || !in.Has(13 + 4)) {
        return Refuse(error, "the PNG picture has no header");
    }
    const std::uint32_t width = in.Big32();
    const std::uint32_t height = in.Big32();
    // The five IHDR bytes after width and height, then the checksum.
    in.Skip(5 + 4);
    bool data = false;
    // 12 bytes make the smallest chunk: length, type and checksum of 4 each, with no data.
    while (in.Has(12)) {
        const std::uint32_t length = in.Big32();
        const std::string_view type = in.Take(4);
        // Widened before adding, so that where size_t has 64 bits a length near the 32-bit limit
        // does not wrap to a small number and pass.
        if (!in.Has(std::size_t{length} + 4)) {
            break;
        }
        in.Skip(std::size_t{length} + 4);
        if (type == "IEND") {
            if (!data) {
                return Refuse(error, "the PNG picture has no image data");
            }
            return Sized(Format::Png, width, height, error);
        }
        data = data || type == "IDAT";
    }
    return Refuse(error, "the PNG picture is cut short");
}

bool IsStartOfFrame(std::uint8_t marker) {
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding) share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Segments by their lengths up to the scan, a frame header before it, and the end marker after.
std::optional<PictureHeader> ReadJpeg(std::string_view bytes, std::string& error) {
    Reader in(bytes);
    // Skips only the two-byte start marker; the third signature byte, FF, already begins the next
    // marker.
    in.Skip(2);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool frame = false;
    while (in.Has(4)) {
        if (in.Byte() != 0xFF) {
            return Refuse(error, "the JPEG picture is damaged");
        }
        std::uint8_t marker = in.Byte();
        while (marker == 0xFF && in.Has(1)) {
            marker = in.Byte();  // fill bytes before a marker
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue;  // markers without a length
        }
        // The length counts its own two bytes, so the segment ends at start + length. Testing for
        // less than 2 first keeps length - 2 from wrapping.
        const std::size_t start = in.at();
        const std::uint32_t length = in.Big16();
        if (length < 2 || !in.Has(length - 2)) {
            break;
        }
        // 7 covers the length (2), precision (1), height (2) and width (2). Height comes before
        // width, and only the first frame header counts.
        if (IsStartOfFrame(marker) && length >= 7 && !frame) {
            in.Skip(1);  // sample precision
            height = in.Big16();
            width = in.Big16();
            frame = true;
        }
        if (marker == 0xDA) {
            // Scan data has no length to step over, so the end marker is sought from the back,
            // which tolerates extra bytes after it. It must lie beyond the scan header to count.
            const std::size_t end = bytes.rfind("\xFF\xD9");
            if (!frame) {
                return Refuse(error, "the JPEG picture has no frame header");
            }
            if (end == std::string_view::npos || end < start + length) {
                break;
            }
            return Sized(Format::Jpeg, width, height, error);
        }
        // Works whether or not the frame fields were read: with start 20 and length 17 the cursor
        // stands at 22 or 27, and skips 15 or 10 to reach 37.
        in.Skip(start + length - in.at());
    }
    return Refuse(error, "the JPEG picture is cut short");
}

// Skips a run of data sub-blocks; false when they run past the end.
bool SkipSubBlocks(Reader& in) {
    // Each sub-block is a size byte and that many bytes, and a size of 0 ends the run: 03 a b c 00
    // takes five bytes.
    while (in.Has(1)) {
        const std::uint8_t size = in.Byte();
        if (size == 0) {
            return true;
        }
        if (!in.Has(size)) {
            return false;
        }
        in.Skip(size);
    }
    return false;
}

// The screen, then extension and image blocks up to the trailer. A frame may be larger than
// the screen it claims, and the decoder sizes its pixels by the frame: both count.
std::optional<PictureHeader> ReadGif(std::string_view bytes, std::string& error) {
    Reader in(bytes);
    in.Skip(6);
    std::uint32_t width = in.Little16();
    std::uint32_t height = in.Little16();
    const std::uint8_t flags = in.Byte();
    in.Skip(2);
    if ((flags & 0x80) != 0) {
        // The colour table holds 2^(n+1) entries of 3 bytes, n being the low three bits: n = 7
        // gives 3 << 8 = 768 bytes.
        in.Skip(3u << ((flags & 0x07) + 1));
    }
    bool image = false;
    while (in.Has(1)) {
        const std::uint8_t block = in.Byte();
        if (block == 0x3B) {
            if (!image) {
                return Refuse(error, "the GIF picture has no image");
            }
            return Sized(Format::Gif, width, height, error);
        }
        if (block == 0x21) {
            in.Skip(1);  // the extension's label
        } else if (block == 0x2C && in.Has(10)) {
            in.Skip(4);  // left, top
            // A 10x10 screen with a 200x50 frame is reported as 200x50.
            width = std::max(width, in.Little16());
            height = std::max(height, in.Little16());
            const std::uint8_t local = in.Byte();
            if ((local & 0x80) != 0) {
                in.Skip(3u << ((local & 0x07) + 1));
            }
            in.Skip(1);  // LZW code size
            image = true;
        } else {
            break;
        }
        if (!SkipSubBlocks(in)) {
            break;
        }
    }
    return Refuse(error, "the GIF picture is cut short");
}

// The value of attribute `name` in the tag text, or nullopt.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos;
         at = tag.find(name, at + 1)) {
        // The name must follow white space and lead to '=', so "width" does not match inside
        // "stroke-width".
        const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::size_t next = at + name.size();
        while (next < tag.size() && std::isspace(static_cast<unsigned char>(tag[next]))) {
            ++next;
        }
        if (!starts || next >= tag.size() || tag[next] != '=') {
            continue;
        }
        const std::size_t open = tag.find_first_of("\"'", next);
        if (open == std::string_view::npos) {
            return std::nullopt;
        }
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        const std::size_t close = tag.find(tag[open], open + 1);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        return tag.substr(open + 1, close - open - 1);
    }
    return std::nullopt;
}

// An SVG length in pixels at 96 per inch, as the rasteriser reads it; nullopt for a percentage,
// which takes its size from the view box.
std::optional<double> Length(std::string_view text) {
    // strtod needs a terminated string, which a view into the tag is not.
    const std::string copy(text);
    char* end = nullptr;
    const double number = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str() || !std::isfinite(number)) {
        return std::nullopt;
    }
    struct Unit {
        std::string_view name;
        double pixels;
    };
    constexpr Unit kUnits[] = {{"", 1.0},    {"px", 1.0},         {"pt", 96.0 / 72.0},
                               {"pc", 16.0}, {"mm", 96.0 / 25.4}, {"cm", 96.0 / 2.54},
                               {"in", 96.0}, {"em", 16.0},        {"ex", 8.0}};
    // Whatever follows the number, up to white space, must be a known unit: "72pt" gives 72 * 96 /
    // 72 = 96, while "50%" matches nothing.
    std::string_view unit(end);
    unit = unit.substr(0, unit.find_first_of(" \t\r\n"));
    for (const Unit& known : kUnits) {
        if (unit == known.name) {
            return number * known.pixels;
        }
    }
    return std::nullopt;
}

std::optional<PictureHeader> ReadSvg(std::string_view bytes, std::string& error) {
    const std::size_t open = bytes.find("<svg");
    const std::size_t close = open == std::string_view::npos ? open : bytes.find('>', open);
    if (close == std::string_view::npos) {
        return Refuse(error, "the SVG picture has no svg element");
    }
    // A self-closed svg element needs no closing tag.
    if (bytes.find("</svg>", close) == std::string_view::npos && bytes[close - 1] != '/') {
        return Refuse(error, "the SVG picture is cut short");
    }
    const std::string_view tag = bytes.substr(open, close - open);
    const auto length = [&tag](std::string_view name) -> std::optional<double> {
        const auto value = Attribute(tag, name);
        return value ? Length(*value) : std::nullopt;
    };
    std::optional<double> width = length("width");
    std::optional<double> height = length("height");
    // The view box fills in only what is missing: width="100" with viewBox "0 0 40 30" gives 100
    // by 30.
    if (const auto box = Attribute(tag, "viewBox"); box && (!width || !height)) {
        const std::string copy(*box);
        double values[4] = {};
        const char* at = copy.c_str();
        // When the numbers run out strtod returns 0 and stays put, so a short view box yields a
        // zero size, refused below.
        for (double& value : values) {
            char* end = nullptr;
            value = std::strtod(at, &end);
            at = end;
            while (*at == ',' || std::isspace(static_cast<unsigned char>(*at))) {
                ++at;
            }
        }
        width = width.value_or(values[2]);
        height = height.value_or(values[3]);
    }
    // Written as !(x > 0) so that NaN, which strtod can read from a view box, is refused too.
    if (!width || !height || !(*width > 0.0) || !(*height > 0.0)) {
        return Refuse(error, "the SVG picture has no size");
    }
    // Doubles beyond any int stay huge rather than wrapping.
    const auto pixels = [](double value) {
        // Rounding up turns 0.4 into 1, where truncation would give a 0 that Sized refuses. The
        // cap comes before the cast, since converting an out-of-range double is undefined.
        return static_cast<std::uint64_t>(std::min(std::ceil(value), 1e15));
    };
    return Sized(Format::Svg, pixels(*width), pixels(*height), error);
}

bool LooksLikeSvg(std::string_view bytes) {
    // Skips white space and the bytes of a UTF-8 byte order mark. The svg element may come later,
    // after an XML declaration or a comment.
    const std::size_t first = bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    return first != std::string_view::npos && bytes[first] == '<' &&
           bytes.find("<svg") != std::string_view::npos;
}

}  // namespace

std::optional<PictureHeader> PictureHeader::Read(std::string_view bytes, std::string& error) {
    if (bytes.starts_with("\x89PNG\r\n\x1A\n")) {
        return ReadPng(bytes, error);
    }
    if (bytes.starts_with("\xFF\xD8\xFF")) {
        return ReadJpeg(bytes, error);
    }
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) {
        return ReadGif(bytes, error);
    }
    // Tried last, as SVG has no fixed signature and needs a search through the text.
    if (LooksLikeSvg(bytes)) {
        return ReadSvg(bytes, error);
    }
    return Refuse(error, "the answer is not a PNG, JPEG, GIF or SVG picture");
}

}  // namespace platform
