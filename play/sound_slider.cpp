#include "play/sound_slider.h"

#include "platform/core/engine.h"
#include "platform/core/preferences.h"
#include "platform/core/reference_check.h"
#include "platform/ui/slider.h"
#include "state/variables.h"

void SoundSliderRefs::Check(platform::ReferenceCheck& check) const {
    check.In("SoundSlider").Require("Slide", Slide);
}

const platform::HandlerTable& SoundSlider::Handlers() const {
    static const platform::HandlerTable table("SoundSlider", {});
    return table;
}

void SoundSlider::OnEnable() {
    platform::Slider* slider = Slide.Get();
    if (slider == nullptr) {
        return;
    }
    const int stored = engine().settings().GetInt(Variables::SoundSettings_SaveKey, 1);
    // Reported as a change, as a player's move would be: the screen's handler mutes or unmutes.
    slider->SetValue(stored == 1 ? 1.0f : 0.0f);
}
