#pragma once
// Feeds a level with enemies: picks the next one from the level's packs (or its boss), starts
// the runs one at a time with short pauses, teaches level 0 once and raises the speed factor.

#include <vector>

#include "enemies/enemies_pack.h"
#include "enemies/levels_enemies_i.h"
#include "platform/core/component.h"
#include "platform/core/component_ref.h"
#include "platform/core/object_ref.h"

namespace platform {
class Label;
class ReferenceCheck;
class Scrollbar;
}  // namespace platform

class EnemyCtrl;
class SoundManager;

// What the level content builder wires: the grey-level control, the tutorial's hint line,
// arrow and message label, and the bosses.
struct LevelContentManagerRefs {
    platform::ComponentRef<platform::Scrollbar> GradientScrollbar;
    platform::ObjectRef TextLine;
    platform::ObjectRef TutorArrow;
    platform::ComponentRef<platform::Label> TextInfo;
    // Entry 0 for level 3, entry 1 for level 7, entry 2 for level 11. Content that failed to
    // load leaves it empty, and so does a field without boss levels.
    std::vector<platform::ComponentRef<EnemyCtrl>> Boss;

    void Check(platform::ReferenceCheck& check) const;
};

class LevelContentManager : public platform::Component, public LevelContentManagerRefs {
public:
    float SpeedCoefficient = 1.0f;
    float SpeedCoefficient_Min = 2.0f;
    float SpeedCoefficient_Max = 5.5f;
    float increaseSpeed = 0.2f;
    std::vector<LevelsEnemiesI> _LevelsEnemiesI;
    std::vector<EnemiesPack> _EnemiesPack;
    // The enemy chosen last.
    platform::ComponentRef<EnemyCtrl> Enemy;
    int enemyPack_I = 0;
    int enemyConcrete_I = 0;
    float targetColorValueTutor = 0.0f;

    // Puts the speed factor back to its minimum; growth goes on from there.
    void ADSHandlerFinished();

    void CheckReferences(platform::ReferenceCheck& check) const override { Check(check); }
    const platform::HandlerTable& Handlers() const override;

protected:
    void Awake() override;
    void Start() override;

private:
    void SetNewEnemy();
    // The boss of a boss level, or nullptr on the others.
    EnemyCtrl* BossOfLevel(int level) const;
    bool TutorialIsDue() const;
    void FinishTutorial() const;
    void SetTutorHintsShown(bool shown) const;
    void SetScrollbarInteractable(bool interactable) const;

    // The schedule, after the tutorial when level 0 has not been taught yet.
    platform::Routine EnemySpawning();
    platform::Routine IncreaseSpeed();

    platform::ComponentRef<SoundManager> soundManager_;
};
