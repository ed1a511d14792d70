#pragma once
// The real host: an SDL2 window whose events feed the UI and the device, the engine's frame,
// then the drawing of the play field, the canvases and the overlays.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/frame_driver.h"
#include "platform/core/object_ref.h"
#include "platform/core/signal.h"
#include "platform/sdl/art_cache.h"
#include "platform/sdl/art_disk_cache.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/window_placement.h"

struct SDL_Renderer;
struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;
struct SDL_Keysym;

namespace platform {

class CanvasPainter;
class Engine;
class FontLibrary;
class FontTextMetrics;
class Object;
class PaintTarget;
class SdlAudioBackend;
class SdlPictureDecoder;
class WorldPainter;

struct SdlHostOptions {
    // The window's size when no placement is given.
    int width = 1280;
    int height = 720;
    // Where the window opens (fitted to the screens there are); else centred at width x height.
    std::optional<WindowPlacement> placement;
    // The placement is saved in the settings store when it changes and when the host closes.
    bool rememberPlacement = false;
    std::string title = "Greyhide";
    // The desktop's name for the window (X11 WM_CLASS, the Wayland app id): the desktop
    // entry's, so the two are matched.
    std::string appId = "org.greyhide.Greyhide";
    // The window's icon, under the content's art folder; none when missing.
    std::string iconArt = "icon.png";
    // The software renderer even where an accelerated one exists (benchmarks, screenshots).
    bool softwareRenderer = false;
    bool vsync = true;
    bool audio = true;
    // Where rasterised art is kept between runs; empty for nowhere.
    std::filesystem::path artCacheDir = ArtDiskCache::DefaultDir();
};

class SdlHost final : public FrameDriver {
public:
    // Throws NoDisplayError when there is no display at all, std::runtime_error when SDL, the
    // window or the renderer cannot start.
    explicit SdlHost(Engine& engine, const SdlHostOptions& options = {});
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Events, the engine's frame, drawing and presenting, every frame (scripts, screenshots).
    void StepFrame(double realDeltaSeconds) override;
    // The same, but a frame that would look exactly like the one on screen is neither painted
    // nor presented: what the interactive loop runs. True when the frame was painted.
    bool StepFrameIfChanged(double realDeltaSeconds);
    // The parts of a frame, for tests and tools.
    void PumpEvents();
    void HandleEvent(const SDL_Event& event);
    void Draw();
    // Records the frame and paints it only when it differs from the one on screen; true when
    // painted.
    bool DrawIfChanged();
    void Present();

    // Draws the current state again and saves it as PNG; false with the reason in `error`.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error);

    // Plays in real time until the game asks to quit, or for `seconds` of real time when that
    // is above 0: real frame times, each frame sleeping out what is left of 1/`fps` whatever
    // the renderer says of vsync. `fps` <= 0 follows the display's refresh rate. After each
    // frame `betweenFrames`, when given, may run frames of its own (commands from outside);
    // the real time it takes is not played again by the next frame.
    void RunInteractive(double fps, double seconds = 0.0,
                        const std::function<void()>& betweenFrames = {});
    // The display's refresh rate, 60 when it cannot tell.
    double DisplayRefreshRate() const;
    // The interactive frame rate: "window.maxFps" when set above 0, else the display's rate.
    double FrameCap() const;

    // Frame times since the last ResetFrameTimes: every StepFrame, from its start to the end
    // of its present (or of the frame, when nothing was painted).
    struct FrameTimes {
        int frames = 0;
        int painted = 0;
        double longestSeconds = 0.0;
        double totalSeconds = 0.0;
    };
    const FrameTimes& frameTimes() const { return frameTimes_; }
    void ResetFrameTimes() { frameTimes_ = {}; }

    // The frame last painted, as recorded.
    const DrawList& shownFrame() const { return shown_; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }
    bool vsync() const { return vsync_; }
    // The window's placement as it would be saved now.
    const WindowPlacement& placement() const { return placement_; }
    // Fullscreen through the window manager, or, without one, a borderless window over the
    // whole display; off again restores the windowed size and place.
    void SetFullscreen(bool fullscreen);
    FontLibrary& fonts() { return *fonts_; }
    PaintTarget& paint() { return *paint_; }
    ArtCache& art() { return *art_; }
    CanvasPainter& canvasPainter() { return *canvasPainter_; }
    // nullptr when sound is off.
    SdlAudioBackend* audio() const { return audio_.get(); }

private:
    void UpdateOutputSize();
    // The engine's frame and the drawing; timed into frameTimes_.
    bool RunFrame(double realDeltaSeconds, bool paintAlways);
    // Rasterises every picture the screen's sprites and images show, the inactive ones too (the
    // windows a screen opens later, on a thread while the screen plays), and keeps them while
    // the screen lasts.
    void WarmScreen();
    // While the art a new screen shows at once is being made (and in the frame it is taken in),
    // the frame runs the game but draws nothing, so the last picture stays up; true for such a
    // frame, which began at `frameStart`.
    bool HoldForArt(Uint64 frameStart);
    // The field's pixels per world unit as the camera shows it now.
    float FieldPixelsPerUnit() const;
    void WarmObject(const Object& object);
    // The same for the template copies made since the last call (while the screen plays, all of
    // each at once), once the frame's updates have shown or hidden them.
    void WarmCopies();
    // Records the frame into recorded_; true when it differs from the one on screen.
    bool Record();
    // Paints recorded_, which becomes the frame on screen.
    void Paint();
    // Opens the window where `placement` says, fitted to the screens; throws as the constructor.
    void OpenWindow(const SdlHostOptions& options);
    void SetIcon(const std::string& iconArt);
    // After the first present: logs how long it took, opens the sound, then makes ready what
    // the first picture did not need.
    void FinishStart();
    // Keeps the windowed size, place and display as the player leaves them.
    void TrackPlacement();
    void SavePlacement();
    void SetPaused(bool paused);
    void HandleWindowEvent(const SDL_Event& event);
    void HandleKey(const SDL_Event& event);
    // The focus keys (arrows, Tab, Enter, Space, Page Up and Down); true when the key moved or
    // pressed the focus or scrolled the window in front.
    bool NavigateByKey(const SDL_Keysym& key, bool typing);
    // Left or right over a menu: a focused slider's value, else the focus; false when left
    // and right belong to the play field.
    bool NavigateSideways(bool right);
    void HandlePadButton(std::uint8_t button);
    // The shown focus, drawn over the control that holds it.
    void RecordFocusFrame();
    void HandleWheel(const SDL_Event& event);
    // Pads plugged in at start arrive as added devices too.
    void HandleGamepad(const SDL_Event& event);
    void ClosePads();
    // Touch and mouse drive the one pointer: whichever presses first holds it until it lets go
    // (the first finger down, not a second one); the other's presses and moves meanwhile are
    // left out.
    void HandleMouse(const SDL_Event& event);
    void HandleFinger(const SDL_Event& event);
    // Lets go of a held press where the pointer last was.
    void ReleasePointer();
    // Window coordinates (points) to output pixels, which differ on HiDPI screens.
    void PointerAt(float windowX, float windowY, int phase);

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    WindowPlacement placement_;
    bool rememberPlacement_ = false;
    bool borderlessFullscreen_ = false;
    bool fullscreenAtStart_ = false;  // the remembered fullscreen, taken at the first events  //
                                      // the stand-in for fullscreen without a window manager
    bool paused_ = false;
    bool presented_ = false;
    std::string iconArt_;  // set on the window once the first frame is presented
    bool textInput_ = false;
    bool gamepads_ = false;  // the game controller subsystem started
    std::vector<_SDL_GameController*> pads_;
    enum class PointerHolder { None, Mouse, Finger };
    PointerHolder pointerHolder_ = PointerHolder::None;
    std::int64_t heldTouch_ = 0;   // the holding finger's device and id (SDL_TouchID,
    std::int64_t heldFinger_ = 0;  // SDL_FingerID), while a finger holds the pointer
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
    DrawList recorded_;
    DrawList shown_;
    // False until a frame is painted, and again when the window's pixels may have been lost.
    bool shownValid_ = false;
    FrameTimes frameTimes_;
    ConnectionId screenLoaded_ = 0;            // the warm-up's listener
    ConnectionId instantiated_ = 0;            // the template copies' warm-up
    std::vector<ArtCache::Wanted> warm_;       // what the screen's first frame shows
    std::vector<ArtCache::Wanted> warmLater_;  // what it shows later (its inactive windows)
    std::vector<ObjectRef> copiesToWarm_;      // instantiated since the last WarmCopies
    // Before the first frame, what shows later is made only once that frame is up, so that
    // making it takes nothing from the first picture.
    std::vector<ArtCache::Wanted> laterAfterFirstFrame_;
    float warmPixelsPerUnit_ = 1.0f;  // of the field, while warming
    Uint64 holdStart_ = 0;            // when HoldForArt began holding; 0 when not
};

}  // namespace platform
