/*
 * Fills a promotion button from the stored start-screen answer and handles its clicks. Start
 * launches GetData, which checks once a frame until an answer is there and passes it to Fill;
 * SetData does the same at once. Fill sets the caption and URL, then starts LoadImage, which
 * downloads and decodes the picture before AD and the window's image are updated. The click
 * handlers open or close LinkWindow and send URL to the device.
 */
#include "ads/pomvex_link_button.h"

#include "ads/pomvex_image.h"
#include "ads/pomvex_link_button_helper.h"
#include "common/anal_helper.h"
#include "common/sound_manager.h"
#include "platform/core/engine.h"
#include "platform/core/picture_job.h"
#include "platform/services/json_reader.h"
#include "platform/services/web_request.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

const platform::HandlerTable& PomvexLinkButton::Handlers() const {
    using platform::Handler;
    static const platform::HandlerTable table(
        "PomvexLinkButton",
        {Handler("SetData", &PomvexLinkButton::SetData),
         Handler("OnClick_OpenLinkWindow", &PomvexLinkButton::OnClick_OpenLinkWindow),
         Handler("OnClick_CloseLinkWindow", &PomvexLinkButton::OnClick_CloseLinkWindow),
         Handler("OnClick_PomvexLink", &PomvexLinkButton::OnClick_PomvexLink)});
    return table;
}

void PomvexLinkButton::Start() {
    _SoundManager = engine().FindObjectOfType<SoundManager>();
    Image = gameObject().GetComponent<platform::Image>();
    // Hides the authored caption until an answer arrives.
    if (Name != nullptr) {
        Name->SetText("");
    }
    StartCoroutine(GetData());
}

platform::Routine PomvexLinkButton::GetData() {
    // No time limit: the ad manager's start-screen request may come back at any time.
    while (PomvexLinkButtonHelper::dataWWW.empty()) {
        co_await platform::WaitForFrame();
    }
    // Read once: a refused answer is logged once.
    if (const std::optional<platform::JsonReader> answer =
            platform::JsonReader::Parse(PomvexLinkButtonHelper::dataWWW)) {
        // Reached only with a parsed answer; a refused one leaves the button as Start left it.
        Fill(answer);
    }
}

void PomvexLinkButton::SetData() {
    // Unlike GetData, passes a refused answer on too, which empties the caption and URL.
    Fill(platform::JsonReader::Parse(PomvexLinkButtonHelper::dataWWW));
}

void PomvexLinkButton::Fill(const std::optional<platform::JsonReader>& answer) {
    // Without an answer each field reads as nullopt, so the caption and address become empty and
    // LoadImage ends at once.
    const auto field = [&answer](std::string_view name) {
        return answer ? answer->ReadString(name) : std::nullopt;
    };
    if (Name != nullptr) {
        Name->SetText(field("caption").value_or(""));
    }
    URL = field("url").value_or("");
    StartCoroutine(LoadImage(field("image")));
}

// Taken by value, since the coroutine can outlive the temporary that Fill passes.
platform::Routine PomvexLinkButton::LoadImage(std::optional<std::string> imageURL) {
    // Ends before AD is activated, so an answer without a picture address does not bring it up.
    if (!imageURL) {
        co_return;
    }
    const std::shared_ptr<platform::WebRequest> request = platform::WebRequest::Get(*imageURL);
    // The lambda refers to a local of the coroutine, which stays alive while it is suspended.
    co_await platform::WaitUntil([&request] { return request->isDone(); });
    // Decoded away from the frames. A picture that does not decode whole in time leaves the
    // authored one in place.
    const std::shared_ptr<platform::PictureJob> job = PomvexImage::StartReceiving(*request);
    co_await platform::WaitUntil([&job] { return job->done(); });
    std::string error;
    if (const std::optional<PomvexPicture> picture = PomvexImage::Received(*request, *job, error)) {
        if (Image != nullptr) {
            PomvexImage::Set(*Image, *picture);
        }
    } else {
        platform::Log::Write("WWW Error: " + error);
    }
    // Also reached after a failed download or decode: AD still comes up.
    if (Image != nullptr) {
        Image->SetEnabled(true);
    }
    if (AD != nullptr) {
        AD->SetActive(true);
    }
    // Last, so that the window gets whatever the button ended up showing, downloaded or authored.
    if (Image != nullptr && LinkWindowImage != nullptr) {
        PomvexImage::Copy(*Image, *LinkWindowImage);
    }
}

void PomvexLinkButton::OnClick_OpenLinkWindow() {
    PlayClick();
    if (LinkWindow != nullptr) {
        LinkWindow->SetActive(true);
    }
}

void PomvexLinkButton::OnClick_CloseLinkWindow() {
    PlayClick();
    if (LinkWindow != nullptr) {
        LinkWindow->SetActive(false);
    }
}

void PomvexLinkButton::OnClick_PomvexLink() {
    PlayClick();
    // Sent before the address is checked, so a tap counts even when URL is empty.
    AnalHelper::SendButtonEvent("START", "POMVEX_ADS");
    // The address comes from the service: OpenURL takes http and https only.
    if (!URL.empty()) {
        engine().device().OpenURL(URL);
    }
    // The window closes whether or not an address was opened.
    OnClick_CloseLinkWindow();
}

void PomvexLinkButton::PlayClick() const {
    if (_SoundManager != nullptr) {
        _SoundManager->PlaySound(SoundManager::ChooseSound::Click);
    }
}
