// The libcurl side of a web request: the transfer's set-up, its callbacks and its result.

#include <string>
#include <string_view>
#include <tuple>

#include "platform/core/utf8.h"
#include "platform/services/curl_library.h"
#include "platform/services/web_request.h"

namespace platform {

namespace {

// Bounds only the connecting phase; the whole transfer, connecting included, is bounded by the
// limits given to Open, which may be shorter.
constexpr long kConnectTimeoutMilliseconds = 10'000;
constexpr long kMaxRedirects = 5;
// Applied to the first address and to redirect targets alike, so a server cannot redirect a
// request to another scheme.
constexpr const char* kWebProtocols = "http,https";

// Header lines arrive with their line break: "HTTP/1.1 200 OK\r\n" becomes "HTTP/1.1 200 OK". Text
// of nothing but blanks gives an empty view.
std::string_view TrimTrailingSpace(std::string_view text) {
    const auto last = text.find_last_not_of(" \t\r\n");
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace

bool WebRequest::Open(const Limits& limits) {
    static_assert(std::tuple_size_v<decltype(errorBuffer_)> >= CURL_ERROR_SIZE);
    // The client opened the library before asking.
    const CurlLibrary& library = CurlLibrary::Instance();
    CURL* curl = library.easyInit();
    if (curl == nullptr) {
        Fail("Could not start a web transfer");
        return false;
    }
    // Stored before any option is set, so that ReleaseHandle can free the handle even when the
    // set-up stops halfway.
    handle_ = curl;
    maxBodyBytes_ = limits.maxBodyBytes;
    // Stops at the first option refused. The handle keeps raw pointers to this request and its
    // error buffer, so the request must stay alive while the transfer runs; CURLOPT_PRIVATE is how
    // the client gets from a finished handle back to its request.
    const bool ready =
        library.easySetopt(curl, CURLOPT_URL, url_.c_str()) == CURLE_OK &&
        library.easySetopt(curl, CURLOPT_PROTOCOLS_STR, kWebProtocols) == CURLE_OK &&
        library.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols) == CURLE_OK &&
        library.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        library.easySetopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK &&
        library.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMilliseconds) ==
            CURLE_OK &&
        library.easySetopt(curl, CURLOPT_TIMEOUT_MS, limits.timeoutMilliseconds) == CURLE_OK &&
        library.easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                           static_cast<curl_off_t>(limits.maxBodyBytes)) == CURLE_OK &&
        // No signals: the resolver runs on its own thread and timeouts need no alarm.
        library.easySetopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        library.easySetopt(curl, CURLOPT_ERRORBUFFER, errorBuffer_.data()) == CURLE_OK &&
        library.easySetopt(curl, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody) == CURLE_OK &&
        library.easySetopt(curl, CURLOPT_WRITEDATA, this) == CURLE_OK &&
        library.easySetopt(curl, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader) == CURLE_OK &&
        library.easySetopt(curl, CURLOPT_HEADERDATA, this) == CURLE_OK &&
        library.easySetopt(curl, CURLOPT_PRIVATE, this) == CURLE_OK;
    if (!ready) {
        Fail("Could not set up the web transfer");
        return false;
    }
    return true;
}

// The client has already taken the handle out of the multi handle. An HTTP error status still
// counts as CURLE_OK here, so a 404 keeps its body and gets its status line as the error.
void WebRequest::Complete(int result) {
    const auto code = static_cast<CURLcode>(result);
    const CurlLibrary& library = CurlLibrary::Instance();
    // Must come before ReleaseHandle, since the code is read from the handle.
    library.easyGetinfo(static_cast<CURL*>(handle_), CURLINFO_RESPONSE_CODE, &responseCode_);
    if (code == CURLE_OK) {
        ReleaseHandle();
        done_ = true;
        if (responseCode_ >= 400) {
            error_ = statusLine_.empty() ? "HTTP " + std::to_string(responseCode_) : statusLine_;
        }
        return;
    }
    body_.clear();
    body_.shrink_to_fit();
    // Tested before libcurl's own message, because a transfer that OnBody cut short would
    // otherwise be reported as a write error.
    if (bodyTooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
        Fail("Response body larger than " + std::to_string(maxBodyBytes_) + " bytes");
    } else if (errorBuffer_[0] != '\0') {
        Fail(Utf8::OneLine(errorBuffer_.data()));
    } else {
        Fail(library.easyStrerror(code));
    }
}

std::size_t WebRequest::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& request = *static_cast<WebRequest*>(self);
    const std::size_t length = size * count;
    // Subtracting cannot wrap, as the body never grows past the limit. With a limit of 100 and 90
    // bytes held, 10 more are taken and 11 end the transfer.
    if (length > request.maxBodyBytes_ - request.body_.size()) {
        request.bodyTooLarge_ = true;
        return 0;  // a short count makes libcurl end the transfer
    }
    request.body_.append(data, length);
    return length;
}

std::size_t WebRequest::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto& request = *static_cast<WebRequest*>(self);
    const std::string_view line(data, size * count);
    // Each response of a redirect chain starts with its status line; the last one counts.
    if (line.starts_with("HTTP/")) {
        // The server's own words go into the log: one line of valid text.
        request.statusLine_ = Utf8::OneLine(TrimTrailingSpace(line));
    }
    // Any other count would make libcurl abort the transfer.
    return line.size();
}

// Clearing the pointer makes a second call harmless.
void WebRequest::ReleaseHandle() {
    if (handle_ != nullptr) {
        CurlLibrary::Instance().easyCleanup(static_cast<CURL*>(handle_));
        handle_ = nullptr;
    }
}

}  // namespace platform
