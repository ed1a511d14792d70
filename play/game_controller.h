#pragma once
// The play screen's controller: the grey level and the backdrop's reaction to it, and one
// level's flow from the countdown to the win or lose window, with pause, navigation and the
// revive and double-reward offers paid by rewarded videos.

#include <string_view>
#include <vector>

#include "ads/screen_ad_callbacks.h"
#include "common/enemy_type.h"
#include "platform/core/component.h"
#include "platform/core/component_ref.h"
#include "platform/core/object_ref.h"
#include "platform/world/sprite.h"
#include "play/gradient_value_is_changed.h"

namespace platform {
enum class InputKey;
class Button;
class Image;
class Label;
class ReferenceCheck;
class Scrollbar;
class Slider;
class SpriteRenderer;
struct Template;
}  // namespace platform

class SoundManager;

// What the play screen's builder wires into its controller.
struct GameControllerRefs {
    platform::ObjectRef LoseWindow;
    platform::ObjectRef LoadingWindow;
    platform::ObjectRef ADSWindow;
    platform::ObjectRef WinWindow;
    platform::ObjectRef PauseWindow;
    // Templates live as long as the engine, so they are held plainly.
    const platform::Template* RateWindow = nullptr;
    platform::ComponentRef<platform::Label> DoubleADStxt;
    platform::ComponentRef<platform::Button> DoubleBtn;
    std::vector<platform::ComponentRef<platform::Image>> WinStars;
    platform::ComponentRef<platform::Label> WinRuneCount;
    platform::ComponentRef<platform::Label> WinRuneCount_Bonus;
    // A developer's counter: a screen may leave it out.
    platform::ComponentRef<platform::Label> AvoidEnemyCountDebug;
    platform::ComponentRef<platform::Slider> ProgresSlider;
    platform::ComponentRef<platform::Scrollbar> GradientScrollbar;
    platform::ComponentRef<platform::SpriteRenderer> BG;
    // An animator on the same object plays when the countdown ends.
    platform::ComponentRef<platform::Label> StartDelayTimer;
    platform::ComponentRef<platform::Label> ASDReturnDelayTimer;
    platform::ComponentRef<platform::Label> SoulRuneCount;
    // Their number is the number of stars a level starts with.
    std::vector<platform::ComponentRef<platform::Image>> Stars;
    // The hero templates, by hero index.
    std::vector<const platform::Template*> Characters;
    platform::ObjectRef CharacterPoint;
    platform::ObjectRef imageColor;

    void Check(platform::ReferenceCheck& check) const;
};

class GameController : public platform::Component,
                       public GameControllerRefs,
                       public GameRewardedVideoCallbacks {
public:
    int avoidEnemy = 0;
    // Enemies to pass to win, by level index.
    std::vector<int> avoidEnemyTarget;
    int runeCount = 0;
    platform::Sprite StarOn;
    platform::Sprite StarOff;
    int starsCount = 0;
    bool FirstGameOver = true;
    bool DoubleRunes = false;
    // Found when the screen starts.
    platform::ComponentRef<SoundManager> _SoundManager;

    // Live for the whole run of the app: a new play screen starts where the last one left off.
    static float gradientValue;
    static GradientValueIsChanged GradientValueIsChangedDel;

    // Set when the level is one pass short of its target.
    static bool CanSpawnBoss;

    // Reads the grey level; writing stores it and tells every subscriber, even when the value
    // is unchanged, without clamping.
    static float _GradientValue();
    static void _GradientValue(float value);

    // The scrollbar's value-changed handler.
    void OnValueChanged_Scrollbar();

    // Reports from the enemies: a run ended at the left marker, a contact while hidden, a
    // contact while visible. Once the level has ended they are ignored.
    void AvoidEnemy(EnemyType Type);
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
    void ADSCallBack();
    void ADSCallBack_False();
    // A video the player skipped pays nothing: handled as a failed one, so that neither the
    // revive offer nor the double button is left waiting.
    void ADSCallBack_Skipped();

    void OnVideoFinished() override { ADSCallBack(); }
    void OnVideoFailed() override { ADSCallBack_False(); }

    void OnApplicationPause(bool paused) override;
    void CheckReferences(platform::ReferenceCheck& check) const override { Check(check); }
    void Inspect(nlohmann::json& out) const override;
    const platform::HandlerTable& Handlers() const override;

protected:
    void Awake() override;
    void Start() override;

private:
    void ChangeBGColor();

    // Desktop controls: keys and the wheel step the grey, a gamepad axis sets it, P and the
    // pad's Start pause; the grey moves through the scrollbar, as a drag moves it.
    void OnDesktopKey(platform::InputKey key);
    void OnWheel(float notches);
    void OnPadAxis(float position);
    // The scrollbar as a drag would find it: on screen, usable and not covered by a window or
    // an ad; nullptr otherwise.
    platform::Scrollbar* ReachableScrollbar() const;
    void StepGrey(float step) const;

    platform::Routine Delay321();
    platform::Routine progresSliderChangeValue();
    platform::Routine GameOver();
    platform::Routine GameOverWin();
    platform::Routine LifeForADS();
    platform::Routine ADSReturnDelay321();
    // Both countdowns: the game frozen, "3", "2", "1" a second apart on `timer`, then the word
    // under `lastWordKey` with the timer's pop, and the game runs again.
    platform::Routine Countdown(platform::ComponentRef<platform::Label> timer,
                                std::string_view lastWordKey);
    // Both ends of a level: the slow-down to a stop, a pause, then the jingle, the end window
    // and its report; a won level may ask for a rating.
    platform::Routine EndSequence(bool won);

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
