#pragma once
// Sets the sound on/off slider from the stored sound switch whenever the slider is shown.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/component_ref.h"

namespace platform {
class ReferenceCheck;
class Slider;
}  // namespace platform

// The slider the screen builder wires.
struct SoundSliderRefs {
    platform::ComponentRef<platform::Slider> Slide;

    void Check(platform::ReferenceCheck& check) const;
};

class SoundSlider : public platform::Component, public SoundSliderRefs {
public:
    static constexpr std::string_view SoundKey = "SoundSlider.SoundOn";

    void CheckReferences(platform::ReferenceCheck& check) const override { Check(check); }
    const platform::HandlerTable& Handlers() const override;

protected:
    void OnEnable() override;
};
