/*
 * Runs a level's enemy schedule and its speed factor as two coroutines that Start launches side by
 * side. The schedule plays the tutorial if it is due, then loops: pause, look whether Enemy is
 * still running, and if not choose another and start it. A choice goes from the current level to
 * its list of pack indices, to one pack, to one enemy in it, and a boss may then take its place.
 * The speed factor is published through SpriteTilingHelper, where the tutorial's slow-down reads
 * it too.
 */
#include "enemies/level_content_manager.h"

#include <algorithm>

#include "common/anal_helper.h"
#include "common/firebase_send_analytics.h"
#include "common/localizator.h"
#include "common/localized_text.h"
#include "common/sound_manager.h"
#include "enemies/enemy_ctrl.h"
#include "platform/core/engine.h"
#include "platform/core/preferences.h"
#include "platform/core/random.h"
#include "platform/core/reference_check.h"
#include "platform/core/time.h"
#include "platform/ui/label.h"
#include "platform/ui/scrollbar.h"
#include "play/game_controller.h"
#include "play/sprite_tiling_helper.h"
#include "state/save_key.h"
#include "state/variables.h"

namespace {

using platform::Time;

constexpr float kSpawnPauseMin = 0.3f;
constexpr float kSpawnPauseMax = 1.1f;
constexpr int kTutorialLevel = 0;
// Position in the first pack, so that pack needs at least two enemies; TutorialIsDue checks this
// before the schedule indexes it.
constexpr std::size_t kTutorialEnemy = 1;
constexpr float kTutorialRunBeforeStop = 2.0f;
constexpr float kTutorialStopSpeed = 3.0f;
constexpr float kStoppedScale = 0.1f;
constexpr float kTutorialMessageSeconds = 3.0f;
constexpr std::string_view kTutorialTextKey = "tutor0";
constexpr std::string_view kTutorialDoneEvent = "Тутор завершен 0";

// The tutorial's waits end early when their enemy is gone.
bool IsHidden(const platform::ComponentRef<EnemyCtrl>& enemy) {
    const EnemyCtrl* target = enemy.Get();
    return target == nullptr || target->isHideByGradient_();
}

// A missing enemy counts as standing still, so the schedule goes on to choose another instead of
// waiting for it.
bool IsMoving(const platform::ComponentRef<EnemyCtrl>& enemy) {
    const EnemyCtrl* target = enemy.Get();
    return target != nullptr && target->_EnemyIsMove();
}

}  // namespace

// Boss is left out of the check because an empty list is a valid state for it.
void LevelContentManagerRefs::Check(platform::ReferenceCheck& check) const {
    check.In("LevelContentManager")
        .Require("GradientScrollbar", GradientScrollbar)
        .Require("TextLine", TextLine)
        .Require("TutorArrow", TutorArrow)
        .Require("TextInfo", TextInfo);
}

const platform::HandlerTable& LevelContentManager::Handlers() const {
    static const platform::HandlerTable table(
        "LevelContentManager",
        {platform::Handler("ADSHandlerFinished", &LevelContentManager::ADSHandlerFinished)});
    return table;
}

void LevelContentManager::Awake() {
    // The published factor is static, so without this the speed reached in an earlier level would
    // last until IncreaseSpeed first writes it.
    SpriteTilingHelper::TilingSpeedCoefficient = SpeedCoefficient_Min;
}

void LevelContentManager::Start() {
    soundManager_ = engine().FindObjectOfType<SoundManager>();
    StartCoroutine(IncreaseSpeed());
    StartCoroutine(EnemySpawning());
}

// Both values must go back: IncreaseSpeed keeps adding to SpeedCoefficient, so resetting only the
// published factor would be undone on its next pass.
void LevelContentManager::ADSHandlerFinished() {
    SpeedCoefficient = SpeedCoefficient_Min;
    SpriteTilingHelper::TilingSpeedCoefficient =
        std::clamp(SpeedCoefficient_Min, SpeedCoefficient_Min, SpeedCoefficient_Max);
}

EnemyCtrl* LevelContentManager::BossOfLevel(int level) const {
    int index = -1;
    switch (level) {
        case 3:
            index = 0;
            break;
        case 7:
            index = 1;
            break;
        case 11:
            index = 2;
            break;
        default:
            return nullptr;
    }
    // A list shorter than the level needs gives nullptr: with one boss wired, level 7 asks for
    // entry 1 and the ordinary enemy stays chosen.
    return index < static_cast<int>(Boss.size()) ? Boss[index].Get() : nullptr;
}

void LevelContentManager::SetNewEnemy() {
    // Content that failed to load leaves the level without enemies rather than reading past
    // its lists.
    const int level = Variables::CurrentLevel;
    if (level < 0 || level >= static_cast<int>(_LevelsEnemiesI.size()) ||
        _LevelsEnemiesI[level].EnemyTypeI.empty()) {
        return;
    }
    const std::vector<int>& list = _LevelsEnemiesI[level].EnemyTypeI;
    // This is a position in the level's list, not a pack number; the list entry found there names
    // the pack.
    enemyPack_I = platform::Random::Range(0, static_cast<int>(list.size()));
    const EnemiesPack& pack = _EnemiesPack.at(list[enemyPack_I]);
    if (pack.EnemyCtrl.empty()) {
        return;
    }
    // One position for every pack, moved before it is used.
    enemyConcrete_I += 1;
    // Packs differ in size, so the shared position may overshoot: 3 in a pack of five becomes 4,
    // and a pack of three turns that back to 0.
    if (enemyConcrete_I >= static_cast<int>(pack.EnemyCtrl.size())) {
        enemyConcrete_I = 0;
    }
    Enemy = pack.EnemyCtrl[enemyConcrete_I];

    if (!GameController::CanSpawnBoss) {
        return;
    }
    if (EnemyCtrl* boss = BossOfLevel(Variables::CurrentLevel)) {
        // The boss is switched on before the schedule calls its EnemyMove, and it replaces the
        // ordinary enemy already chosen above.
        boss->gameObject().SetActive(true);
        Enemy = boss;
        if (SoundManager* sound = soundManager_.Get()) {
            sound->OnBossMusic();
        }
    }
}

bool LevelContentManager::TutorialIsDue() const {
    const bool hasTutor =
        !_EnemiesPack.empty() && _EnemiesPack.front().EnemyCtrl.size() > kTutorialEnemy;
    return Variables::CurrentLevel == kTutorialLevel && hasTutor &&
           engine().settings().GetInt(SaveKey::TutorialIsDone(kTutorialLevel), 0) == 0;
}

void LevelContentManager::SetTutorHintsShown(bool shown) const {
    for (const platform::ObjectRef& hint : {TextLine, TutorArrow}) {
        if (platform::Object* target = hint.Get()) {
            target->SetActive(shown);
        }
    }
}

void LevelContentManager::SetScrollbarInteractable(bool interactable) const {
    if (platform::Scrollbar* scrollbar = GradientScrollbar.Get()) {
        scrollbar->SetInteractable(interactable);
    }
}

void LevelContentManager::FinishTutorial() const {
    if (platform::Label* info = TextInfo.Get()) {
        info->SetText("");
    }
    // Stored only after the closing message, so a tutorial left halfway is due again next time.
    engine().settings().SetInt(SaveKey::TutorialIsDone(kTutorialLevel), 1);
    FirebaseSendAnalytics::LogEvent(kTutorialDoneEvent);
    AnalHelper::SendProgressEvent(AnalHelper::StandartProgress::TUTOR, kTutorialLevel);
}

platform::Routine LevelContentManager::EnemySpawning() {
    if (TutorialIsDue()) {
        const platform::ComponentRef<EnemyCtrl> tutor =
            _EnemiesPack.front().EnemyCtrl[kTutorialEnemy];
        Enemy = tutor;
        SetScrollbarInteractable(false);
        tutor->EnemyMove();
        // Replaces the random grey the run just drew.
        tutor->SetColor(targetColorValueTutor);
        co_await platform::WaitForSeconds(kTutorialRunBeforeStop);

        // Steps use unscaled time, since scaled steps would shrink as the game slows. At 60 frames
        // a second and factor 2 each step is 3 * 2 / 60 = 0.1, so the stop takes about nine
        // frames.
        while (Time::timeScale() > kStoppedScale) {
            Time::SetTimeScale(
                std::clamp(Time::timeScale() - Time::unscaledDeltaTime() * kTutorialStopSpeed *
                                                   SpriteTilingHelper::TilingSpeedCoefficient,
                           0.0f, 1.0f));
            co_await platform::WaitForFrame();
        }
        Time::SetTimeScale(0.0f);
        SetScrollbarInteractable(true);
        SetTutorHintsShown(true);

        if (!IsHidden(tutor)) {
            co_await platform::WaitUntil([tutor] { return IsHidden(tutor); });
        }
        if (platform::Scrollbar* scrollbar = GradientScrollbar.Get()) {
            // Puts the control on the very value the enemy was painted with; the lock below then
            // holds it there until the run ends.
            scrollbar->SetValue(targetColorValueTutor);
        }
        Time::SetTimeScale(1.0f);
        SetScrollbarInteractable(false);
        SetTutorHintsShown(false);

        if (IsMoving(tutor)) {
            co_await platform::WaitUntil([tutor] { return !IsMoving(tutor); });
        }
        SetScrollbarInteractable(true);
        if (platform::Label* info = TextInfo.Get()) {
            info->SetText(LocalizedText::UpperCase(Localizator::GetTextValue(kTutorialTextKey)));
        }
        co_await platform::WaitForSeconds(kTutorialMessageSeconds);
        FinishTutorial();
    }

    // The first choice is not started: the loop starts the choice after it.
    SetNewEnemy();
    while (true) {
        co_await platform::WaitForSeconds(platform::Random::Range(kSpawnPauseMin, kSpawnPauseMax));
        // While the enemy still runs, the pass does nothing and a new pause is drawn, which keeps
        // the runs one at a time.
        if (!IsMoving(Enemy)) {
            SetNewEnemy();
            if (EnemyCtrl* enemy = Enemy.Get()) {
                enemy->EnemyMove();
            }
        }
        co_await platform::WaitForFrame();
    }
}

platform::Routine LevelContentManager::IncreaseSpeed() {
    const float delay = 0.1f;
    SpeedCoefficient = SpeedCoefficient_Min;
    co_await platform::WaitForFrame();
    while (true) {
        // Shorter than a frame, so it ends at the next one.
        co_await platform::WaitForSeconds(delay * Time::deltaTime());
        // A pass spans about two frames but adds the time of one, so 0.2 yields roughly 0.1 a
        // second, or some 35 seconds from 2.0 to 5.5. Only the published copy is clamped.
        SpeedCoefficient += increaseSpeed * Time::deltaTime();
        SpriteTilingHelper::TilingSpeedCoefficient =
            std::clamp(SpeedCoefficient, SpeedCoefficient_Min, SpeedCoefficient_Max);
        co_await platform::WaitForFrame();
    }
}
