// The store of run-time pictures: keys, shared uses, bounds and the keys it refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/app_settings.h"
#include "platform/core/log.h"
#include "platform/core/picture_decoder.h"
#include "platform/core/picture_job.h"
#include "platform/core/picture_store.h"
#include "platform/core/svg_budget.h"
#include "tests/picture_fixtures.h"

namespace {

using platform::PictureStore;

// GoogleTest builds a new fixture for every test, so the log starts empty each time and a test can
// compare its line count with an exact number.
class PictureStoreTest : public ::testing::Test {
protected:
    PictureStoreTest() { log.SetEchoToStderr(false); }

    // Counts log lines by their opening words, so a line about something else, such as a refusal
    // worded differently, does not raise the result.
    int Dropped() const {
        int dropped = 0;
        for (const std::string& line : log.lines()) {
            dropped += line.starts_with("Picture store full: dropped ") ? 1 : 0;
        }
        return dropped;
    }

    // Stores built in a test body are given this log and are destroyed when the body ends, before
    // the fixture and its log go.
    platform::LogSink log;
};

// The bytes here are plain text and no decoder is set: the store still keeps them under a key and
// hands them back unchanged, so keeping bytes does not depend on their being a picture.
TEST_F(PictureStoreTest, KeysNameTheBytesAndNeverAFile) {
    PictureStore store(log);
    const std::string first = store.Add("png bytes");
    const std::string second = store.Add("gif bytes");
    EXPECT_TRUE(first.starts_with("memory:")) << first;
    EXPECT_TRUE(PictureStore::IsKey(first));
    EXPECT_NE(first, second);
    ASSERT_NE(store.Find(first), nullptr);
    EXPECT_EQ(*store.Find(first), "png bytes");
    EXPECT_EQ(*store.Find(second), "gif bytes");
    // Both texts are nine characters long, so the total is 9 + 9 = 18, and releasing one of them
    // below leaves 9.
    EXPECT_EQ(store.bytes(), 18u);
    EXPECT_FALSE(PictureStore::IsKey("pomvex/icon.svg"));

    store.Release(first);
    EXPECT_EQ(store.Find(first), nullptr);
    EXPECT_EQ(store.bytes(), 9u);
    // A freed key is not given again, so nothing drawn from it earlier can come back.
    EXPECT_NE(store.Add("png bytes"), first);
}

// A repeated Add returns the existing key and counts one more use, so two Adds need two Releases.
// The first Release must leave the bytes findable, and the second removes them.
TEST_F(PictureStoreTest, TheSameBytesShareOneKeyUntilEveryUseIsGivenBack) {
    PictureStore store(log);
    const std::string key = store.Add("picture");
    EXPECT_EQ(store.Add("picture"), key);
    EXPECT_EQ(store.size(), 1u);
    store.Release(key);
    EXPECT_NE(store.Find(key), nullptr) << "one use is left";
    store.Release(key);
    EXPECT_EQ(store.Find(key), nullptr);
    EXPECT_EQ(store.size(), 0u);
}

TEST_F(PictureStoreTest, UnknownAndMalformedKeysFindNothing) {
    PictureStore store(log);
    const std::string key = store.Add("picture");
    // Near misses of a real key: the bare prefix, a non-numeric or negative tail, the real key
    // with a character appended, plain file names, and the real key without its prefix. None of
    // them may be taken for the picture that is stored.
    const std::vector<std::string> others{
        "",        "memory:", "memory:x",
        key + "0", key + "x", "memory:-1",
        "picture", "a/b.svg", key.substr(PictureStore::kKeyPrefix.size())};
    for (const std::string& art : others) {
        EXPECT_EQ(store.Find(art), nullptr) << art;
        // Release has to ignore a key it does not know. If it matched loosely, it would take the
        // single use of the stored picture, and the last check would fail.
        store.Release(art);
    }
    EXPECT_NE(store.Find(key), nullptr) << "releasing other keys leaves it";
}

TEST_F(PictureStoreTest, NothingToKeepGivesNoKey) {
    // The byte limit of 8 is inclusive: eight bytes fit exactly, while nine could not fit even in
    // an empty store. That Add is therefore refused before anything is dropped to make room.
    PictureStore store(log, {.pictures = 4, .bytes = 8});
    EXPECT_EQ(store.Add(""), "");
    EXPECT_TRUE(log.lines().empty());
    const std::string kept = store.Add("12345678");
    EXPECT_EQ(store.Add("123456789"), "");
    EXPECT_EQ(log.lines().size(), 1u) << "the refusal is logged";
    EXPECT_NE(store.Find(kept), nullptr) << "a refused picture drops nothing";
}

// Making room drops from the oldest end until both limits hold again, which can take more than one
// drop for a single Add.
TEST_F(PictureStoreTest, PastEitherLimitTheOldestAreDroppedWithALineEach) {
    struct Case {
        const char* name;
        PictureStore::Limits limits;
        std::vector<std::string> pictures;  // added in order
        int dropped;                        // the first ones
    };
    // In "count", "cc" pushes out "aa" and "dd" pushes out "bb". In "bytes", the first three add
    // up to 3 + 2 + 1 = 6 and fit; "dddd" makes 10, dropping "aaa" leaves 7, still over, and
    // dropping "bb" leaves 5. In "within", three pictures of two bytes reach both limits without
    // passing either.
    const std::vector<Case> cases{
        {"count", {.pictures = 2, .bytes = 100}, {"aa", "bb", "cc", "dd"}, 2},
        {"bytes", {.pictures = 10, .bytes = 6}, {"aaa", "bb", "c", "dddd"}, 2},
        {"within", {.pictures = 3, .bytes = 6}, {"aa", "bb", "cc"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A log for each case, because the line count checked below must not include drops from
        // earlier cases.
        platform::LogSink caseLog;
        caseLog.SetEchoToStderr(false);
        PictureStore store(caseLog, c.limits);
        std::vector<std::string> keys;
        for (const std::string& picture : c.pictures) {
            keys.push_back(store.Add(picture));
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Compares two truth values: a key must be gone exactly when its index is below the
            // number dropped. This catches a wrong victim as well as a wrong count.
            EXPECT_EQ(store.Find(keys[i]) == nullptr, static_cast<int>(i) < c.dropped) << i;
        }
        EXPECT_EQ(caseLog.lines().size(), static_cast<std::size_t>(c.dropped));
        EXPECT_LE(store.size(), c.limits.pictures);
        EXPECT_LE(store.bytes(), c.limits.bytes);
    }
}

TEST_F(PictureStoreTest, AddingAPictureAgainMakesItTheNewest) {
    PictureStore store(log, {.pictures = 2, .bytes = 100});
    const std::string first = store.Add("first");
    const std::string second = store.Add("second");
    // The repeated Add moves "first" behind "second" in age, so "third", which passes the limit of
    // two pictures, pushes out "second". By order of first arrival it would have been "first".
    EXPECT_EQ(store.Add("first"), first);
    store.Add("third");
    EXPECT_NE(store.Find(first), nullptr);
    EXPECT_EQ(store.Find(second), nullptr);
    EXPECT_EQ(Dropped(), 1);
}

// Stands in for the window host's decoder: counts its calls, fails where told to.
class CountingDecoder final : public platform::PictureDecoder {
public:
    std::shared_ptr<const platform::DecodedPicture> Decode(std::string_view bytes,
                                                           const platform::PictureHeader& header,
                                                           std::string& error) const override {
        ++calls;
        // The marker is searched for in the encoded bytes, so a fixture can have a valid header
        // and still fail here, by carrying "broken" in its data chunk.
        if (bytes.find("broken") != std::string_view::npos) {
            error = "the picture does not decode";
            return nullptr;
        }
        // Four bytes a pixel, so a 4 by 2 picture gets 32. The cast comes first so that the whole
        // product is computed as size_t rather than in a narrower type.
        const auto pixels = static_cast<std::size_t>(header.width) * header.height * 4;
        return std::make_shared<const platform::DecodedPicture>(platform::DecodedPicture{
            header.width, header.height, std::vector<std::uint8_t>(pixels, 0xFF)});
    }
    // Mutable because Decode is const in the interface, yet has to count its calls.
    mutable int calls = 0;
};

TEST_F(PictureStoreTest, PicturesOverTheSideLimitAreRefusedOnTheirHeaderAlone) {
    namespace fx = picture_fixtures;
    struct Case {
        const char* name;
        const char* setting;  // web.maxPictureSide, or nullptr for none
        std::string bytes;
        bool decodes;
    };
    // The limit applies to either side and is inclusive: 4096 passes by default and 4097 does not.
    // The GIF claims a screen of 8 but a frame of 40000, so checking the screen alone would let it
    // through. A setting of "-3" or "big" leaves the default in force, which the last two cases
    // show from both sides of it.
    const std::vector<Case> cases{
        {"at the default", nullptr, fx::Png(4096, 1), true},
        {"over the default", nullptr, fx::Png(4097, 1), false},
        {"bomb", nullptr, fx::Png(40000, 40000), false},
        {"tall svg", nullptr, fx::Svg(R"(width="1" height="40000")"), false},
        {"gif frame", nullptr, fx::Gif(8, 40000), false},
        {"at a set limit", "8", fx::Png(8, 8), true},
        {"over a set limit", "8", fx::Jpeg(9, 8), false},
        {"unusable setting", "-3", fx::Png(4096, 4096), true},
        {"setting not a number", "big", fx::Png(4097, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::AppSettings settings;
        if (c.setting != nullptr) {
            settings.Set(std::string(PictureStore::kMaxSideSetting), c.setting);
        }
        PictureStore store(log);
        // The limits have to be read before Decode is called, since the header is checked against
        // them there.
        store.ReadLimitsFrom(settings);
        CountingDecoder decoder;
        store.SetDecoder(&decoder);
        std::string error;
        const auto decoded = store.Decode(c.bytes, error);
        EXPECT_EQ(decoded != nullptr, c.decodes) << error;
        // A refused picture never reaches the decoder, so no pixel memory is asked for.
        EXPECT_EQ(decoder.calls, c.decodes ? 1 : 0);
        if (!c.decodes) {
            EXPECT_NE(error.find("pixels, over the limit of "), std::string::npos) << error;
        }
    }
}

TEST_F(PictureStoreTest, APictureIsDecodedOnceWhenItArrives) {
    namespace fx = picture_fixtures;
    PictureStore store(log);
    CountingDecoder decoder;
    store.SetDecoder(&decoder);
    const std::string png = fx::Png(4, 2);
    std::string error;
    const auto decoded = store.Decode(png, error);
    ASSERT_NE(decoded, nullptr) << error;
    // Passing the pixels already decoded lets Add keep that very object, which the pointer
    // comparison below confirms, instead of decoding the bytes again.
    const std::string key = store.Add(png, decoded);
    EXPECT_EQ(store.Decoded(key), decoded.get()) << "the arrival's pixels are kept";
    EXPECT_EQ(store.Add(png), key);
    const std::string other = store.Add(fx::Png(2, 2));
    ASSERT_NE(store.Decoded(other), nullptr);
    EXPECT_EQ(store.Decoded(other)->rgba.size(), 2u * 2u * 4u);
    // The first call came from Decode and the second from adding the 2 by 2 picture without
    // pixels. Adding the first picture again found its key and decoded nothing.
    EXPECT_EQ(decoder.calls, 2) << "one decode for each picture, none for a repeat";
    EXPECT_TRUE(store.Problem(key).empty());
}

TEST_F(PictureStoreTest, BytesThatDoNotDecodeKeepAKeyThatShowsNothing) {
    namespace fx = picture_fixtures;
    PictureStore store(log);
    CountingDecoder decoder;
    store.SetDecoder(&decoder);
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;
    };
    // The cases fail at successive stages: unknown format, a PNG signature with no header after
    // it, a readable header claiming too large a size, and a sound header whose data the decoder
    // rejects. The last alone gets as far as the decoder.
    const std::vector<Case> cases{
        {"not a picture", "<html>no</html>", "not a PNG, JPEG, GIF or SVG"},
        {"fake png", fx::kPngSignature + "garbage", "PNG picture has no header"},
        {"bomb", fx::Png(40000, 40000), "over the limit"},
        {"decoder refuses",
         fx::PngHeader(4, 4) + fx::PngChunk("IDAT", "broken") + fx::PngChunk("IEND", ""),
         "does not decode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key = store.Add(c.bytes);
        // A failed decode is not a failed Add: the bytes stay findable under their key, and
        // Problem holds the reason Decoded returns null.
        ASSERT_NE(store.Find(key), nullptr);
        EXPECT_EQ(store.Decoded(key), nullptr);
        EXPECT_NE(store.Problem(key).find(c.problem), std::string_view::npos) << store.Problem(key);
    }
}

TEST_F(PictureStoreTest, ADecoderSetLaterDecodesThePicturesOnlyCheckedSoFar) {
    namespace fx = picture_fixtures;
    PictureStore store(log);
    const std::string checked = store.Add(fx::Png(3, 3));
    const std::string refused = store.Add(fx::kPngSignature + "garbage");
    ASSERT_NE(store.Decoded(checked), nullptr) << "the header check passes it";
    EXPECT_TRUE(store.Decoded(checked)->rgba.empty()) << "but no pixels without a decoder";
    CountingDecoder decoder;
    // Setting the decoder goes through the pictures already stored and decodes those that passed
    // the header check, before it returns. The 3 by 3 picture then has 3 * 3 * 4 = 36 bytes.
    store.SetDecoder(&decoder);
    EXPECT_EQ(decoder.calls, 1) << "a refused picture stays refused";
    ASSERT_NE(store.Decoded(checked), nullptr);
    EXPECT_EQ(store.Decoded(checked)->rgba.size(), 3u * 3u * 4u);
    EXPECT_EQ(store.Decoded(refused), nullptr);
}

}  // namespace

namespace {

using platform::PictureJob;

// An SVG declaring `side` a side, with `body` inside it.
std::string SvgOf(int side, const std::string& body) {
    const std::string size = std::to_string(side);
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + size + R"(" height=")" + size +
           R"(">)" + body + "</svg>";
}

std::string Repeated(const std::string& text, std::size_t count) {
    std::string all;
    for (std::size_t i = 0; i < count; ++i) {
        all += text;
    }
    return all;
}

// Vector pictures are refused on their text, before any rasterising: the rasteriser's time
// grows with the body, the elements, the nesting and the declared size.
TEST_F(PictureStoreTest, VectorPicturesOverTheBudgetAreRefusedBeforeRasterising) {
    using platform::SvgBudget;
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;  // empty: within the budget
    };
    // This text is 29 characters long, so 120000 copies come to about 3.5 million bytes. That case
    // also has far too many elements, but the expected message is about bytes, so the length is
    // checked before the elements are counted.
    const std::string circle = R"(<circle cx="5" cy="5" r="4"/>)";
    // The root svg element counts too: kMaxElements - 1 circles plus the root just fit, and one
    // more circle is over. The 200 rectangles are few and short, but each covers 1024 * 1024
    // pixels, about 210 million in all, so they are refused on estimated work. The path is a
    // single element holding 2 + 20000 * 4 = 80002 numbers, so counting elements would not stop
    // it.
    const std::vector<Case> cases{
        {"small", SvgOf(100, Repeated(circle, 10)), ""},
        {"many elements at a small size", SvgOf(16, Repeated(circle, SvgBudget::kMaxElements - 1)),
         ""},
        {"circle bomb", SvgOf(100, Repeated(circle, 120000)), "bytes, over the limit"},
        {"too many elements", SvgOf(16, Repeated(circle, SvgBudget::kMaxElements)),
         "more than 4000 elements"},
        {"elements in comments and CDATA do not count",
         SvgOf(16,
               "<!--" + Repeated(circle, 5000) + "--><![CDATA[" + Repeated(circle, 5000) + "]]>"),
         ""},
        {"a quoted bracket does not end a tag",
         SvgOf(16, R"(<text title="a > b">x</text>)" + Repeated("<g>", 60) + Repeated("</g>", 60)),
         ""},
        {"too deep", SvgOf(16, Repeated("<g>", 65) + Repeated("</g>", 65)), "nests deeper than 64"},
        {"declared too large", SvgOf(SvgBudget::kMaxSide + 1, circle), "declares 1025x1025"},
        {"full-canvas shapes over a large canvas",
         SvgOf(1024, Repeated(R"(<rect width="1024" height="1024"/>)", 200)),
         "would take too long"},
        {"a long path over a large canvas",
         SvgOf(1024, "<path d=\"M0 0" + Repeated(" L1000 1000 L0 1", 20000) + "\"/>"),
         "numbers over 1024 rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureStore store(log);
        CountingDecoder decoder;
        store.SetDecoder(&decoder);
        std::string error;
        const bool decodes = store.Decode(c.bytes, error) != nullptr;
        // An empty problem text means the picture is within the budget, so decoding must succeed
        // exactly when the text is empty.
        EXPECT_EQ(decodes, *c.problem == '\0') << error;
        EXPECT_EQ(decoder.calls, decodes ? 1 : 0) << "a refused picture is never rasterised";
        if (!decodes) {
            EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        }
    }
}

// Holds every decode until it is let go.
class HeldDecoder final : public platform::PictureDecoder {
public:
    std::shared_ptr<const platform::DecodedPicture> Decode(std::string_view,
                                                           const platform::PictureHeader& header,
                                                           std::string&) const override {
        std::unique_lock lock(mutex_);
        // The predicate is tested before waiting, so a decode that starts after Release passes
        // straight through, and a spurious wake-up goes back to waiting.
        released_.wait(lock, [this] { return released; });
        return std::make_shared<const platform::DecodedPicture>(
            platform::DecodedPicture{header.width, header.height, {}});
    }
    void Release() {
        {
            // The flag changes under the mutex so that a decode between testing it and going to
            // sleep cannot miss the change. The inner block ends before the notification, so woken
            // threads need not wait for this lock.
            const std::lock_guard lock(mutex_);
            released = true;
        }
        released_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable released_;
    // Guarded by mutex_ and never set back to false, so one Release opens the decoder for good and
    // a second does no harm.
    bool released = false;
};

// A decode away from the frames: its result once it ends, or, past the time limit, nothing but
// the reason, while the frames go on.
TEST_F(PictureStoreTest, ABackgroundDecodeEndsInTimeOrIsGivenUp) {
    namespace fx = picture_fixtures;
    PictureStore::Limits limits;
    limits.decodeTime = std::chrono::milliseconds(100);
    HeldDecoder decoder;  // outlives the store, which joins its decodes
    PictureStore store(log, limits);
    store.SetDecoder(&decoder);
    // Lets the decodes go before the store joins them, however the test ends.
    const struct ReleaseAtEnd {
        HeldDecoder& decoder;
        // Locals are destroyed in reverse order, so this runs before the store's destructor.
        // Without it, a failed assertion would leave the store joining a decode that nobody lets
        // go.
        ~ReleaseAtEnd() { decoder.Release(); }
    } releaseAtEnd{decoder};

    const std::shared_ptr<PictureJob> late = store.DecodeInBackground(fx::Png(4, 4));
    EXPECT_FALSE(late->finished());
    // The decoder is still held, so this loop can end only through the 100 millisecond limit. A
    // job is done once its outcome is settled, even while its decode is still running; finished
    // turns true when that decode has really ended.
    while (!late->done()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::string error;
    EXPECT_EQ(late->Take(error), nullptr);
    EXPECT_NE(error.find("too long"), std::string::npos) << error;

    // A side of 2000 is over the vector limit of 1024, so the job comes back already done. The
    // decoder is still held at this point, which shows the answer did not come from it.
    const std::shared_ptr<PictureJob> refused = store.DecodeInBackground(SvgOf(2000, ""));
    EXPECT_TRUE(refused->done()) << "refused here, at once";
    EXPECT_EQ(refused->Take(error), nullptr);
    EXPECT_NE(error.find("over the limit"), std::string::npos) << error;

    decoder.Release();
    const std::shared_ptr<PictureJob> ended = store.DecodeInBackground(fx::Png(3, 2));
    while (!ended->done()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto decoded = ended->Take(error);
    ASSERT_NE(decoded, nullptr) << error;
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    // The store waits for the given-up decode before its decoder goes away.
    store.SetDecoder(nullptr);
    EXPECT_TRUE(late->finished());
}

}  // namespace
