#pragma once
// The rune-for-ad offer window that the start screen, the level map and the character screen
// share: refusals raise the offer up to a limit drawn at each opening, acceptance asks for a
// rewarded video, and only a finished video credits the runes. The screens' controllers derive
// from it, so its fields and handlers are theirs.

#include <string_view>

#include "ads/screen_ad_callbacks.h"
#include "platform/core/component.h"
#include "platform/core/component_ref.h"
#include "platform/core/object_ref.h"

namespace platform {
class Label;
class ReferenceCheck;
}  // namespace platform

class SoundManager;

// The window's authored references.
struct RuneOfferRefs {
    platform::ObjectRef ADSWindow;
    platform::ComponentRef<platform::Label> ADSText;
    platform::ComponentRef<platform::Label> SoulCount;

    // Adds them to the check of the class named last by `check.In`.
    void CheckOfferReferences(platform::ReferenceCheck& check) const;
};

class RuneOfferScreen : public platform::Component,
                        public RewardedVideoCallbacks,
                        public RuneOfferRefs {
public:
    // The runes offered now: always soulCount_default × (ADS_AddSoulStep + 1).
    int soulCount = 10;
    int soulCount_default = 10;
    int ADS_AddSoulStep = 0;
    // The step at which the next refusal resets and closes; drawn at every opening.
    int stepMax = 5;

    void OnClick_OpenADSWindow();
    void OnClick_CloseADSWindow();
    void OnClick_YesShowADS();
    void OnClick_NoShowADS();

    const platform::HandlerTable& Handlers() const override;
    void Inspect(nlohmann::json& out) const override;

    // The video was watched to the end; only the character screen reacts to a failed one.
    virtual void ADS_CallBack() = 0;
    virtual void ADS_CallBack_False() {}
    void OnVideoFinished() override { ADS_CallBack(); }
    void OnVideoFailed() override { ADS_CallBack_False(); }

    // The window's handlers and ADS_CallBack; a derived class's table extends it.
    static const platform::HandlerTable& OfferHandlers();

protected:
    // For the derived Start: the offer at its base and the screen's sound manager.
    void StartOffer();
    // The reward of a finished video: the offer is added to the stored rune total, reported
    // and reset to its base.
    void CreditOfferedRunes();
    // Runs just before the video is asked for.
    virtual void BeforeVideoRequest() {}
    // Shows the new rune total after a reward, on screens that show one.
    virtual void ShowRuneTotal(int /*total*/) {}
    void PlayClick() const;
    void CheckReferences(platform::ReferenceCheck& check) const override;

    platform::ComponentRef<SoundManager> _SoundManager;

private:
    static constexpr int kLastStep = 4;
    // Draws are 0…5 clamped to 4, so the longest ladder is the likeliest.
    static constexpr int kStepDraws = 6;

    void ShowOffer() const;
    void ShowStepText(std::string_view key) const;
};
