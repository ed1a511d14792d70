#include "platform/services/web_client.h"

#include <curl/curl.h>

#include <vector>

namespace platform {

namespace {

CURLM* Multi(void* handle) {
    return static_cast<CURLM*>(handle);
}

// libcurl wants one global set-up per process, before any handle exists.
bool InitialiseCurlOnce() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return initialised;
}

}  // namespace

WebClient::WebClient(Engine& engine) : engine_(engine) {
    if (InitialiseCurlOnce()) {
        multi_ = curl_multi_init();
    }
    engine.AddPhaseHook(FramePhase::AfterLateUpdate, [this] { Poll(); });
}

WebClient::~WebClient() {
    for (const auto& request : inFlight_) {
        curl_multi_remove_handle(Multi(multi_), request->handle());
        request->Fail("Request cancelled");
    }
    inFlight_.clear();
    if (multi_ != nullptr) {
        curl_multi_cleanup(Multi(multi_));
    }
}

std::shared_ptr<WebRequest> WebClient::Get(std::string url) {
    auto request = std::make_shared<WebRequest>(WebRequest::Token{}, std::move(url));
    if (const char* refusal = Refusal(request->url())) {
        request->Fail(refusal);
        return request;
    }
    if (multi_ == nullptr) {
        request->Fail("Web transfers are not available");
        return request;
    }
    if (!request->Open(CurrentLimits())) {
        return request;
    }
    if (curl_multi_add_handle(Multi(multi_), request->handle()) != CURLM_OK) {
        request->Fail("Could not start the web transfer");
        return request;
    }
    inFlight_.push_back(request);
    // Sends it now rather than at the end of the frame.
    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    return request;
}

void WebClient::Poll() {
    if (inFlight_.empty()) {
        return;
    }
    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    FinishCompletedTransfers();
}

void WebClient::WaitForActivity(int milliseconds) {
    if (inFlight_.empty() || milliseconds <= 0) {
        return;
    }
    curl_multi_wait(Multi(multi_), nullptr, 0, milliseconds, nullptr);
    Poll();
}

void WebClient::FinishCompletedTransfers() {
    bool finished = false;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // The message does not outlive the handle's removal.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        char* owner = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
        curl_multi_remove_handle(Multi(multi_), easy);
        reinterpret_cast<WebRequest*>(owner)->Complete(result);
        finished = true;
    }
    if (finished) {
        std::erase_if(inFlight_, [](const auto& request) { return request->isDone(); });
    }
}

}  // namespace platform
