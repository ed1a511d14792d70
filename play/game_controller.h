#pragma once
// The play screen's controller: the grey level and the backdrop's reaction to it, and one
// level's flow from the countdown to the win or lose window, with pause, navigation and the
// revive and double-reward offers paid by rewarded videos.

#include <vector>

#include "ads/screen_ad_callbacks.h"
#include "enemies/enemy_ctrl.h"
#include "platform/core/component.h"
#include "platform/world/sprite.h"
#include "play/gradient_value_is_changed.h"

namespace platform {
class Button;
class Image;
class Label;
class Object;
class Scrollbar;
class Slider;
class SpriteRenderer;
struct Template;
}  // namespace platform

class SoundManager;

class GameController : public platform::Component, public GameRewardedVideoCallbacks {
public:
    platform::Object* LoseWindow = nullptr;
    platform::Object* LoadingWindow = nullptr;
    platform::Object* ADSWindow = nullptr;
    platform::Object* WinWindow = nullptr;
    platform::Object* PauseWindow = nullptr;
    const platform::Template* RateWindow = nullptr;
    platform::Label* DoubleADStxt = nullptr;
    platform::Button* DoubleBtn = nullptr;
    int avoidEnemy = 0;
    // Enemies to pass to win, by level index.
    std::vector<int> avoidEnemyTarget;
    std::vector<platform::Image*> WinStars;
    platform::Label* WinRuneCount = nullptr;
    platform::Label* WinRuneCount_Bonus = nullptr;
    platform::Label* AvoidEnemyCountDebug = nullptr;
    platform::Slider* ProgresSlider = nullptr;
    platform::Scrollbar* GradientScrollbar = nullptr;
    platform::SpriteRenderer* BG = nullptr;
    // An animator on the same object plays when the countdown ends.
    platform::Label* StartDelayTimer = nullptr;
    platform::Label* ASDReturnDelayTimer = nullptr;
    platform::Label* SoulRuneCount = nullptr;
    int runeCount = 0;
    // Their number is the number of stars a level starts with.
    std::vector<platform::Image*> Stars;
    platform::Sprite StarOn;
    platform::Sprite StarOff;
    int starsCount = 0;
    bool FirstGameOver = true;
    bool DoubleRunes = false;
    SoundManager* _SoundManager = nullptr;

    // Live for the whole run of the app: a new play screen starts where the last one left off.
    static float gradientValue;
    static GradientValueIsChanged GradientValueIsChangedDel;

    // The hero templates, by hero index.
    std::vector<const platform::Template*> Characters;
    platform::Object* CharacterPoint = nullptr;
    // Set when the level is one pass short of its target.
    static bool CanSpawnBoss;
    platform::Object* imageColor = nullptr;

    // Reads the grey level; writing stores it and tells every subscriber, even when the value
    // is unchanged, without clamping.
    static float _GradientValue();
    static void _GradientValue(float value);

    // The scrollbar's value-changed handler.
    void OnValueChanged_Scrollbar();

    // Reports from the enemies: a run ended at the left marker, a contact while hidden, a
    // contact while visible. Once the level has ended they are ignored.
    void AvoidEnemy(EnemyCtrl::EnemyType Type);
    void AddRune();
    void PlayerLose(bool bossInvoke);
    // True once the win or the lose sequence has started.
    bool levelEnded() const { return levelEnded_; }

    void OnClick_Pause();
    void OnClick_Resume();
    void OnClick_ToMainMenu();
    void OnClick_ToLevels();
    void OnClick_Restart();
    void OnClick_NextLevel();

    void OnClick_YesADS();
    void OnClick_NoADS();
    void OnClick_DoubleRune();
    void ADSCallBack() override;
    void ADSCallBack_False() override;
    // A video the player skipped pays nothing: handled as a failed one, so that neither the
    // revive offer nor the double button is left waiting.
    void ADSCallBack_Skipped() override;

    void OnApplicationPause(bool paused) override;
    void Inspect(nlohmann::json& out) const override;
    const platform::HandlerTable& Handlers() const override;

protected:
    void Awake() override;
    void Start() override;

private:
    void ChangeBGColor();

    platform::Routine Delay321();
    platform::Routine progresSliderChangeValue();
    platform::Routine GameOver();
    platform::Routine GameOverWin();
    platform::Routine LifeForADS();
    platform::Routine ADSReturnDelay321();

    int LevelTarget() const;
    void LevelWon();
    // Starts the win or the lose sequence unless one has started already.
    void EndLevel(platform::Routine sequence);
    // One step of the end-of-level slow-down; false once the scale is down to 0.
    static bool SlowDownStep(int speed);
    void ShowRateRule() const;
    void Navigate(const char* screenName);
    void PlayClick() const;
    void ShowVideo() const;
    void PlaceHero();

    bool levelEnded_ = false;
};
