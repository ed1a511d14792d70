/*
 * Hands a GET to the running engine's WebClient, or returns a request that has already failed when
 * there is no engine. It also recognises pictures by their leading bytes, with a looser text
 * search for SVG, which has no fixed signature.
 */
#include "platform/services/web_request.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/services/web_client.h"

namespace platform {

namespace {

// Far enough into an SVG file to pass an XML prolog, a doctype and comments.
constexpr std::size_t kSvgSearchBytes = 4096;

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr stops at the end of a shorter text, which then compares unequal, so an empty body
    // matches no signature.
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view TrimLeadingSpace(std::string_view text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (StartsWith(text, kBom)) {
        text.remove_prefix(kBom.size());
    }
    const auto first = text.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

bool LooksLikeSvg(std::string_view bytes) {
    const std::string_view text = TrimLeadingSpace(bytes);
    if (StartsWith(text, "<svg")) {
        return true;
    }
    const bool markupPrologue =
        StartsWith(text, "<?xml") || StartsWith(text, "<!DOCTYPE") || StartsWith(text, "<!--");
    // The limit counts from the trimmed start: an XML prolog followed by "<svg" at offset 200
    // matches, one at offset 5000 does not.
    return markupPrologue && text.substr(0, kSvgSearchBytes).find("<svg") != std::string::npos;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    if (Engine* engine = Engine::TryCurrent()) {
        return engine->Module<WebClient>().Get(std::move(url));
    }
    auto request = std::make_shared<WebRequest>(Token{}, std::move(url));
    request->Fail("No engine is running");
    return request;
}

WebRequest::WebRequest(Token, std::string url) : url_(std::move(url)) {}

WebRequest::~WebRequest() {
    ReleaseHandle();
}

std::span<const std::uint8_t> WebRequest::bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
}

bool WebRequest::LooksLikeImage(std::string_view bytes) {
    return StartsWith(bytes, "\x89PNG\r\n\x1A\n") || StartsWith(bytes, "\xFF\xD8\xFF") ||
           StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a") || LooksLikeSvg(bytes);
}

// Also ends requests that were never opened, and the destructor releases again afterwards, so
// ReleaseHandle has to accept an absent handle.
void WebRequest::Fail(std::string error) {
    ReleaseHandle();
    error_ = std::move(error);
    done_ = true;
}

}  // namespace platform
