#include "autoplay/auto_player.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "enemies/enemy_ctrl.h"
#include "platform/automation/frame_driver.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/services/interstitial_ad_service.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/selectable.h"
#include "platform/world/contact_area_2d.h"
#include "platform/world/transform.h"
#include "play/game_controller.h"
#include "state/variables.h"

namespace {

// Enough samples for a long reaction at a high frame rate; older ones are never needed.
constexpr std::size_t kSampleCount = 4096;
// A level that has not ended after this much real time is reported as stuck.
constexpr double kLevelLimitSeconds = 900.0;

bool Shown(const platform::ObjectRef& object) {
    const platform::Object* target = object.Get();
    return target != nullptr && target->activeInHierarchy();
}

}  // namespace

AutoPlayer::Settings AutoPlayer::Settings::From(const platform::AppSettings& settings) {
    Settings out;
    out.reactionSeconds = static_cast<float>(
        std::max(0.0, settings.GetNumber("autoplay.reactionSeconds", out.reactionSeconds)));
    out.dragSpeed =
        static_cast<float>(std::max(0.0, settings.GetNumber("autoplay.dragSpeed", out.dragSpeed)));
    return out;
}

AutoPlayer::AutoPlayer(platform::Engine& engine, Settings settings)
    : engine_(engine), settings_(settings), samples_(kSampleCount, Sample{-1.0, 0.0f}) {}

void AutoPlayer::Forget() {
    controller_.Reset();
    enemies_.clear();
}

GameController* AutoPlayer::Controller() {
    if (GameController* known = controller_.Get()) {
        return known;
    }
    GameController* controller = engine_.FindObjectOfType<GameController>();
    controller_ = controller;
    enemies_.clear();
    if (controller == nullptr) {
        return nullptr;
    }
    // Every enemy is on the screen from its start; the bosses wait switched off.
    std::vector<EnemyCtrl*> found;
    for (const auto& root : engine_.roots()) {
        root->GetComponentsInChildren(found, true);
    }
    enemies_.assign(found.begin(), found.end());
    if (platform::Object* point = controller->CharacterPoint.Get()) {
        heroX_ = platform::Transform::Of(*point).position().x;
    }
    return controller;
}

void AutoPlayer::Step(float realDelta) {
    clock_ += realDelta;
    GameController* controller = Controller();
    if (controller == nullptr) {
        return;
    }
    AnswerWindows(*controller);
    Steer(*controller, realDelta);
}

void AutoPlayer::Steer(GameController& controller, float realDelta) {
    float seen = 0.0f;
    if (NearestGrey(seen)) {
        RememberGrey(seen);
    }
    platform::Scrollbar* scrollbar = controller.GradientScrollbar.Get();
    float target = 0.0f;
    if (scrollbar == nullptr || !scrollbar->IsInteractable() || !GreySeenReactionAgo(target)) {
        return;
    }
    const float value = scrollbar->value();
    const float reach = settings_.dragSpeed * realDelta;
    const float next = value + std::clamp(target - value, -reach, reach);
    if (next != value) {
        scrollbar->SetValue(next);
    }
}

bool AutoPlayer::NearestGrey(float& grey) const {
    // The one still coming at the hero counts first; one that already touched it is leaving.
    const EnemyCtrl* nearest = nullptr;
    bool nearestComing = false;
    float nearestDistance = 0.0f;
    for (const platform::ComponentRef<EnemyCtrl>& ref : enemies_) {
        const EnemyCtrl* enemy = ref.Get();
        // The run flag first: most enemies stand waiting, and it is cheaper than the hierarchy.
        if (enemy == nullptr || !enemy->_EnemyIsMove() ||
            !enemy->gameObject().activeInHierarchy()) {
            continue;
        }
        const platform::ContactArea2D* collider = enemy->_Collider.Get();
        const bool coming = collider != nullptr && collider->enabled();
        const float distance =
            std::abs(platform::Transform::Of(enemy->gameObject()).position().x - heroX_);
        if (nearest == nullptr || (coming && !nearestComing) ||
            (coming == nearestComing && distance < nearestDistance)) {
            nearest = enemy;
            nearestComing = coming;
            nearestDistance = distance;
        }
    }
    if (nearest == nullptr) {
        return false;
    }
    grey = std::clamp((nearest->hideGradientValueMin + nearest->hideGradientValueMax) * 0.5f, 0.0f,
                      1.0f);
    return true;
}

void AutoPlayer::RememberGrey(float grey) {
    samples_[nextSample_] = {clock_, grey};
    nextSample_ = (nextSample_ + 1) % samples_.size();
}

bool AutoPlayer::GreySeenReactionAgo(float& grey) const {
    const double seenBy = clock_ - settings_.reactionSeconds;
    // Newest first: the first sample old enough is what the hand follows now.
    std::size_t at = nextSample_;
    for (std::size_t i = 1; i <= samples_.size(); ++i) {
        at = at == 0 ? samples_.size() - 1 : at - 1;
        const Sample& sample = samples_[at];
        if (sample.time < 0.0) {
            return false;
        }
        if (sample.time <= seenBy + 1e-9) {
            grey = sample.grey;
            return true;
        }
    }
    return false;
}

void AutoPlayer::AnswerWindows(GameController& controller) {
    if (engine_.Module<platform::InterstitialAdService>().showing() != nullptr) {
        Press("AdClose");
        return;
    }
    // A video takes the player's time and may not come; the offer is turned down.
    if (Shown(controller.ADSWindow)) {
        Press("NoADS");
    }
}

bool AutoPlayer::Press(const char* name) const {
    platform::Object* object = engine_.Find(name);
    if (object == nullptr) {
        return false;
    }
    const auto* control = object->GetComponent<platform::Selectable>();
    if (control == nullptr || !control->IsInteractable()) {
        return false;
    }
    const platform::Vector2 centre = platform::RectTransform::Of(*object).WorldRect().center();
    auto& events = engine_.Module<platform::EventSystem>();
    events.PointerDown(centre);
    events.PointerUp(centre);
    return true;
}

// ---- Playing levels in turn ---------------------------------------------------------------

namespace {

struct LevelRun {
    platform::Engine& engine;
    platform::FrameDriver& driver;
    AutoPlayer& player;
    double frameSeconds;
    int loads = 0;

    void Frame() {
        player.Step(static_cast<float>(frameSeconds));
        driver.StepFrame(frameSeconds);
    }

    // Plays until the win or lose window shows; nullptr when the level does not end in time.
    GameController* PlayToEnd() {
        player.Forget();
        GameController* controller = engine.FindObjectOfType<GameController>();
        if (controller == nullptr) {
            return nullptr;
        }
        for (double t = 0.0; t < kLevelLimitSeconds; t += frameSeconds) {
            Frame();
            if (Shown(controller->WinWindow) || Shown(controller->LoseWindow)) {
                return controller;
            }
        }
        return nullptr;
    }

    // Presses `button` (after closing the rating prompt, if one came) until the next screen
    // has loaded; false when it never does.
    bool MoveOn(const char* button) {
        const int before = loads;
        bool pressed = false;
        for (double t = 0.0; loads == before && t < kLevelLimitSeconds; t += frameSeconds) {
            if (!pressed) {
                // The prompt covers the window: ask again later, as a player in a hurry does.
                player.Press("No");
                pressed = player.Press(button);
            }
            Frame();
        }
        return loads != before;
    }
};

}  // namespace

int RunAutoplay(platform::Engine& engine, platform::FrameDriver& driver, double fps, int firstLevel,
                int lastLevel, std::ostream& out) {
    AutoPlayer player(engine, AutoPlayer::Settings::From(engine.appSettings()));
    LevelRun run{engine, driver, player, 1.0 / fps};
    const int listener =
        engine.screens().AddLoadedListener([&run](const std::string&) { ++run.loads; });
    Variables::CurrentLevel = firstLevel;
    Variables::InfinityLvl = false;
    int code = engine.LoadScreen("Game") ? 0 : 1;
    for (int level = firstLevel; code == 0 && level <= lastLevel; ++level) {
        const double start = engine.clock().time();
        const GameController* controller = run.PlayToEnd();
        const bool won = controller != nullptr && Shown(controller->WinWindow);
        nlohmann::json line;
        line["level"] = level;
        line["won"] = won;
        line["stars"] = controller != nullptr ? controller->starsCount : 0;
        line["runes"] = controller != nullptr ? controller->runeCount : 0;
        line["seconds"] = engine.clock().time() - start;
        out << line.dump() << '\n' << std::flush;
        if (controller == nullptr) {
            code = 1;
        } else if (level < lastLevel) {
            // A lost level is not replayed: the restart button loads the next one instead.
            if (!won) {
                Variables::CurrentLevel = level + 1;
            }
            code = run.MoveOn(won ? "NextLevel" : "Restart") ? 0 : 1;
        }
    }
    engine.screens().RemoveLoadedListener(listener);
    return code;
}
