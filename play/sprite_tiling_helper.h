#pragma once
// The level's global speed factor, shared by the backdrop layers, the enemies' runs and the
// end-of-level slow-downs.

class SpriteTilingHelper {
public:
    SpriteTilingHelper() = delete;

    // Set once per run of the app; enemy spawning raises it during a level.
    static float TilingSpeedCoefficient;
};
