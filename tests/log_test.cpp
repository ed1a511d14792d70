// The log file: appended to across runs, moved aside once it has grown past its limit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/log.h"

namespace {

namespace fs = std::filesystem;
using platform::LogSink;

// Checks LogSink against real files in a temporary directory made for each test and removed
// afterwards. WriteRun stands for one run of the program: it opens the log, writes a line and
// destroys the sink, so consecutive calls show what one run leaves to the next. Other tests hold a
// sink open themselves to look at its memory or its echo.
class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "greyhide-log-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the directory's real name is read back from
        // pattern.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path file() const { return dir_ / "log.txt"; }
    fs::path oldFile() const { return dir_ / "log.old.txt"; }

    void WriteRun(const std::string& line) const {
        LogSink log;
        log.SetEchoToStderr(false);
        // A failed assertion here leaves only WriteRun; the calling test carries on.
        ASSERT_TRUE(log.OpenFile(file()));
        log.Write(line);
    }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

TEST_F(LogFileTest, RunsAppendUntilTheLimit) {
    WriteRun("first run");
    WriteRun("second run");
    EXPECT_EQ(Read(file()), "first run\nsecond run\n");
    EXPECT_FALSE(fs::exists(oldFile()));
}

TEST_F(LogFileTest, AFileOverTheLimitReplacesThePreviousRunsFile) {
    // The temporary stream closes at the end of the statement, so its bytes are on disk before the
    // sink opens.
    std::ofstream(oldFile()) << "runs before last\n";
    const std::string big(LogSink::kMaxFileBytes + 1, 'x');
    std::ofstream(file(), std::ios::binary) << big;

    WriteRun("new run");

    EXPECT_EQ(Read(file()), "new run\n");
    EXPECT_EQ(Read(oldFile()), big);
}

TEST_F(LogFileTest, AFileAtTheLimitIsKept) {
    const std::string full(LogSink::kMaxFileBytes, 'x');
    std::ofstream(file(), std::ios::binary) << full;

    WriteRun("y");

    // The added two bytes take the file past the limit, yet nothing is moved: the size counts when
    // the file is opened, not at each write.
    EXPECT_EQ(Read(file()), full + "y\n");
    EXPECT_FALSE(fs::exists(oldFile()));
}

TEST_F(LogFileTest, MemoryKeepsTheRecentLinesAndTheFileKeepsThemAll) {
    LogSink log;
    log.SetEchoToStderr(false);
    ASSERT_TRUE(log.OpenFile(file()));
    const std::size_t written = LogSink::kMaxMemoryLines + 3;
    for (std::size_t i = 0; i < written; ++i) {
        log.Write("line " + std::to_string(i));
    }
    ASSERT_EQ(log.lines().size(), LogSink::kMaxMemoryLines);
    EXPECT_EQ(log.lines().front(), "line 3");
    EXPECT_EQ(log.lines().back(), "line " + std::to_string(written - 1));
    // Read while the sink is still open, so written lines must already have reached the file.
    const std::string text = Read(file());
    EXPECT_EQ(text.rfind("line 0\n", 0), 0u);
    EXPECT_NE(text.find("line " + std::to_string(written - 1) + "\n"), std::string::npos);
}

// Where a line goes: always the file and the lines kept for tests; stderr only when echoed
// (the game's --verbose).
TEST_F(LogFileTest, StderrHearsTheLogOnlyWhenEchoed) {
    for (const bool echo : {false, true}) {
        LogSink log;
        log.SetEchoToStderr(echo);
        ASSERT_TRUE(log.OpenFile(file()));
        ::testing::internal::CaptureStderr();
        log.Write("a line");
        const std::string terminal = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(terminal, echo ? "a line\n" : "") << "echo " << echo;
        EXPECT_EQ(log.lines().back(), "a line");
    }
    // Both passes open the same file, hence two lines.
    EXPECT_EQ(Read(file()), "a line\na line\n");
}

TEST(LogOldFileTest, NamedBesideTheLog) {
    // The "old" goes before the extension, or at the end when there is none.
    EXPECT_EQ(LogSink::OldFilePath("/data/log.txt"), fs::path("/data/log.old.txt"));
    EXPECT_EQ(LogSink::OldFilePath("/data/log"), fs::path("/data/log.old"));
}

}  // namespace
