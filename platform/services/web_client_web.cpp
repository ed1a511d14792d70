// The page's web module: each WebRequest is one fetch() of the browser's, polled once per frame.
// The transfers live on the JavaScript side in a table by number; nothing there calls back into
// the game, whose stack may be suspended in a frame's wait.
//
// Differences from the libcurl build, all the browser's: it follows up to 20 redirects, and a
// refused connection, a failed name lookup and a server without CORS permission for the page
// all end as the same "Failed to fetch". An HTTP error reads "HTTP 404 Not Found": fetch() does
// not tell the protocol version, and HTTP/2 sends no reason phrase ("HTTP 404").

#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/utf8.h"
#include "platform/services/web_client.h"
#include "platform/services/web_request.h"

namespace platform {

namespace {

// What the page's table says of one transfer.
enum class FetchState { Running = 0, Answered = 1, BodyTooLarge = 2, Failed = 3 };
enum class TransferText { StatusText = 0, Error = 1 };

// The JavaScript side, kept as written.
// clang-format off

// Starts a GET and returns its number. No cookies go with it and no cache answers it: a click
// report must reach the server each time. The time limit covers the whole transfer; the body
// is read piece by piece and the transfer cut off once it passes `maxBytes`.
EM_JS(int, StartFetch, (const char* url, double maxBytes, int timeoutMs), {
    var table = Module['webTransfers'] || (Module['webTransfers'] = {next: 1, byId: {}});
    var id = table.next++;
    var transfer = {state: 0, status: 0, statusText: "", error: "", parts: [], size: 0,
                    timedOut: false, controller: new AbortController()};
    table.byId[id] = transfer;
    var timer = setTimeout(function() {
        transfer.timedOut = true;
        transfer.controller.abort();
    }, timeoutMs);
    var address = UTF8ToString(url);
    (async function() {
        try {
            var response = await fetch(address, {signal: transfer.controller.signal,
                                                 credentials: 'omit', cache: 'no-store'});
            transfer.status = response.status;
            transfer.statusText = response.statusText;
            if (Number(response.headers.get('Content-Length')) > maxBytes) {
                transfer.state = 2;
            }
            var reader = response.body ? response.body.getReader() : null;
            while (reader && transfer.state == 0) {
                var part = await reader.read();
                if (part.done) {
                    break;
                }
                transfer.size += part.value.length;
                if (transfer.size > maxBytes) {
                    transfer.state = 2;
                    break;
                }
                transfer.parts.push(part.value);
            }
            if (transfer.state == 2) {
                transfer.controller.abort();
            } else {
                transfer.state = 1;
            }
        } catch (error) {
            transfer.state = 3;
            transfer.error = transfer.timedOut ?
                'Operation timed out after ' + timeoutMs + ' milliseconds with ' + transfer.size +
                    ' bytes received' :
                String(error && error.message || error);
        }
        clearTimeout(timer);
        if (transfer.state != 1) {
            transfer.parts = [];
        }
    })();
    return id;
});

EM_JS(int, FetchStateOf, (int id), { return Module['webTransfers'].byId[id].state; });

EM_JS(int, FetchStatus, (int id), { return Module['webTransfers'].byId[id].status; });

EM_JS(int, FetchBodySize, (int id), { return Module['webTransfers'].byId[id].size; });

EM_JS(void, CopyFetchBody, (int id, char* out), {
    var offset = 0;
    Module['webTransfers'].byId[id].parts.forEach(function(part) {
        HEAPU8.set(part, out + offset);
        offset += part.length;
    });
});

// A TransferText's length in UTF-8 bytes, or with `out` the text itself. in UTF-8 bytes, or with `out` the text itself.
EM_JS(int, FetchTextOf, (int id, int which, char* out, int capacity), {
    var transfer = Module['webTransfers'].byId[id];
    var text = which == 0 ? transfer.statusText : transfer.error;
    if (out) {
        stringToUTF8(text, out, capacity);
    }
    return lengthBytesUTF8(text);
});

// Cancels the transfer if it still runs and drops it from the table.
EM_JS(void, ForgetFetch, (int id), {
    var table = Module['webTransfers'];
    var transfer = table.byId[id];
    if (transfer.state == 0) {
        transfer.controller.abort();
    }
    delete table.byId[id];
});
// clang-format on

std::string TextOf(int id, TransferText which) {
    const int length = FetchTextOf(id, static_cast<int>(which), nullptr, 0);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    FetchTextOf(id, static_cast<int>(which), text.data(), length + 1);
    text.pop_back();
    return text;
}

// The request's handle is its transfer's number in the page's table.
int FetchId(void* handle) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}

void* HandleOf(int id) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
}

}  // namespace

WebClient::WebClient(Engine& engine) : engine_(engine) {
    engine.AddPhaseHook(FramePhase::AfterLateUpdate, [this] { Poll(); });
}

WebClient::~WebClient() {
    for (const auto& request : inFlight_) {
        request->Fail("Request cancelled");
    }
    inFlight_.clear();
}

std::shared_ptr<WebRequest> WebClient::Get(std::string url) {
    auto request = std::make_shared<WebRequest>(WebRequest::Token{}, std::move(url));
    if (const char* refusal = Refusal(request->url())) {
        request->Fail(refusal);
        return request;
    }
    if (request->Open(CurrentLimits())) {
        inFlight_.push_back(request);
    }
    return request;
}

// Each request's transfer is asked whether it ended (the browser moves them along by itself).
void WebClient::Poll() {
    bool finished = false;
    for (const auto& request : inFlight_) {
        const int state = FetchStateOf(FetchId(request->handle()));
        if (state != static_cast<int>(FetchState::Running)) {
            request->Complete(state);
            finished = true;
        }
    }
    if (finished) {
        std::erase_if(inFlight_, [](const auto& request) { return request->isDone(); });
    }
}

// The browser carries the transfers between frames, and a page's frames run in real time.
void WebClient::WaitForActivity(int) {}

bool WebRequest::Open(const Limits& limits) {
    maxBodyBytes_ = limits.maxBodyBytes;
    handle_ = HandleOf(StartFetch(url_.c_str(), static_cast<double>(limits.maxBodyBytes),
                                  static_cast<int>(limits.timeoutMilliseconds)));
    return true;
}

void WebRequest::Complete(int result) {
    const int id = FetchId(handle_);
    responseCode_ = FetchStatus(id);
    switch (static_cast<FetchState>(result)) {
        case FetchState::Answered: {
            body_.resize(static_cast<std::size_t>(FetchBodySize(id)));
            CopyFetchBody(id, body_.data());
            if (responseCode_ >= 400) {
                const std::string reason = Utf8::OneLine(TextOf(id, TransferText::StatusText));
                error_ = "HTTP " + std::to_string(responseCode_) +
                         (reason.empty() ? std::string() : " " + reason);
            }
            ReleaseHandle();
            done_ = true;
            return;
        }
        case FetchState::BodyTooLarge:
            Fail("Response body larger than " + std::to_string(maxBodyBytes_) + " bytes");
            return;
        case FetchState::Failed:
        case FetchState::Running:
            Fail(Utf8::OneLine(TextOf(id, TransferText::Error)));
            return;
    }
}

void WebRequest::ReleaseHandle() {
    if (handle_ != nullptr) {
        ForgetFetch(FetchId(handle_));
        handle_ = nullptr;
    }
}

}  // namespace platform
