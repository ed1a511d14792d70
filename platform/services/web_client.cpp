/*
 * Runs HTTP transfers on the game's own thread through one libcurl multi handle, without blocking
 * a frame. Get checks the address, the network and the handle, then starts a transfer and keeps
 * its request in inFlight_. A hook after each late update calls Poll, which moves the transfers on
 * and passes finished ones to their requests. WaitForActivity does the same after a bounded wait.
 * Failures are reported through the returned request, so callers get one back even when nothing
 * was sent.
 */
#include "platform/services/web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/app_settings.h"

namespace platform {

namespace {

constexpr double kDefaultMaxBodyBytes = 4.0 * 1024 * 1024;
constexpr double kDefaultTimeoutSeconds = 30.0;
// Bounds that keep a mistyped setting from overflowing the conversions below.
constexpr double kLargestMaxBodyBytes = 1024.0 * 1024 * 1024;
constexpr double kLongestTimeoutSeconds = 24.0 * 60 * 60;

CURLM* Multi(void* handle) {
    return static_cast<CURLM*>(handle);
}

// libcurl wants one global set-up per process, before any handle exists.
bool InitialiseCurlOnce() {
    // The static runs the set-up on the first call only and remembers the result, so a failed
    // set-up is not tried again.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return initialised;
}

// Only a is lowered, so b must already be in lower case: "HTTP" matches "http", but "http" would
// not match "HTTP".
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char lower =
            (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (lower != b[i]) {
            return false;
        }
    }
    return true;
}

// Only http:// and https:// addresses; the scheme is case-insensitive.
bool IsWebAddress(std::string_view url) {
    const auto colon = url.find("://");
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string_view scheme = url.substr(0, colon);
    return EqualsIgnoringCase(scheme, "http") || EqualsIgnoringCase(scheme, "https");
}

// A positive finite setting, else the fallback.
double PositiveSetting(const AppSettings& settings, std::string_view key, double fallback) {
    const double value = settings.GetNumber(key, fallback);
    // NaN, infinity, zero and negative values all give the fallback.
    return std::isfinite(value) && value > 0.0 ? value : fallback;
}

}  // namespace

WebClient::WebClient(Engine& engine) : engine_(engine) {
    if (InitialiseCurlOnce()) {
        multi_ = curl_multi_init();
    }
    engine.AddPhaseHook(FramePhase::AfterLateUpdate, [this] { Poll(); });
}

WebClient::~WebClient() {
    // Each handle leaves the multi handle before its request can be released, and the multi handle
    // is cleaned up last, as libcurl requires. A caller still holding a request sees it fail.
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
    if (!IsWebAddress(request->url())) {
        request->Fail("Only http and https addresses can be requested");
        return request;
    }
    if (!engine_.device().networkReachable()) {
        request->Fail("Network is unreachable");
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
    // This reference keeps the request alive while libcurl works on its handle, even if the caller
    // drops theirs.
    inFlight_.push_back(request);
    // Sends it now rather than at the end of the frame.
    int running = 0;
    // A transfer that ends here is still completed by a later Poll, after the caller has the
    // request.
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

WebRequest::Limits WebClient::CurrentLimits() const {
    const AppSettings& settings = engine_.appSettings();
    const double maxBytes = PositiveSetting(settings, "web.maxBodyBytes", kDefaultMaxBodyBytes);
    const double seconds = PositiveSetting(settings, "web.timeoutSeconds", kDefaultTimeoutSeconds);
    // The caps apply before the casts. Seconds become whole milliseconds, at least one: 30 gives
    // 30000, while 0.0004 rounds to 0 and is raised to 1.
    return {static_cast<std::size_t>(std::min(maxBytes, kLargestMaxBodyBytes)),
            std::max(1L, std::lround(std::min(seconds, kLongestTimeoutSeconds) * 1000.0))};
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
        // Erased only after the loop, because the raw owner pointers above rely on inFlight_ to
        // keep their requests alive.
        std::erase_if(inFlight_, [](const auto& request) { return request->isDone(); });
    }
}

}  // namespace platform
