/*
 * Runs one local Python HTTP server for a whole suite and tests its answers through the engine's
 * own web requests. SetUpTestSuite makes a temporary directory, spawns the server with its stdin
 * and stdout piped and takes the port from its first output line. A failure there leaves port_ at
 * 0 and the reason in startError_, which SetUp turns into a failed assertion. Each test starts
 * with an emptied request record and a new engine, and Fetch steps that engine's frames until the
 * request is done. The process, its stdin and the directory are static and last until
 * TearDownTestSuite.
 */
#include "tests/pomvex_server_test.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/services/json_reader.h"
#include "tests/test_engine.h"

extern char** environ;

// Negative means no server process; StopServer signals and reaps only a positive id.
pid_t PomvexServerTest::serverPid_ = -1;
// Write end of the server's stdin, held open for as long as the server should run.
int PomvexServerTest::serverStdin_ = -1;
int PomvexServerTest::port_ = 0;
std::string PomvexServerTest::startError_;
std::filesystem::path PomvexServerTest::workDir_;

namespace {

namespace fs = std::filesystem;

constexpr int kStartTimeoutMilliseconds = 10'000;
constexpr double kFrameSeconds = 1.0 / 60.0;

fs::path RecordFile(const fs::path& dir) {
    return dir / "requests.txt";
}

// Reads the server's first line ("listening on PORT"), waiting at most the start timeout.
std::string ReadFirstLine(int fd) {
    std::string line;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMilliseconds);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd waiting{fd, POLLIN, 0};
        // Waiting in slices of 100 ms returns to the deadline check even when the server prints
        // nothing. A timeout (0) and an interrupted poll (-1) both just try again.
        if (poll(&waiting, 1, 100) <= 0) {
            continue;
        }
        char buffer[256];
        const ssize_t count = read(fd, buffer, sizeof buffer);
        // End of file ends the wait early, for instance when the server exits before printing a
        // line.
        if (count <= 0) {
            break;
        }
        line.append(buffer, static_cast<std::size_t>(count));
    }
    // Without a newline, find gives npos and substr returns all the text received, so a partial
    // line still reaches the error message.
    return line.substr(0, line.find('\n'));
}

}  // namespace

void PomvexServerTest::SetUpTestSuite() {
    // mkdtemp replaces the XXXXXX in place, so this must be a writable string; afterwards it holds
    // the real directory name.
    std::string pattern = (fs::temp_directory_path() / "greyhide-pomvex-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        startError_ = "cannot make a temporary directory";
        return;
    }
    workDir_ = pattern;
    int toServer[2];
    int fromServer[2];
    // O_CLOEXEC keeps the parent's pipe ends out of the server. If the server inherited the write
    // end of its own stdin, closing serverStdin_ would not give it end of file. The dup2 actions
    // below clear the flag on its two standard streams.
    if (pipe2(toServer, O_CLOEXEC) != 0 || pipe2(fromServer, O_CLOEXEC) != 0) {
        startError_ = "cannot make pipes";
        return;
    }
    const std::string script = std::string(GREYHIDE_TESTS_DIR) + "/../tools/pomvex_test_server.py";
    const std::string record = RecordFile(workDir_).string();
    // Port 0 asks the system for a free port, so the real one has to be read back. The array only
    // borrows the strings above, which must live until the spawn call returns.
    const char* argv[] = {"python3",  script.c_str(), "--port", "0",
                          "--record", record.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toServer[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromServer[1], STDOUT_FILENO);
    const int spawned = posix_spawnp(&serverPid_, "python3", &actions, nullptr,
                                     const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The server has its own copies now. An open fromServer[1] here would keep ReadFirstLine from
    // seeing end of file if the server dies.
    close(toServer[0]);
    close(fromServer[1]);
    // Stored before the spawn result is checked, so StopServer closes it even when nothing
    // started.
    serverStdin_ = toServer[1];
    if (spawned != 0) {
        // posix_spawnp leaves the pid unspecified on failure, and StopServer must not signal a
        // stray value.
        serverPid_ = -1;
        close(fromServer[0]);
        startError_ = "cannot start python3";
        return;
    }
    const std::string line = ReadFirstLine(fromServer[0]);
    close(fromServer[0]);
    constexpr std::string_view kPrefix = "listening on ";
    if (line.rfind(kPrefix, 0) == 0) {
        // "listening on 40123" gives 40123; text that is no number gives 0 and lands in the same
        // failure branch as a wrong prefix.
        port_ = std::atoi(line.c_str() + kPrefix.size());
    }
    if (port_ <= 0) {
        startError_ = "the test server said \"" + line + "\"";
        StopServer();
    }
}

// Also runs after a failed setup, so each step copes with state that was never set. The server
// stops before its directory is removed, since it records requests there.
void PomvexServerTest::TearDownTestSuite() {
    StopServer();
    if (!workDir_.empty()) {
        fs::remove_all(workDir_);
        workDir_.clear();
    }
    port_ = 0;
    startError_.clear();
}

void PomvexServerTest::StopServer() {
    if (serverStdin_ >= 0) {
        close(serverStdin_);  // end of stdin stops it as well
        serverStdin_ = -1;
    }
    if (serverPid_ <= 0) {
        return;
    }
    kill(serverPid_, SIGTERM);
    // Up to 500 polls of 10 ms give the server about five seconds to end. waitpid returns 0 while
    // it runs and its pid once reaped, which ends the loop.
    for (int i = 0; i < 500 && waitpid(serverPid_, nullptr, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // After a successful reap this returns -1, as no such child is left, so SIGKILL goes only to a
    // server that is still running.
    if (waitpid(serverPid_, nullptr, WNOHANG) == 0) {
        kill(serverPid_, SIGKILL);
        waitpid(serverPid_, nullptr, 0);
    }
    serverPid_ = -1;
}

void PomvexServerTest::SetUp() {
    ASSERT_GT(port_, 0) << startError_;
    // The server outlives the single test, so emptying its file is what separates one test's
    // requests from the next.
    std::ofstream(RecordFile(workDir_), std::ios::trunc).flush();
    engine_ = std::make_unique<platform::Engine>(QuietOptions());
}

void PomvexServerTest::TearDown() {
    engine_.reset();
}

std::string PomvexServerTest::BaseUrl() {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> PomvexServerTest::RecordedRequests() {
    std::vector<std::string> lines;
    std::ifstream in(RecordFile(workDir_));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool PomvexServerTest::RunFramesUntil(const std::function<bool()>& done, int maxFrames) {
    // The condition is checked before each frame, so one that already holds runs no frame at all.
    for (int i = 0; i < maxFrames && !done(); ++i) {
        engine_->Frame(kFrameSeconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

void PomvexServerTest::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        engine_->Frame(kFrameSeconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::shared_ptr<platform::WebRequest> PomvexServerTest::Fetch(const std::string& url) {
    auto request = platform::WebRequest::Get(url);
    // An expectation rather than an assertion, because ASSERT needs a function returning void; the
    // caller still gets the request to examine.
    EXPECT_TRUE(RunFramesUntil([&] { return request->isDone(); })) << url;
    return request;
}

// The test server itself, seen through the game's own request layer.
namespace {

using platform::JsonReader;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST_F(PomvexServerTest, StartScreenAnswerDependsOnLanguageAndPointsAtAPicture) {
    const auto english = Fetch(Url("/api/startscreen/GH1/eng/"));
    const auto russian = Fetch(Url("/api/startscreen/GH1/rus/"));
    ASSERT_EQ(english->error(), "");
    ASSERT_EQ(russian->error(), "");
    EXPECT_EQ(JsonReader::ReadString(english->text(), "caption"), "Play Brightfall");
    EXPECT_EQ(JsonReader::ReadString(russian->text(), "caption"), "Играй в Brightfall");
    EXPECT_THAT(JsonReader::ReadString(english->text(), "url").value_or(""), HasSubstr("GH1"));

    const auto image = JsonReader::ReadString(english->text(), "image");
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->rfind(BaseUrl() + "/", 0), 0u) << *image;
    const auto picture = Fetch(*image);
    EXPECT_EQ(picture->error(), "");
    EXPECT_TRUE(picture->LooksLikeImage());
}

TEST_F(PomvexServerTest, AccountAndClickReportsAreRecordedWithTheirExactPaths) {
    const auto account = Fetch(Url("/api/accounturl/GH1"));
    const auto gameClick = Fetch(Url("/api/games/AB/click/"));
    const auto iconClick = Fetch(Url("/api/startscreen/CD/click/"));
    EXPECT_THAT(JsonReader::ReadString(account->text(), "url").value_or(""), HasSubstr("GH1"));
    EXPECT_EQ(gameClick->text(), "ok");
    EXPECT_EQ(iconClick->text(), "ok");
    // Order and count matter here as well. Each Fetch waits for its answer before the next begins,
    // which fixes the order.
    EXPECT_THAT(RecordedRequests(),
                ElementsAre("GET /api/accounturl/GH1", "GET /api/games/AB/click/",
                            "GET /api/startscreen/CD/click/"));
}

TEST_F(PomvexServerTest, FaultPrefixesSpoilTheAnswers) {
    const auto notJson = Fetch(Url("/fault/notjson/api/startscreen/K/eng/"));
    // The spoiled body arrives as a successful response, so only parsing it shows the fault.
    EXPECT_EQ(notJson->error(), "");
    EXPECT_FALSE(JsonReader::Parse(notJson->text()).has_value());

    const auto noFields = Fetch(Url("/fault/nofields/api/startscreen/K/eng/"));
    EXPECT_TRUE(JsonReader::Parse(noFields->text()).has_value());
    for (const char* field : {"caption", "url", "image"}) {
        EXPECT_FALSE(JsonReader::ReadString(noFields->text(), field).has_value()) << field;
    }

    const auto notImage = Fetch(Url("/fault/notimage/api/startscreen/K/eng/"));
    const auto image = JsonReader::ReadString(notImage->text(), "image");
    ASSERT_TRUE(image.has_value());
    const auto picture = Fetch(*image);
    EXPECT_EQ(picture->error(), "");
    EXPECT_FALSE(picture->LooksLikeImage());

    EXPECT_EQ(Fetch(Url("/fault/nosuchmode/api/accounturl/K"))->responseCode(), 404);
}

TEST_F(PomvexServerTest, ControlEndpointSetsTheModeOfLaterRequests) {
    EXPECT_EQ(Fetch(Url("/control/mode/500"))->error(), "");
    EXPECT_EQ(Fetch(Url("/api/accounturl/K"))->responseCode(), 500);
    // The mode is kept by the server, which the suite shares, so it goes back to normal before the
    // test ends.
    EXPECT_EQ(Fetch(Url("/control/mode/normal"))->error(), "");
    EXPECT_EQ(Fetch(Url("/api/accounturl/K"))->responseCode(), 200);
    EXPECT_EQ(Fetch(Url("/control/mode/nosuchmode"))->responseCode(), 404);
}

}  // namespace
