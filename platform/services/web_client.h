#pragma once
// The engine's web module: runs every WebRequest on one libcurl multi handle, advanced once per
// frame without waiting, and cancels what is still running when the engine goes.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/services/web_request.h"

namespace platform {

class WebClient : public EngineModule {
public:
    explicit WebClient(Engine& engine);
    ~WebClient() override;
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Starts a GET at once or, before the transfer library is open, as soon as it is (a frame
    // or two later). The client keeps the request until it ends, so a caller may drop
    // its handle early (a click report still reaches the server).
    std::shared_ptr<WebRequest> Get(std::string url);

    // Moves every running transfer forward without blocking; the frame calls it after the
    // late steps. Does nothing when no request is running.
    void Poll();

    // Lets up to `milliseconds` of wall time pass for the running transfers. A host whose frames
    // run faster than real time (the headless one) calls it, so that answers arrive within the
    // simulated time they would take in a window. Returns at once when nothing is running.
    void WaitForActivity(int milliseconds);

    std::size_t inFlightCount() const { return waiting_.size() + inFlight_.size(); }

private:
    // Why `url` cannot be requested now (not an http or https address, no network), or null.
    const char* Refusal(std::string_view url) const;
    WebRequest::Limits CurrentLimits() const;
    // Opens the transfer library on a thread of its own, or at once where threads cannot start.
    void OpenLibrary();
    void Start(const std::shared_ptr<WebRequest>& request);
    // Opens the library when the first waiting request is a frame old, and starts what waited
    // once it is open; with `wait`, opens it now and waits for it.
    void StartWaiting(bool wait);
    void FinishCompletedTransfers();

    Engine& engine_;
    void* multi_ = nullptr;  // the CURLM handle
    std::thread opener_;     // opens libcurl once a request waits for it (desktop)
    std::atomic<bool> opened_{false};
    int firstWaitingFrame_ = 0;
    std::vector<std::shared_ptr<WebRequest>> inFlight_;
    std::vector<std::shared_ptr<WebRequest>> waiting_;  // asked for while the library opened
};

}  // namespace platform
