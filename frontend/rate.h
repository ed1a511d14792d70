#pragma once
// The rating prompt: five stars, high ratings go to the store page, low ones to a feedback
// window; remembers that the player has rated and resets the win counter when dismissed.

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_ref.h"
#include "platform/core/object_ref.h"
#include "platform/core/reference_check.h"
#include "platform/ui/image.h"
#include "platform/world/sprite.h"

class SoundManager;

namespace platform {
class Image;
class Object;
}  // namespace platform

// What the rate template wires.
struct RateRefs {
    platform::ObjectRef Windows;
    platform::ObjectRef SmallWindow;
    platform::ObjectRef BigWindow;
    platform::ObjectRef ThanksWindow;
    // Leftmost first.
    std::vector<platform::ComponentRef<platform::Image>> Stars;

    void Check(platform::ReferenceCheck& check) const {
        check.In("Rate")
            .Require("Windows", Windows)
            .Require("SmallWindow", SmallWindow)
            .Require("BigWindow", BigWindow)
            .Require("ThanksWindow", ThanksWindow)
            .Require("Stars", Stars);
    }
};

class Rate : public platform::Component, public RateRefs {
public:
    static constexpr std::string_view PlayerRatedSaveKey = "PlayerRatedSaveKey";
    // The setting holding the game's store page address.
    static constexpr std::string_view StorePageSetting = "store.pageUrl";

    // Found at start; the prompt may outlive the screen's sound manager.
    platform::ComponentRef<SoundManager> _SoundManager;
    platform::Sprite StarFull;
    platform::Sprite StarEmpty;

    // `starClicked` is 0 for the leftmost star to 4 for the rightmost.
    void OnClick_Star(int starClicked);
    void OnClick_Yes();
    void OnClick_No();
    void OnClick_Send();
    void OnClick_Destroy();

    const platform::HandlerTable& Handlers() const override;
    void CheckReferences(platform::ReferenceCheck& check) const override { Check(check); }

protected:
    void Start() override;

private:
    void Star012();
    void Star45();
    platform::Routine _Star45();

    void PlayClick() const;
    void ShowThanks();
    void OpenStorePage() const;
    void MarkRated() const;
};
