// The store of run-time pictures: keys, shared uses, bounds and the keys it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/picture_store.h"

namespace {

using platform::PictureStore;

class PictureStoreTest : public ::testing::Test {
protected:
    PictureStoreTest() { log.SetEchoToStderr(false); }

    int Dropped() const {
        int dropped = 0;
        for (const std::string& line : log.lines()) {
            dropped += line.starts_with("Picture store full: dropped ") ? 1 : 0;
        }
        return dropped;
    }

    platform::LogSink log;
};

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
    EXPECT_EQ(store.bytes(), 18u);
    EXPECT_FALSE(PictureStore::IsKey("pomvex/icon.svg"));

    store.Release(first);
    EXPECT_EQ(store.Find(first), nullptr);
    EXPECT_EQ(store.bytes(), 9u);
    // A freed key is not given again, so nothing drawn from it earlier can come back.
    EXPECT_NE(store.Add("png bytes"), first);
}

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
    const std::vector<std::string> others{
        "",        "memory:", "memory:x",
        key + "0", key + "x", "memory:-1",
        "picture", "a/b.svg", key.substr(PictureStore::kKeyPrefix.size())};
    for (const std::string& art : others) {
        EXPECT_EQ(store.Find(art), nullptr) << art;
        store.Release(art);
    }
    EXPECT_NE(store.Find(key), nullptr) << "releasing other keys leaves it";
}

TEST_F(PictureStoreTest, NothingToKeepGivesNoKey) {
    PictureStore store(log, {.pictures = 4, .bytes = 8});
    EXPECT_EQ(store.Add(""), "");
    EXPECT_TRUE(log.lines().empty());
    const std::string kept = store.Add("12345678");
    EXPECT_EQ(store.Add("123456789"), "");
    EXPECT_EQ(log.lines().size(), 1u) << "the refusal is logged";
    EXPECT_NE(store.Find(kept), nullptr) << "a refused picture drops nothing";
}

TEST_F(PictureStoreTest, PastEitherLimitTheOldestAreDroppedWithALineEach) {
    struct Case {
        const char* name;
        PictureStore::Limits limits;
        std::vector<std::string> pictures;  // added in order
        int dropped;                        // the first ones
    };
    const std::vector<Case> cases{
        {"count", {.pictures = 2, .bytes = 100}, {"aa", "bb", "cc", "dd"}, 2},
        {"bytes", {.pictures = 10, .bytes = 6}, {"aaa", "bb", "c", "dddd"}, 2},
        {"within", {.pictures = 3, .bytes = 6}, {"aa", "bb", "cc"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::LogSink caseLog;
        caseLog.SetEchoToStderr(false);
        PictureStore store(caseLog, c.limits);
        std::vector<std::string> keys;
        for (const std::string& picture : c.pictures) {
            keys.push_back(store.Add(picture));
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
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
    EXPECT_EQ(store.Add("first"), first);
    store.Add("third");
    EXPECT_NE(store.Find(first), nullptr);
    EXPECT_EQ(store.Find(second), nullptr);
    EXPECT_EQ(Dropped(), 1);
}

}  // namespace
