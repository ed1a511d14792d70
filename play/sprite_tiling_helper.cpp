/*
 * Defines the shared speed factor, starting at 1, which leaves speeds unscaled.
 */
#include "play/sprite_tiling_helper.h"

float SpriteTilingHelper::TilingSpeedCoefficient = 1.0f;
