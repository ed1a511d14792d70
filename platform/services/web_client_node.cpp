// The web module of a build without transfers (the one that runs under Node): every request
// ends at once with an error the game reports like any failed transfer.

#include <memory>
#include <string>

#include "platform/services/web_client.h"
#include "platform/services/web_request.h"

namespace platform {

namespace {

constexpr const char* kNoNetwork = "no network in this build";

}  // namespace

WebClient::WebClient(Engine& engine) : engine_(engine) {}

WebClient::~WebClient() = default;

std::shared_ptr<WebRequest> WebClient::Get(std::string url) {
    auto request = std::make_shared<WebRequest>(WebRequest::Token{}, std::move(url));
    request->Fail(kNoNetwork);
    return request;
}

void WebClient::Poll() {}

void WebClient::WaitForActivity(int) {}

// No transfer is ever opened here, so there is no handle to let go of.
void WebRequest::ReleaseHandle() {}

}  // namespace platform
