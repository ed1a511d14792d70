#include "platform/services/json_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "tests/test_engine.h"

namespace {

using platform::JsonReader;

std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

std::string NestedObject(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "{\"a\":";
    }
    return text + "1" + std::string(depth, '}');
}

// An object of `count` values: "url" and as many more fields as needed.
std::string WideObject(std::size_t count) {
    std::string text = "{\"url\":\"https://example.org/\"";
    for (std::size_t i = 1; i < count; ++i) {
        text += ",\"f" + std::to_string(i) + "\":0";
    }
    return text + "}";
}

std::string WideArray(std::size_t count) {
    std::string text = "[0";
    for (std::size_t i = 1; i < count; ++i) {
        text += ",0";
    }
    return text + "]";
}

// Answers over the budget are refused before they are parsed, with one log line each; those
// within it, however odd, are read.
TEST(JsonReaderTest, AnswersBeyondTheBudgetAreRefusedWithOneLogLine) {
    struct Case {
        const char* name;
        std::string json;
        bool read;
    };
    const Case cases[] = {
        {"DeepestAllowed", "{\"url\":\"u\",\"x\":" + Nested(JsonReader::kMaxDepth - 1) + "}", true},
        {"OneLevelTooDeep", "{\"url\":\"u\",\"x\":" + Nested(JsonReader::kMaxDepth) + "}", false},
        {"NestedObjects", NestedObject(JsonReader::kMaxDepth + 1), false},
        {"BracketsInsideStringsDoNotCount",
         "{\"url\":\"u\",\"x\":\"" + std::string(100000, '[') + "\\\"" + std::string(10, '{') +
             "\"}",
         true},
        {"MostValuesAllowed", WideObject(JsonReader::kMaxValues), true},
        {"TooManyValues", WideObject(JsonReader::kMaxValues + 1), false},
        {"CommasInsideStringsDoNotCount",
         "{\"url\":\"u\",\"x\":\"" + std::string(100000, ',') + "\"}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Engine engine{QuietOptions()};
        const auto reader = JsonReader::Parse(c.json);
        EXPECT_EQ(reader.has_value(), c.read);
        if (c.read) {
            ASSERT_TRUE(reader);
            EXPECT_TRUE(reader->ReadString("url").has_value());
            EXPECT_TRUE(engine.log().lines().empty());
        } else {
            ASSERT_EQ(engine.log().lines().size(), 1u);
            EXPECT_NE(engine.log().lines()[0].find("refused"), std::string::npos)
                << engine.log().lines()[0];
        }
    }
}

// The bombs a hostile server sends, just under the body limit (a frame of most of a second and
// hundreds of megabytes, parsed): refused by the scan.
TEST(JsonReaderTest, BombsUnderTheBodyLimitAreRefusedWithoutParsing) {
    const std::string bombs[] = {Nested(1'900'000), NestedObject(600'000), WideArray(1'900'000)};
    for (const std::string& bomb : bombs) {
        platform::Engine engine{QuietOptions()};
        EXPECT_FALSE(JsonReader::Parse(bomb).has_value());
        EXPECT_FALSE(JsonReader::ReadString(bomb, "url").has_value());
        EXPECT_EQ(engine.log().lines().size(), 2u) << "one line for each answer";
    }
}

}  // namespace
