#pragma once
// The rating prompt: five stars, high ratings go to the store page, low ones to a feedback
// window; remembers that the player has rated and resets the win counter when dismissed.

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/world/sprite.h"

class SoundManager;

namespace platform {
class Image;
class Object;
}  // namespace platform

class Rate : public platform::Component {
public:
    static constexpr std::string_view PlayerRatedSaveKey = "PlayerRatedSaveKey";
    // The setting holding the game's store page address.
    static constexpr std::string_view StorePageSetting = "store.pageUrl";

    SoundManager* _SoundManager = nullptr;
    platform::Object* Windows = nullptr;
    platform::Object* SmallWindow = nullptr;
    platform::Object* BigWindow = nullptr;
    platform::Object* ThanksWindow = nullptr;
    // Leftmost first.
    std::vector<platform::Image*> Stars;
    platform::Sprite StarFull;
    platform::Sprite StarEmpty;

    // `starClicked` is 0 for the leftmost star to 4 for the rightmost.
    void OnClick_Star(int starClicked);
    void OnClick_Yes();
    void OnClick_No();
    void OnClick_Send();
    void OnClick_Destroy();

    const platform::HandlerTable& Handlers() const override;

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
