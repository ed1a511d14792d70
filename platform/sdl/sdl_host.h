#pragma once
// The real host: an SDL2 window whose events feed the UI and the device, the engine's frame,
// then the drawing of the play field, the canvases and the overlays.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/frame_driver.h"

struct SDL_Renderer;
struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace platform {

class ArtCache;
class CanvasPainter;
class Engine;
class FontLibrary;
class FontTextMetrics;
class PaintTarget;
class SdlAudioBackend;
class SdlPictureDecoder;
class WorldPainter;

struct SdlHostOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Greyhide";
    // The software renderer even where an accelerated one exists (benchmarks, screenshots).
    bool softwareRenderer = false;
    bool vsync = true;
    bool audio = true;
};

class SdlHost final : public FrameDriver {
public:
    // Throws std::runtime_error when SDL, the window or the renderer cannot start.
    explicit SdlHost(Engine& engine, const SdlHostOptions& options = {});
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Events, the engine's frame, drawing and presenting.
    void StepFrame(double realDeltaSeconds) override;
    // The parts of a frame, for tests and tools.
    void PumpEvents();
    void HandleEvent(const SDL_Event& event);
    void Draw();
    void Present();

    // Draws the current state again and saves it as PNG; false with the reason in `error`.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error);

    // Plays in real time until the game asks to quit: real frame times, paced by vsync or by
    // sleeping to `fps`.
    void RunInteractive(double fps);

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }
    bool vsync() const { return vsync_; }
    FontLibrary& fonts() { return *fonts_; }
    PaintTarget& paint() { return *paint_; }
    ArtCache& art() { return *art_; }
    CanvasPainter& canvasPainter() { return *canvasPainter_; }
    // nullptr when sound is off.
    SdlAudioBackend* audio() const { return audio_.get(); }

private:
    void UpdateOutputSize();
    void ToggleFullscreen();
    void SetPaused(bool paused);
    void HandleWindowEvent(const SDL_Event& event);
    void HandleKey(const SDL_Event& event);
    void HandleWheel(const SDL_Event& event);
    // Pads plugged in at start arrive as added devices too.
    void HandleGamepad(const SDL_Event& event);
    void ClosePads();
    // Window coordinates (points) to output pixels, which differ on HiDPI screens.
    void PointerAt(float windowX, float windowY, int phase);

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    bool paused_ = false;
    bool presented_ = false;
    bool textInput_ = false;
    bool gamepads_ = false;  // the game controller subsystem started
    std::vector<_SDL_GameController*> pads_;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    std::unique_ptr<FontLibrary> fonts_;
    FontTextMetrics* metrics_ = nullptr;  // owned by the UI module
    std::unique_ptr<PaintTarget> paint_;
    std::unique_ptr<SdlPictureDecoder> pictureDecoder_;  // the picture store's while the host runs
    std::unique_ptr<ArtCache> art_;
    std::unique_ptr<WorldPainter> worldPainter_;
    std::unique_ptr<CanvasPainter> canvasPainter_;
    std::unique_ptr<SdlAudioBackend> audio_;
};

}  // namespace platform
