/*
 * Puts a promoted game into an ad copy and does the shared work of the go button. Fill finds the
 * parts by fixed child paths, so the full-screen and panel templates must keep the same hierarchy.
 * OpenGame and ReportClick don't depend on each other, and a failed report is only logged.
 */
#include "ads/pomvex_copy_controller.h"

#include "ads/pomvex_image.h"
#include "platform/core/engine.h"
#include "platform/services/web_request.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace {

constexpr const char* kRussianGoLabel = "Скачать";

}  // namespace

void PomvexCopyController::Fill(const platform::Object& copy, const PomvexPicture& picture,
                                const std::string& name) const {
    auto* image = Find<platform::Image>(copy, "Panel/BodyPanel/Image");
    // The order is image, header, go label: without the image, the name isn't set and the label
    // isn't translated either.
    if (image == nullptr) {
        return;
    }
    PomvexImage::Set(*image, picture);
    auto* header = Find<platform::Label>(copy, "Panel/BodyPanel/Header/headerText");
    if (header == nullptr) {
        return;
    }
    header->SetText(name);
    // In other languages the label keeps the text the template carries.
    if (engine().device().IsRussian()) {
        if (auto* go = Find<platform::Label>(copy, "Panel/BodyPanel/GoBtn/Text")) {
            go->SetText(kRussianGoLabel);
        }
    }
}

void PomvexCopyController::OpenGame(const std::string& url) const {
    if (!url.empty()) {
        engine().device().OpenURL(url);
    }
}

// The address is taken by value so that the coroutine owns it after the caller's string is gone.
platform::Routine PomvexCopyController::ReportClick(std::string url) {
    const std::shared_ptr<platform::WebRequest> request = platform::WebRequest::Get(url);
    co_await platform::WaitUntil([&request] { return request->isDone(); });
    if (!request->error().empty()) {
        platform::Log::Write("WWW Error: " + request->error());
    }
}
