/*
 * Runs the more-games button. Start shows the cross-promotion icon and binds the click, which
 * opens whatever UrlAccount holds at that moment: the authored address until an answer requested
 * by LoadLink replaces it. _LoadAd logs the answer through Printable and reads its url field. A
 * transfer error leaves the address and the scale as they were.
 */
#include "ads/pomvex_link.h"

#include "ads/pomvex_ads_icon.h"
#include "ads/pomvex_service.h"
#include "platform/core/engine.h"
#include "platform/services/json_reader.h"
#include "platform/services/web_request.h"
#include "platform/ui/button.h"
#include "platform/world/transform.h"

namespace {

constexpr std::size_t kMaxLoggedChars = 512;

// Outside text as one short log line.
std::string Printable(std::string_view text) {
    // Counts bytes, not characters: a 600-byte answer keeps its first 512, and a multi-byte
    // character at the cut may be split, which affects only the log.
    std::string line(text.substr(0, kMaxLoggedChars));
    for (char& c : line) {
        // A line feed (0x0A) becomes a space, so the answer can't break into several log lines.
        // The cast matters where char is signed: 0xD0 would be -48, below 0x20, and non-ASCII text
        // would be blanked.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = ' ';
        }
    }
    return line;
}

}  // namespace

const platform::HandlerTable& PomvexLink::Handlers() const {
    static const platform::HandlerTable table("PomvexLink", {});
    return table;
}

void PomvexLink::Start() {
    PomvexAdsIcon::Show();
    if (auto* button = gameObject().GetComponent<platform::Button>()) {
        clickListener_ = button->onClick().AddListener([this] { onClickMoreGames(); });
    }
}

void PomvexLink::OnDestroy() {
    if (auto* button = gameObject().GetComponent<platform::Button>()) {
        // The listener was added without an owner and its lambda captures this component, so it
        // has to be taken off by id before the component goes.
        button->onClick().RemoveListener(clickListener_);
    }
}

void PomvexLink::onClickMoreGames() {
    // Empty after an answer without an address, in which case a click does nothing.
    if (!UrlAccount.empty()) {
        engine().device().OpenURL(UrlAccount);
    }
}

void PomvexLink::LoadLink(const std::string& key, platform::Component& /*context*/) {
    // Runs here, not on the caller: the routine writes this component and must end with it.
    StartCoroutine(_LoadAd(key));
}

platform::Routine PomvexLink::_LoadAd(std::string key) {
    platform::Log::Write("connect");
    const std::shared_ptr<platform::WebRequest> request =
        platform::WebRequest::Get(PomvexService::AccountUrl(key));
    co_await platform::WaitUntil([&request] { return request->isDone(); });
    if (!request->error().empty()) {
        platform::Log::Write("WWW Error: " + request->error());
        co_return;
    }
    platform::Log::Write(Printable(request->text()));
    const std::optional<std::string> url = platform::JsonReader::ReadString(request->text(), "url");
    platform::Log::Write(Printable(url.value_or("")));
    // An answer without an address leaves nothing to open, not the authored page.
    UrlAccount = url.value_or("");
    // Reached after any transfer without an error, whether or not the answer held an address.
    platform::Transform::Of(gameObject()).SetLocalScale({1.0f, 1.0f});
}
