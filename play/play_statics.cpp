/*
 * Hands the variable registry the addresses, not the values, of three static variables, each under
 * its class and member name.
 */
#include "play/play_statics.h"

#include "play/game_controller.h"
#include "play/sprite_tiling_helper.h"

void RegisterPlayStatics(platform::VariableRegistry& registry) {
    // A write through this pointer bypasses _GradientValue(float), so no subscriber is told.
    registry.Add("GameController.gradientValue", &GameController::gradientValue);
    registry.Add("GameController.CanSpawnBoss", &GameController::CanSpawnBoss);
    registry.Add("SpriteTilingHelper.TilingSpeedCoefficient",
                 &SpriteTilingHelper::TilingSpeedCoefficient);
}
