#pragma once
// The UI toolkit's shared state in an engine: the active canvases in draw order, the text
// metrics labels measure with, and the walk over what a canvas draws.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component_ref.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/ui/text_metrics.h"

namespace platform {

class Canvas;
class Graphic;

class UiModule final : public EngineModule {
public:
    // One graphic to draw (or hit), with the rectangle its masks clip it to. A list of these is
    // read right after it is collected, before any game code can destroy what it names.
    struct DrawItem {
        Graphic* graphic = nullptr;
        bool clipped = false;
        Rect clip;  // canvas units; meaningful when `clipped`
    };

    explicit UiModule(Engine& engine);

    const TextMetrics& textMetrics() const { return *metrics_; }
    // The SDL host installs font-backed metrics; nullptr restores the approximation.
    void SetTextMetrics(std::unique_ptr<TextMetrics> metrics);
    // Counts the metrics installed, so that a layout made with other metrics is not taken for
    // one of these (the new ones may sit where the old ones were).
    std::uint64_t textMetricsSerial() const { return metricsSerial_; }

    // Active, enabled canvases by sorting order, then hierarchy order (last drawn on top); like
    // a list of draw items, good until game code runs again.
    const std::vector<Canvas*>& Canvases();
    // The canvas drawn last, or nullptr.
    Canvas* TopCanvas();
    // The active, enabled graphics of `canvas` in drawing order (later ones on top); a nested
    // canvas is left out, it is drawn as a canvas of its own.
    void CollectGraphics(const Canvas& canvas, std::vector<DrawItem>& out) const;

    // Canvas lifecycle.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

private:
    Engine& engine_;
    std::unique_ptr<TextMetrics> metrics_;
    std::uint64_t metricsSerial_ = 0;
    std::vector<ComponentRef<Canvas>> canvases_;
    std::vector<Canvas*> ordered_;
};

}  // namespace platform
