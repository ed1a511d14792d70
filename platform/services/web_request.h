#pragma once
// One plain GET of an http or https address, carried out in the background by the WebClient;
// a routine waits for it with co_await WaitUntil([&] { return request->isDone(); }).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform {

class WebRequest {
    struct Token {
        explicit Token() = default;
    };

    // What a request may cost: body size and total time, from the app settings.
    struct Limits {
        std::size_t maxBodyBytes;
        long timeoutMilliseconds;
    };

public:
    // Starts a GET of `url` on the running engine's web client at once. Addresses other than
    // http and https, an unreachable network and a missing engine give a request that is
    // already done with an error.
    static std::shared_ptr<WebRequest> Get(std::string url);

    WebRequest(Token, std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    // Empty on success; otherwise the transfer's error, or the status line of an HTTP status
    // of 400 and above ("HTTP/1.1 404 Not Found").
    const std::string& error() const { return error_; }
    // The body as received (kept for HTTP errors, empty after a transfer error).
    const std::string& text() const { return body_; }
    std::span<const std::uint8_t> bytes() const;
    // 0 until a response arrived.
    long responseCode() const { return responseCode_; }

    // Whether the body starts like a PNG, JPEG, GIF or SVG picture.
    bool LooksLikeImage() const { return LooksLikeImage(body_); }
    static bool LooksLikeImage(std::string_view bytes);

private:
    friend class WebClient;

    // Sets up the transfer; false (and done with an error) when libcurl refuses it.
    bool Open(const Limits& limits);
    void* handle() const { return handle_; }
    // The transfer ended with libcurl's result code `result`.
    void Complete(int result);
    void Fail(std::string error);

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    void ReleaseHandle();

    std::string url_;
    std::string body_;
    std::string error_;
    std::string statusLine_;  // of the last response, for HTTP errors
    long responseCode_ = 0;
    std::size_t maxBodyBytes_ = 0;
    bool bodyTooLarge_ = false;
    bool done_ = false;
    void* handle_ = nullptr;               // the CURL easy handle while the transfer runs
    std::array<char, 256> errorBuffer_{};  // libcurl's CURL_ERROR_SIZE
};

}  // namespace platform
