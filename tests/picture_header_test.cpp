// Picture headers read without decoding: the size a picture claims, and bodies that are not
// whole pictures, for every format the picture path takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/picture_header.h"
#include "tests/picture_fixtures.h"

namespace {

using platform::PictureHeader;
namespace fx = picture_fixtures;

// Feeds hand-built picture bytes to PictureHeader::Read and checks what comes back. One table
// holds whole pictures and expects a format, width and height; the other holds damaged or foreign
// bodies and expects an empty result with a reason in `error`. Both tables are walked under
// SCOPED_TRACE, so a failure names its case. The bytes come from the fixture builders, which let a
// picture claim a huge size while its body stays tiny.
TEST(PictureHeaderTest, ReadsTheClaimedSizeOfWholePictures) {
    struct Case {
        const char* name;
        std::string bytes;
        PictureHeader::Format format;
        int width;
        int height;
    };
    using Format = PictureHeader::Format;
    // Sizes past int are held at 2147483647 instead of wrapping, as with the SVG width of 1e300. A
    // GIF whose frame is larger than its screen reports the frame: 10 against 40000 gives 40000.
    // SVG lengths become pixels at 96 to the inch, so 2in is 192 and 72pt, one inch, is 96. The
    // view box gives the size when width and height are absent or percentages, and its 20.5 comes
    // out as 21.
    const std::vector<Case> cases{
        {"small png", fx::Png(16, 12), Format::Png, 16, 12},
        {"png bomb", fx::Png(40000, 40000), Format::Png, 40000, 40000},
        {"png beyond int", fx::Png(0xFFFFFFFFu, 1), Format::Png, 2147483647, 1},
        {"jpeg", fx::Jpeg(640, 480), Format::Jpeg, 640, 480},
        {"jpeg bomb", fx::Jpeg(65535, 65535), Format::Jpeg, 65535, 65535},
        {"gif", fx::Gif(10, 10), Format::Gif, 10, 10},
        {"gif frame over its screen", fx::Gif(10, 40000), Format::Gif, 40000, 40000},
        {"svg size", fx::Svg(R"(width="100" height="50")"), Format::Svg, 100, 50},
        {"svg units", fx::Svg(R"(width="2in" height="72pt")"), Format::Svg, 192, 96},
        {"svg view box", fx::Svg(R"(viewBox="0 0 30 20.5")"), Format::Svg, 30, 21},
        {"svg percentage", fx::Svg(R"(width="100%" height="100%" viewBox="0,0,8,4")"), Format::Svg,
         8, 4},
        {"svg bomb", fx::Svg(R"(width="40000" height="40000")"), Format::Svg, 40000, 40000},
        {"svg beyond int", fx::Svg(R"(width="1e300" height="1")"), Format::Svg, 2147483647, 1},
        {"svg prologue", "<?xml version=\"1.0\"?>\n" + fx::Svg(R"(width="4" height="4")"),
         Format::Svg, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto header = PictureHeader::Read(c.bytes, error);
        // Ends the test on an empty result, since the lines below dereference the header.
        ASSERT_TRUE(header.has_value()) << error;
        EXPECT_EQ(header->format, c.format);
        EXPECT_EQ(header->width, c.width);
        EXPECT_EQ(header->height, c.height);
    }
}

TEST(PictureHeaderTest, RefusesBodiesThatAreNotWholePictures) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const std::string png = fx::Png(16, 16);
    // An empty IEND chunk takes 12 bytes, 4 each for length, type and checksum, so cutting 6
    // leaves its length and two letters of its type. A chunk length of 0xFFFFFFF0 could wrap a
    // 32-bit offset, yet it must still be reported as cut short.
    const std::vector<Case> cases{
        {"empty", "", "not a PNG, JPEG, GIF or SVG"},
        {"html", "<html><body>no picture</body></html>", "not a PNG, JPEG, GIF or SVG"},
        {"png signature then text", fx::kPngSignature + "not a picture at all",
         "PNG picture has no header"},
        {"png header alone", fx::PngHeader(16, 16), "PNG picture is cut short"},
        {"png cut in a chunk", png.substr(0, png.size() - 6), "PNG picture is cut short"},
        {"png chunk longer than the body", fx::PngHeader(16, 16) + fx::Big32(0xFFFFFFF0u) + "IDAT",
         "PNG picture is cut short"},
        {"png without data", fx::PngHeader(16, 16) + fx::PngChunk("IEND", ""),
         "PNG picture has no image data"},
        {"png of no size", fx::Png(0, 16), "claims no size"},
        {"jpeg cut short", fx::Jpeg(64, 64, false), "JPEG picture is cut short"},
        {"jpeg signature alone", std::string("\xFF\xD8\xFF", 3), "JPEG picture is cut short"},
        {"jpeg without a frame",
         std::string("\xFF\xD8\xFF\xDA\x00\x02", 6) + "data" + std::string("\xFF\xD9", 2),
         "JPEG picture has no frame header"},
        {"jpeg of no height", fx::Jpeg(64, 0), "claims no size"},
        {"gif cut short", fx::Gif(10, 10, false), "GIF picture is cut short"},
        {"gif without an image",
         "GIF89a" + fx::Little16(4) + fx::Little16(4) + std::string("\0\0\0;", 4),
         "GIF picture has no image"},
        {"svg cut short", fx::Svg(R"(width="4" height="4")", false), "SVG picture is cut short"},
        {"svg without a size", fx::Svg(""), "SVG picture has no size"},
        {"svg of no size", fx::Svg(R"(width="0" height="4")"), "SVG picture has no size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(PictureHeader::Read(c.bytes, error).has_value());
        // The reason is matched as a part of the message, so the wording around it can change
        // without failing the case.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
