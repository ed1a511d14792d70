#pragma once
// The personalised-ads tick box: stores the player's choice and asks the ad manager for a new
// banner and interstitial; it locks itself for a few seconds after each change.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/component_ref.h"

namespace platform {
class Graphic;
class Selectable;
}  // namespace platform

class PersonolizedAdsCheck : public platform::Component {
public:
    static constexpr std::string_view NonPersonKey = "PersonolizedAdsCheck.NonPersonKey";
    // Game seconds the box stays locked after a change.
    static constexpr float kLockSeconds = 4.0f;

    // Both optional: without them the steps that need them are skipped.
    platform::ComponentRef<platform::Selectable> CheckBoxTog;
    platform::ComponentRef<platform::Graphic> CheckBox;

    void Change();
    void CheckOn();

    const platform::HandlerTable& Handlers() const override;

protected:
    void OnEnable() override;

private:
    void ShowTick(bool personalised) const;
};
