#pragma once
// Sets the sound on/off slider from the stored sound switch whenever the slider is shown.

#include <string_view>

#include "platform/core/component.h"

namespace platform {
class Slider;
}

class SoundSlider : public platform::Component {
public:
    platform::Slider* Slide = nullptr;
    static constexpr std::string_view SoundKey = "SoundSlider.SoundOn";

    const platform::HandlerTable& Handlers() const override;

protected:
    void OnEnable() override;
};
