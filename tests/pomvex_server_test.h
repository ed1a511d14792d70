#pragma once
// A test fixture with the local Pomvex test server (tools/pomvex_test_server.py) running on
// 127.0.0.1 for the whole suite, a fresh engine per test and bounded frame loops.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/services/web_request.h"

class PomvexServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // "http://127.0.0.1:PORT".
    static std::string BaseUrl();
    static std::string Url(std::string_view path) { return BaseUrl() + std::string(path); }
    // Every request the server received since this test began, as "METHOD PATH".
    static std::vector<std::string> RecordedRequests();

    platform::Engine& engine() { return *engine_; }
    // Ends the engine early, as the app does when it quits.
    void ShutDownEngine() { engine_.reset(); }

    // Runs frames (about a millisecond apart) until `done` holds; false when it never did
    // within the bound.
    bool RunFramesUntil(const std::function<bool()>& done, int maxFrames = 10'000);
    void RunFrames(int count);
    // Requests `url` and runs frames until it is done.
    std::shared_ptr<platform::WebRequest> Fetch(const std::string& url);

private:
    static void StopServer();

    static pid_t serverPid_;
    static int serverStdin_;
    static int port_;
    static std::string startError_;
    static std::filesystem::path workDir_;

    std::unique_ptr<platform::Engine> engine_;
};
