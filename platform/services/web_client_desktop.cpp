#include "platform/services/web_client.h"

#include <system_error>
#include <vector>

#include "platform/services/curl_library.h"

namespace platform {

namespace {

CURLM* Multi(void* handle) {
    return static_cast<CURLM*>(handle);
}

}  // namespace

// libcurl is not linked, so the process starts without its libraries. It is opened on a thread
// of its own from the frame after the first request, whose frame (often the one that makes the
// first picture) it would otherwise hold up; the requests wait for it. Where no thread can
// start, it is opened then in place.
WebClient::WebClient(Engine& engine) : engine_(engine) {
    engine.AddPhaseHook(FramePhase::AfterLateUpdate, [this] { Poll(); });
}

void WebClient::OpenLibrary() {
    try {
        opener_ = std::thread([this] {
            CurlLibrary::Instance();
            opened_.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        opened_ = true;
    }
}

WebClient::~WebClient() {
    if (opener_.joinable()) {
        opener_.join();
    }
    for (const auto& request : waiting_) {
        request->Fail("Request cancelled");
    }
    waiting_.clear();
    if (multi_ == nullptr) {
        return;
    }
    const CurlLibrary& curl = CurlLibrary::Instance();
    for (const auto& request : inFlight_) {
        curl.multiRemoveHandle(Multi(multi_), request->handle());
        request->Fail("Request cancelled");
    }
    inFlight_.clear();
    curl.multiCleanup(Multi(multi_));
}

std::shared_ptr<WebRequest> WebClient::Get(std::string url) {
    auto request = std::make_shared<WebRequest>(WebRequest::Token{}, std::move(url));
    if (const char* refusal = Refusal(request->url())) {
        request->Fail(refusal);
        return request;
    }
    if (!opened_.load(std::memory_order_acquire)) {
        if (waiting_.empty()) {
            firstWaitingFrame_ = engine_.clock().frameCount();
        }
        waiting_.push_back(request);
        return request;
    }
    Start(request);
    return request;
}

void WebClient::Start(const std::shared_ptr<WebRequest>& request) {
    const CurlLibrary& curl = CurlLibrary::Instance();
    if (!curl.isReady()) {
        request->Fail(curl.failure());
        return;
    }
    if (multi_ == nullptr) {
        multi_ = curl.multiInit();
    }
    if (multi_ == nullptr) {
        request->Fail("Web transfers are not available");
        return;
    }
    if (!request->Open(CurrentLimits())) {
        return;
    }
    if (curl.multiAddHandle(Multi(multi_), request->handle()) != CURLM_OK) {
        request->Fail("Could not start the web transfer");
        return;
    }
    inFlight_.push_back(request);
    // Sends it now rather than at the end of the frame.
    int running = 0;
    curl.multiPerform(Multi(multi_), &running);
}

void WebClient::StartWaiting(bool wait) {
    if (waiting_.empty()) {
        return;
    }
    const bool due = wait || engine_.clock().frameCount() > firstWaitingFrame_;
    if (due && !opener_.joinable() && !opened_.load(std::memory_order_acquire)) {
        OpenLibrary();
    }
    if (!wait && !opened_.load(std::memory_order_acquire)) {
        return;
    }
    if (opener_.joinable()) {
        opener_.join();
    }
    // Starting may finish a request at once, whose owner may then ask for another.
    std::vector<std::shared_ptr<WebRequest>> waiting;
    waiting.swap(waiting_);
    for (const auto& request : waiting) {
        Start(request);
    }
}

void WebClient::Poll() {
    StartWaiting(false);
    if (inFlight_.empty()) {
        return;
    }
    int running = 0;
    CurlLibrary::Instance().multiPerform(Multi(multi_), &running);
    FinishCompletedTransfers();
}

void WebClient::WaitForActivity(int milliseconds) {
    if (milliseconds <= 0) {
        return;
    }
    StartWaiting(true);
    if (inFlight_.empty()) {
        return;
    }
    CurlLibrary::Instance().multiWait(Multi(multi_), nullptr, 0, milliseconds, nullptr);
    Poll();
}

void WebClient::FinishCompletedTransfers() {
    const CurlLibrary& curl = CurlLibrary::Instance();
    bool finished = false;
    int queued = 0;
    while (CURLMsg* message = curl.multiInfoRead(Multi(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // The message does not outlive the handle's removal.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        char* owner = nullptr;
        curl.easyGetinfo(easy, CURLINFO_PRIVATE, &owner);
        curl.multiRemoveHandle(Multi(multi_), easy);
        reinterpret_cast<WebRequest*>(owner)->Complete(result);
        finished = true;
    }
    if (finished) {
        std::erase_if(inFlight_, [](const auto& request) { return request->isDone(); });
    }
}

}  // namespace platform
