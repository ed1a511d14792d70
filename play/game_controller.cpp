/*
 * Runs one play of a level from the opening countdown to the win or lose window. Enemy reports
 * come in through AddRune, AvoidEnemy and PlayerLose; they move the counters and, at a limit, hand
 * an end sequence to EndLevel, whose levelEnded_ flag makes later reports harmless. Grey input
 * goes through the scrollbar to the static gradientValue and from there, by signal, to the
 * backdrop's opacity. The global time scale is the shared state to watch: countdowns, pause, the
 * revive offer and the end sequences all freeze the game with it, so their waits are counted in
 * real seconds.
 */
#include "play/game_controller.h"

#include <algorithm>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/ads.h"
#include "common/anal_helper.h"
#include "common/localizator.h"
#include "common/localized_text.h"
#include "common/sound_manager.h"
#include "frontend/rate.h"
#include "platform/core/desktop_input.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/reference_check.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/world/animator.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/transform.h"
#include "play/sprite_tiling_helper.h"
#include "state/rune_wallet.h"
#include "state/save_key.h"
#include "state/variables.h"

float GameController::gradientValue = 0.5f;
GradientValueIsChanged GameController::GradientValueIsChangedDel;
bool GameController::CanSpawnBoss = false;

namespace {

using platform::Time;

constexpr float kCountdownStep = 1.0f;  // Delay321's and ADSReturnDelay321's `delay`
// Share of the remaining gap the progress bar closes per second of game time.
constexpr float kProgressSpeed = 0.7f;
constexpr int kSlowDownSpeed = 10;  // GameOver's and GameOverWin's `speed`
constexpr float kSlowDownFloor = 0.1f;
constexpr float kEndPause = 1.0f;
constexpr float kOfferDelay = 0.5f;
// Paid for each star above the stored best of the level, up to kMaxBonus in total.
constexpr int kBonusPerStar = 50;
constexpr int kMaxBonus = 150;
constexpr int kRateMark = 2;
constexpr const char* kCountdownDigits[] = {"3", "2", "1"};
// Twenty key presses or wheel notches cross the whole grey.
constexpr float kGreyStep = 0.05f;

// A reference that no longer resolves is skipped, so callers need not test their windows first.
void SetShown(const platform::ObjectRef& object, bool shown) {
    if (platform::Object* target = object.Get()) {
        target->SetActive(shown);
    }
}

void SetText(const platform::ComponentRef<platform::Label>& label, std::string text) {
    if (platform::Label* target = label.Get()) {
        target->SetText(std::move(text));
    }
}

// Pictures [first, last) of `pictures` show `sprite`.
void ShowPictures(const std::vector<platform::ComponentRef<platform::Image>>& pictures,
                  std::size_t first, std::size_t last, const platform::Sprite& sprite) {
    // The end is capped at the number of pictures, so a star count larger than the row lights the
    // whole row instead of reading past it.
    for (std::size_t i = first; i < std::min(last, pictures.size()); ++i) {
        if (platform::Image* picture = pictures[i].Get()) {
            picture->SetSprite(sprite);
        }
    }
}

// Negative counts become 0 before the cast; converted directly, -1 would turn into a huge unsigned
// number and select every picture.
std::size_t Count(int count) {
    return static_cast<std::size_t>(std::max(count, 0));
}

void EnableAnimatorOf(const platform::ComponentRef<platform::Label>& label) {
    const platform::Label* target = label.Get();
    if (target == nullptr) {
        return;
    }
    if (auto* animator = target->gameObject().GetComponent<platform::Animator>()) {
        animator->SetEnabled(true);
    }
}

// Looked up afresh on each call and may be nullptr, so every caller tests the result.
ADS* AdManager() {
    ADS* ads = platform::Engine::Current().FindObjectOfType<ADS>();
    if (ads == nullptr) {
        platform::Log::Write("GameController: no ad manager on this screen");
    }
    return ads;
}

platform::Preferences& Store() {
    return platform::Engine::Current().settings();
}

}  // namespace

void GameControllerRefs::Check(platform::ReferenceCheck& check) const {
    // Every wired reference is listed except AvoidEnemyCountDebug, which a screen may omit. A new
    // field in GameControllerRefs needs its own line here to be checked.
    check.In("GameController")
        .Require("LoseWindow", LoseWindow)
        .Require("LoadingWindow", LoadingWindow)
        .Require("ADSWindow", ADSWindow)
        .Require("WinWindow", WinWindow)
        .Require("PauseWindow", PauseWindow)
        .Require("RateWindow", RateWindow)
        .Require("DoubleADStxt", DoubleADStxt)
        .Require("DoubleBtn", DoubleBtn)
        .Require("WinStars", WinStars)
        .Require("WinRuneCount", WinRuneCount)
        .Require("WinRuneCount_Bonus", WinRuneCount_Bonus)
        .Require("ProgresSlider", ProgresSlider)
        .Require("GradientScrollbar", GradientScrollbar)
        .Require("BG", BG)
        .Require("StartDelayTimer", StartDelayTimer)
        .Require("ASDReturnDelayTimer", ASDReturnDelayTimer)
        .Require("SoulRuneCount", SoulRuneCount)
        .Require("Stars", Stars)
        .Require("Characters", Characters)
        .Require("CharacterPoint", CharacterPoint)
        .Require("imageColor", imageColor);
}

const platform::HandlerTable& GameController::Handlers() const {
    using platform::Handler;
    // Built once, on the first call, and shared by all instances. The strings are the names
    // handlers are known by outside this class, so renaming a method must leave its string alone.
    static const platform::HandlerTable table(
        "GameController",
        {Handler("OnValueChanged_Scrollbar", &GameController::OnValueChanged_Scrollbar),
         Handler("OnClick_Pause", &GameController::OnClick_Pause),
         Handler("OnClick_Resume", &GameController::OnClick_Resume),
         Handler("OnClick_ToMainMenu", &GameController::OnClick_ToMainMenu),
         Handler("OnClick_ToLevels", &GameController::OnClick_ToLevels),
         Handler("OnClick_Restart", &GameController::OnClick_Restart),
         Handler("OnClick_NextLevel", &GameController::OnClick_NextLevel),
         Handler("OnClick_YesADS", &GameController::OnClick_YesADS),
         Handler("OnClick_NoADS", &GameController::OnClick_NoADS),
         Handler("OnClick_DoubleRune", &GameController::OnClick_DoubleRune),
         // Scripts pass the enemy kind by its stored number.
         {"AvoidEnemy", platform::HandlerArgKind::Int,
          [](platform::Component& c, const platform::HandlerArg& arg) {
              static_cast<GameController&>(c).AvoidEnemy(
                  static_cast<EnemyType>(std::get<int>(arg)));
          }},
         Handler("AddRune", &GameController::AddRune),
         Handler("PlayerLose", &GameController::PlayerLose),
         Handler("ADSCallBack", &GameController::ADSCallBack),
         Handler("ADSCallBack_False", &GameController::ADSCallBack_False),
         Handler("ADSCallBack_Skipped", &GameController::ADSCallBack_Skipped)});
    return table;
}

void GameController::Inspect(nlohmann::json& out) const {
    out["avoidEnemy"] = avoidEnemy;
    // Shows the largest int when the current level has no target.
    out["target"] = LevelTarget();
    out["runeCount"] = runeCount;
    out["starsCount"] = starsCount;
    out["FirstGameOver"] = FirstGameOver;
    out["DoubleRunes"] = DoubleRunes;
    out["levelEnded"] = levelEnded_;
}

// ---- Lifecycle ----------------------------------------------------------------------------

void GameController::Awake() {
    PlaceHero();
    // The flag is static and outlives the screen: without this reset, a level left one pass short
    // of its target would let the next one start with the boss already allowed.
    CanSpawnBoss = false;
}

void GameController::PlaceHero() {
    const int index = Variables::CurrentCharacter;
    // The range is tested first, so the null test never indexes outside the list.
    if (index < 0 || index >= static_cast<int>(Characters.size()) ||
        Characters[static_cast<std::size_t>(index)] == nullptr) {
        platform::Log::Write("GameController: no hero template " + std::to_string(index));
        return;
    }
    platform::Object& hero = engine().Instantiate(*Characters[static_cast<std::size_t>(index)]);
    if (platform::Object* point = CharacterPoint.Get()) {
        platform::Transform& transform = platform::Transform::Of(hero);
        // The point's world position is written as the hero's local one; the two agree as long as
        // the hero has no transformed parent.
        transform.SetLocalPosition(platform::Transform::Of(*point).position());
        transform.SetLocalRotation(0.0f);
    }
}

void GameController::Start() {
    _SoundManager = engine().FindObjectOfType<SoundManager>();
    SetText(SoulRuneCount, std::to_string(runeCount));
    // The row of pictures defines the starting stars: three wired pictures give three stars.
    starsCount = static_cast<int>(Stars.size());
    ShowPictures(Stars, 0, Stars.size(), StarOn);
    if (platform::Slider* slider = ProgresSlider.Get()) {
        slider->SetValue(0.0f);
        // The bar is measured in passes, so with a target of 20 it is full at 20 enemies avoided.
        slider->SetMaxValue(static_cast<float>(LevelTarget()));
    }
    // The signal is static while controllers come and go with the screen, so each new controller
    // connects itself.
    GradientValueIsChangedDel.Connect(*this, &GameController::ChangeBGColor);
    StartCoroutine(Delay321());
    if (SoundManager* sound = _SoundManager.Get()) {
        sound->PlayMusic();
    }
    // Endless play has no target to approach, so the bar is hidden; its update routine still
    // starts below and simply finds avoidEnemy at 0.
    if (platform::Slider* slider = ProgresSlider.Get(); slider && Variables::InfinityLvl) {
        slider->gameObject().SetActive(false);
    }
    StartCoroutine(progresSliderChangeValue());
    platform::DesktopInput& input = engine().Module<platform::DesktopInput>();
    input.onKeyDown().Connect(*this, &GameController::OnDesktopKey);
    input.onWheel().Connect(*this, &GameController::OnWheel);
    input.onPadAxis().Connect(*this, &GameController::OnPadAxis);
}

void GameController::OnApplicationPause(bool) {
    // Either way: going away opens the pause window, coming back finds the scale at 0.
    OnClick_Pause();
}

// ---- Gradient control and backdrop colour -------------------------------------------------

float GameController::_GradientValue() {
    return gradientValue;
}

void GameController::_GradientValue(float value) {
    gradientValue = value;
    // Raised after the store because ChangeBGColor takes no argument and reads gradientValue
    // itself.
    GradientValueIsChangedDel.Raise();
}

void GameController::OnValueChanged_Scrollbar() {
    if (const platform::Scrollbar* scrollbar = GradientScrollbar.Get()) {
        _GradientValue(scrollbar->value());
    }
}

void GameController::OnDesktopKey(platform::InputKey key) {
    switch (key) {
        case platform::InputKey::Left:
        case platform::InputKey::A:
            StepGrey(-kGreyStep);
            break;
        case platform::InputKey::Right:
        case platform::InputKey::D:
            StepGrey(kGreyStep);
            break;
        case platform::InputKey::P:
        case platform::InputKey::PadStart:
            // Behind a full-screen ad the game cannot be reached, as with the pause button. The
            // same key resumes from the pause window, as its resume button does.
            if (engine().clock().held()) {
                break;
            }
            // With the pause window closed the key goes through OnClick_Pause, which does nothing
            // unless the game runs at full speed, so the key has no effect during a countdown.
            if (const platform::Object* pause = PauseWindow.Get(); pause && pause->activeSelf()) {
                OnClick_Resume();
            } else {
                OnClick_Pause();
            }
            break;
    }
}

void GameController::OnWheel(float notches) {
    // Sign and size both count: two notches move the grey by 0.1, a negative amount moves it back.
    StepGrey(notches * kGreyStep);
}

void GameController::OnPadAxis(float position) {
    if (platform::Scrollbar* scrollbar = ReachableScrollbar()) {
        // The axis position becomes the bar's value directly, unlike keys and wheel, which add to
        // the current value.
        scrollbar->SetValue(position);
    }
}

platform::Scrollbar* GameController::ReachableScrollbar() const {
    platform::Scrollbar* scrollbar = GradientScrollbar.Get();
    // The time scale is not tested, so the grey can already be set while the opening countdown
    // holds the game frozen.
    if (scrollbar == nullptr || !scrollbar->gameObject().activeInHierarchy() ||
        !scrollbar->interactable() || engine().clock().held()) {
        return nullptr;
    }
    for (const platform::ObjectRef* window : {&PauseWindow, &ADSWindow, &WinWindow, &LoseWindow}) {
        if (const platform::Object* shown = window->Get(); shown && shown->activeInHierarchy()) {
            return nullptr;
        }
    }
    return scrollbar;
}

void GameController::StepGrey(float step) const {
    if (platform::Scrollbar* scrollbar = ReachableScrollbar()) {
        scrollbar->SetValue(scrollbar->value() + step);
    }
}

void GameController::ChangeBGColor() {
    // The backdrop keeps its authored tint; only its opacity follows the grey level.
    if (platform::SpriteRenderer* backdrop = BG.Get()) {
        backdrop->SetColor(backdrop->color().WithAlpha(gradientValue));
    }
}

// ---- Countdown and progress ---------------------------------------------------------------

platform::Routine GameController::Delay321() {
    // Not a coroutine itself: it passes on the routine Countdown returns, as ADSReturnDelay321
    // does.
    return Countdown(StartDelayTimer, "start");
}

platform::Routine GameController::ADSReturnDelay321() {
    return Countdown(ASDReturnDelayTimer, "run");
}

// The timer reference is taken by value because the routine outlives the call that made it. The
// key is a view, so its text must live until the end of the countdown; both callers pass literals.
platform::Routine GameController::Countdown(platform::ComponentRef<platform::Label> timer,
                                            std::string_view lastWordKey) {
    Time::SetTimeScale(0.0f);
    // The scale is 0 here, so a wait in game time would not end. One empty second, then three
    // digits of one second each, make four real seconds before the game runs.
    co_await platform::WaitForRealSeconds(kCountdownStep);
    for (const char* digit : kCountdownDigits) {
        SetText(timer, digit);
        co_await platform::WaitForRealSeconds(kCountdownStep);
    }
    EnableAnimatorOf(timer);
    SetText(timer, Localizator::GetTextValue(lastWordKey));
    Time::SetTimeScale(1.0f);
}

platform::Routine GameController::progresSliderChangeValue() {
    for (;;) {
        if (platform::Slider* slider = ProgresSlider.Get()) {
            // Each frame closes part of the gap, so the bar slows as it nears the count. With 10
            // passes, the bar at 0 and a frame of 0.02 s, t is 0.014 and the bar moves to 0.14.
            // The cap at 1 stops a long frame from overshooting, and since deltaTime is game time,
            // the bar rests while the game is frozen.
            const float t = std::min(kProgressSpeed * Time::deltaTime(), 1.0f);
            const float value = slider->value();
            slider->SetValue(value + (static_cast<float>(avoidEnemy) - value) * t);
        }
        co_await platform::WaitForFrame();
    }
}

int GameController::LevelTarget() const {
    const int level = Variables::CurrentLevel;
    if (level < 0 || level >= static_cast<int>(avoidEnemyTarget.size())) {
        // Without a target the level cannot be won; it can still be lost or left.
        return std::numeric_limits<int>::max();
    }
    return avoidEnemyTarget[static_cast<std::size_t>(level)];
}

// ---- Enemy reports ------------------------------------------------------------------------

void GameController::AddRune() {
    if (levelEnded_) {
        return;
    }
    // The tally belongs to this level; LevelWon pays it into the wallet, while a lost level pays
    // nothing.
    ++runeCount;
    SetText(SoulRuneCount, std::to_string(runeCount));
    if (SoundManager* sound = _SoundManager.Get()) {
        sound->PlaySound(SoundManager::ChooseSound::GrabRune);
    }
}

void GameController::AvoidEnemy(EnemyType Type) {
    // A boss2mini passing by does not count towards the target.
    if (levelEnded_ || Type == EnemyType::boss2mini) {
        return;
    }
    ++avoidEnemy;
    SetText(AvoidEnemyCountDebug, std::to_string(avoidEnemy));
    // The count goes back to 0 after the debug label has shown it, so endless play does not reach
    // a positive target and the level goes on until it is lost or left.
    if (Variables::InfinityLvl) {
        avoidEnemy = 0;
    }
    const int target = LevelTarget();
    // With a target of 20, the 19th pass allows the boss and the 20th wins the level.
    if (avoidEnemy == target - 1) {
        CanSpawnBoss = true;
    }
    if (avoidEnemy < target) {
        return;
    }
    LevelWon();
}

void GameController::LevelWon() {
    SetText(WinRuneCount, std::to_string(runeCount));
    ShowPictures(WinStars, 0, Count(starsCount), StarOn);
    const std::string key = SaveKey::LevelStars(Variables::CurrentLevel);
    // The old best is kept in a local because the bonus below needs it after the store may have
    // been overwritten.
    const int stored = Store().GetInt(key, 0);
    if (stored < starsCount) {
        Store().SetInt(key, starsCount);
    }
    // Only improvement pays: finishing with 3 stars over a best of 1 gives (3 - 1) * 50 = 100,
    // finishing with 2 over a best of 3 gives 0. With 12 runes collected, the first case credits
    // 112.
    const int bonus =
        std::clamp(starsCount > stored ? (starsCount - stored) * kBonusPerStar : 0, 0, kMaxBonus);
    SetText(WinRuneCount_Bonus, "+" + std::to_string(bonus));
    RuneWallet::Credit(Store(), runeCount + bonus);
    EndLevel(GameOverWin());
}

void GameController::PlayerLose(bool bossInvoke) {
    if (levelEnded_) {
        return;
    }
    // A boss contact skips the stars and ends the level at once. Otherwise a hit costs one star:
    // from 3 to 2 play goes on, from 1 to 0 falls through to the end or the offer.
    if (starsCount != 0 && !bossInvoke) {
        --starsCount;
        // The whole row is darkened first and the remaining stars lit again, so the pictures match
        // the count whatever they showed before.
        ShowPictures(Stars, 0, Stars.size(), StarOff);
        ShowPictures(Stars, 0, Count(starsCount), StarOn);
        if (SoundManager* sound = _SoundManager.Get()) {
            sound->PlaySound(SoundManager::ChooseSound::LoseStar);
        }
        if (starsCount > 0) {
            return;
        }
    }
    // The revive is offered once per level and needs a network for its video. levelEnded_ stays
    // false while the offer is open, since the level may still continue.
    if (!FirstGameOver || !engine().device().networkReachable() || bossInvoke) {
        EndLevel(GameOver());
        return;
    }
    StartCoroutine(LifeForADS());
    FirstGameOver = false;
}

// ---- End of the level ---------------------------------------------------------------------

void GameController::EndLevel(platform::Routine sequence) {
    if (levelEnded_) {
        return;
    }
    // Set before the sequence starts, because the game keeps moving during the slow-down and
    // enemies can still report.
    levelEnded_ = true;
    StartCoroutine(std::move(sequence));
}

bool GameController::SlowDownStep(int speed) {
    const float scale = Time::timeScale();
    if (scale <= kSlowDownFloor) {
        Time::SetTimeScale(0.0f);
        return false;
    }
    // Uses unscaled time: scaled time would shrink with the scale and drag the stop out. With a
    // coefficient of 1 and frames of 0.02 s, each step takes off 0.2, so the scale goes 1, 0.8,
    // 0.6 and so on; once it is at or below the floor, the next call sets it to exactly 0.
    Time::SetTimeScale(std::clamp(scale - Time::unscaledDeltaTime() * static_cast<float>(speed) *
                                              SpriteTilingHelper::TilingSpeedCoefficient,
                                  0.0f, 1.0f));
    return true;
}

platform::Routine GameController::GameOver() {
    return EndSequence(false);
}

platform::Routine GameController::GameOverWin() {
    return EndSequence(true);
}

platform::Routine GameController::EndSequence(bool won) {
    const int speed = kSlowDownSpeed;
    while (SlowDownStep(speed)) {
        co_await platform::WaitForFrame();
    }
    // The game is already at a standstill, hence real seconds.
    co_await platform::WaitForRealSeconds(kEndPause);
    if (SoundManager* sound = _SoundManager.Get()) {
        sound->PlaySound(won ? SoundManager::ChooseSound::Win : SoundManager::ChooseSound::Lose);
        sound->OnMainMusic();
        sound->StopMusic();
    }
    SetShown(won ? WinWindow : LoseWindow, true);
    SetShown(imageColor, true);
    if (won) {
        AnalHelper::SendProgressEvent(AnalHelper::StandartProgress::LEVEL, Variables::CurrentLevel);
    } else {
        AnalHelper::SendProgressEvent("LEVEL_FAILED", Variables::CurrentLevel);
    }
    ADS::HideBanner();
    if (won) {
        ShowRateRule();
    }
}

void GameController::ShowRateRule() const {
    const int wins = Store().GetInt(Variables::RateAfter2Win_SaveKey, 0);
    const int rated = Store().GetInt(Rate::PlayerRatedSaveKey, 0);
    // The counter rises by one per win, so starting from 0 the third win finds it at 2 and asks.
    // It is not raised then, so an unrated player is asked again after the next win; once rated,
    // the count moves on past the mark.
    if (wins == kRateMark && rated == 0) {
        if (RateWindow != nullptr) {
            engine().Instantiate(*RateWindow, &gameObject());
        }
        return;
    }
    Store().SetInt(Variables::RateAfter2Win_SaveKey, wins + 1);
}

// ---- Pause and navigation -----------------------------------------------------------------

void GameController::OnClick_Pause() {
    // Pausing works only at full speed. In a countdown, an offer or an end sequence the scale
    // differs from 1, and pausing there would let OnClick_Resume restart a game that must stay
    // stopped.
    if (Time::timeScale() != 1.0f) {
        return;
    }
    SetShown(PauseWindow, true);
    Time::SetTimeScale(0.0f);
    PlayClick();
    ++ADS::countADS;
}

void GameController::OnClick_Resume() {
    SetShown(PauseWindow, false);
    Time::SetTimeScale(1.0f);
    PlayClick();
    ++ADS::countADS;
}

void GameController::OnClick_ToMainMenu() {
    Navigate("StartScreen");
}

void GameController::OnClick_ToLevels() {
    Navigate("Levels");
}

void GameController::OnClick_Restart() {
    SetShown(LoadingWindow, true);
    // Pause and the end sequences leave the scale at 0, and it is put back before the screen is
    // left.
    Time::SetTimeScale(1.0f);
    PlayClick();
    ++ADS::countADS;
    AnalHelper::SendButtonEvent("START", "RESTART");
    if (ADS* ads = AdManager()) {
        ads->ShowInterstitialAndLoadScene("Game");
    }
}

void GameController::OnClick_NextLevel() {
    SetShown(LoadingWindow, true);
    Time::SetTimeScale(1.0f);
    // Changed before the screen is loaded again, because the new controller picks its target by
    // this index. The last level repeats: were LevelsMax 30, level 29 would stay 29.
    Variables::CurrentLevel = std::clamp(Variables::CurrentLevel + 1, 0, Variables::LevelsMax - 1);
    PlayClick();
    ++ADS::countADS;
    AnalHelper::SendButtonEvent("START", "NEXT_LEVEL");
    if (ADS* ads = AdManager()) {
        ads->ShowInterstitialAndLoadScene("Game");
    }
}

void GameController::Navigate(const char* screenName) {
    SetShown(LoadingWindow, true);
    Time::SetTimeScale(1.0f);
    PlayClick();
    ++ADS::countADS;
    if (ADS* ads = AdManager()) {
        ads->ShowInterstitialAndLoadScene(screenName);
    }
}

void GameController::PlayClick() const {
    if (SoundManager* sound = _SoundManager.Get()) {
        sound->PlaySound(SoundManager::ChooseSound::Click);
    }
}

// ---- Revive and double-reward offers ------------------------------------------------------

platform::Routine GameController::LifeForADS() {
    // Frozen before the short wait, so nothing else can hit the hero while the offer is on its
    // way.
    Time::SetTimeScale(0.0f);
    co_await platform::WaitForRealSeconds(kOfferDelay);
    SetText(DoubleADStxt, LocalizedText::UpperCase(Localizator::GetTextValue("GameNewLife")));
    SetShown(ADSWindow, true);
}

void GameController::OnClick_YesADS() {
    PlayClick();
    ++ADS::countADS;
    // The answer comes later through OnVideoFinished or OnVideoFailed; until then the game stays
    // frozen with the star count at 0.
    ShowVideo();
    SetShown(ADSWindow, false);
}

// Also the path of a failed or skipped video, so it serves both offers. DoubleRunes tells them
// apart: for a revive the level is now lost, for a doubling it is already won and just the button
// is given back for another try.
void GameController::OnClick_NoADS() {
    PlayClick();
    ++ADS::countADS;
    if (platform::Button* button = DoubleBtn.Get()) {
        button->SetInteractable(true);
    }
    SetShown(ADSWindow, false);
    if (!DoubleRunes) {
        EndLevel(GameOver());
    }
}

void GameController::OnClick_DoubleRune() {
    SetText(DoubleADStxt, LocalizedText::UpperCase(Localizator::GetTextValue("DOUBLEads")));
    // Must be set before the video is requested, since ADSCallBack and OnClick_NoADS choose their
    // branch by it.
    DoubleRunes = true;
    if (platform::Button* button = DoubleBtn.Get()) {
        button->SetInteractable(false);
    }
    ++ADS::countADS;
    ShowVideo();
    PlayClick();
    ++ADS::countADS;
}

void GameController::ShowVideo() const {
    if (ADS* ads = AdManager()) {
        ads->ShowVideoAds();
    }
}

void GameController::ADSCallBack() {
    if (DoubleRunes) {
        // LevelWon has already paid these runes once, so paying the same tally again doubles them;
        // the star bonus is not doubled. It must come before the multiplication: with 12 runes the
        // wallet gets 12 more and the label shows 24.
        RuneWallet::Credit(Store(), runeCount);
        runeCount *= 2;
        SetText(WinRuneCount, std::to_string(runeCount));
        AnalHelper::SendAdsEvent(AnalHelper::AdsType::REWARDED_UNITY, "DOUBLE", false);
        return;
    }
    // The revive gives back a single star, 0 to 1, and the countdown sets the game running again.
    // FirstGameOver is already false, so losing this star ends the level.
    ++starsCount;
    ShowPictures(Stars, 0, Count(starsCount), StarOn);
    StartCoroutine(ADSReturnDelay321());
    AnalHelper::SendAdsEvent(AnalHelper::AdsType::REWARDED_UNITY, "RESPAWN", false);
}

void GameController::ADSCallBack_False() {
    OnClick_NoADS();
}

void GameController::ADSCallBack_Skipped() {
    ADSCallBack_False();
}
