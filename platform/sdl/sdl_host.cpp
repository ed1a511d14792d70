#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <SDL_ttf.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/app_settings.h"
#include "platform/core/desktop_input.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/screens.h"
#include "platform/sdl/art_cache.h"
#include "platform/sdl/canvas_painter.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/font_text_metrics.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/no_display_error.h"
#include "platform/sdl/paint_target.h"
#include "platform/sdl/png_writer.h"
#include "platform/sdl/sdl_audio_backend.h"
#include "platform/sdl/sdl_picture_decoder.h"
#include "platform/sdl/window_system.h"
#include "platform/sdl/world_painter.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_module.h"
#include "platform/world/camera_view.h"
#include "platform/world/sprite_renderer.h"

namespace platform {

namespace {

// PointerAt takes these as a plain int and treats a value other than kDown or kMove as a release.
enum PointerPhase { kDown, kMove, kUp };

// A stick at rest reads a little off centre; inside this it does not move the game.
constexpr int kStickDeadZone = 8000;
// SDL axes run from -32768 to 32767, so a full negative deflection divides to slightly below -1;
// the clamps in HandleGamepad absorb that.
constexpr float kAxisRange = 32767.0f;

// The game's keys: the arrows and their letter twins, and P for pause.
std::optional<InputKey> GameKey(SDL_Keycode code) {
    // These are key codes, not scan codes, so the letters follow the player's keyboard layout and
    // not the position of the key.
    switch (code) {
        case SDLK_LEFT:
            return InputKey::Left;
        case SDLK_RIGHT:
            return InputKey::Right;
        case SDLK_a:
            return InputKey::A;
        case SDLK_d:
            return InputKey::D;
        case SDLK_p:
            return InputKey::P;
        default:
            return std::nullopt;
    }
}
constexpr double kFallbackRefreshRate = 60.0;
// The limits for the window.maxFps setting, in frames per second; FrameCap refuses values outside
// them.
constexpr double kMinFrameCap = 10.0;
constexpr double kMaxFrameCap = 1000.0;

// Builds the exception without throwing it, so that a caller can take SDL's message first, clean
// up, and throw afterwards.
std::runtime_error SdlFailure(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

// SDL returns null while no video driver is running, and strcmp must not be given that.
bool OffscreenDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") == 0;
}

// Milliseconds since the kernel started this process (its start time in /proc is in clock
// ticks since boot, on the boot-time clock); nothing where /proc cannot tell.
std::optional<long> MillisecondsSinceProcessStart() {
    std::ifstream file("/proc/self/stat");
    std::string stat;
    std::getline(file, stat);
    // The command name in parentheses may hold spaces; the fields after it are plain.
    const std::size_t close = stat.rfind(')');
    // The search is for the last parenthesis because the command name may itself contain one. An
    // unreadable file gives an empty string and ends here too.
    if (close == std::string::npos) {
        return std::nullopt;
    }
    // Skips the parenthesis and the space after it, so the first word read is field 3.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // The start time is field 22; the state after the name is field 3.
    for (int index = 3; index < 22 && fields >> field; ++index) {
    }
    // The loop has consumed fields 3 to 21, so the next value in the stream is field 22.
    unsigned long long startTicks = 0;
    timespec now{};
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!(fields >> startTicks) || ticksPerSecond <= 0 ||
        clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return std::nullopt;
    }
    // With 100 ticks a second, 5000 start ticks mean 50 s after boot; if the boot clock now reads
    // 50.75 s, the result is 750 ms. The 0.5 added below rounds to the nearest millisecond.
    const double started = static_cast<double>(startTicks) / static_cast<double>(ticksPerSecond);
    const double elapsed = static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - started;
    return static_cast<long>(elapsed * 1000.0 + 0.5);
}

// The sounds the build rendered: beside the content of an installed game, else in the build
// tree the game runs from.
std::filesystem::path PackagedSounds(const std::filesystem::path& contentDir) {
    // Given an error code, is_directory answers false for a path it cannot examine instead of
    // throwing, and the build tree's folder is used.
    std::error_code error;
    const std::filesystem::path installed = contentDir / "sounds";
    return std::filesystem::is_directory(installed, error)
               ? installed
               : std::filesystem::path(GREYHIDE_SOUND_DIR);
}

}  // namespace

SdlHost::SdlHost(Engine& engine, const SdlHostOptions& options) : engine_(engine) {
    WindowSystem::Prepare(options.appId);
    // Found while the window opens and the first screen's art loads; after Prepare, whose
    // setenv may not run while fontconfig reads the environment.
    fonts_ = std::make_unique<FontLibrary>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (!WindowSystem::DriverChosenByUser()) {
            throw NoDisplayError(std::string("no display could be reached (") + SDL_GetError() +
                                 ")");
        }
        throw SdlFailure("SDL video");
    }
    if (WindowSystem::OnlyStandInDriver()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw NoDisplayError("no display to open a window on (SDL found none)");
    }
    if (TTF_Init() != 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw SdlFailure("SDL_ttf");
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    OpenWindow(options);
    // Offscreen drawing goes through the software renderer, so screenshots do not depend on
    // whichever GL the machine offers.
    if (!options.softwareRenderer && !OffscreenDriver()) {
        const Uint32 flags =
            SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
    }
    if (renderer_ == nullptr) {
        // Present the software frame by a plain copy, not through a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        const auto failure = SdlFailure("SDL renderer");
        SDL_DestroyWindow(window_);
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw failure;
    }
    // Without gamepad support the game still plays by keys, mouse and touch.
    gamepads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    auto metrics = std::make_unique<FontTextMetrics>(*fonts_);
    metrics_ = metrics.get();
    engine_.Module<UiModule>().SetTextMetrics(std::move(metrics));
    paint_ = std::make_unique<PaintTarget>(renderer_, SDL_GetWindowPixelFormat(window_),
                                           (info.flags & SDL_RENDERER_SOFTWARE) != 0);
    // Downloaded pictures are decoded as they arrive, never while a frame is drawn.
    pictureDecoder_ = std::make_unique<SdlPictureDecoder>();
    engine_.pictures().SetDecoder(pictureDecoder_.get());
    art_ = std::make_unique<ArtCache>(*paint_, engine_.assets().contentDir() / "art",
                                      engine_.pictures(), options.artCacheDir);
    worldPainter_ = std::make_unique<WorldPainter>(*art_);
    canvasPainter_ = std::make_unique<CanvasPainter>(*paint_, *art_, *fonts_, *metrics_);
    if (options.audio) {
        // The clips are made ready from here on; the device opens after the first frame.
        WindowSystem::QuietSoundLibrary();
        audio_ = std::make_unique<SdlAudioBackend>(engine_.assets(),
                                                   PackagedSounds(engine_.assets().contentDir()));
        engine_.audio().SetBackend(audio_.get());
    }
    // The icon shows in the window list, not in the picture: it is read once the first is up.
    iconArt_ = options.iconArt;
    // Until the window is shown a window system may take the new size but keep drawing at the
    // old one; the first events are pumped first.
    fullscreenAtStart_ = placement_.fullscreen;
    placement_.fullscreen = false;
    UpdateOutputSize();
    // Right after a screen's builder: the load's own frame, not the first showing of a picture.
    screenLoaded_ =
        engine_.screens().AddLoadedListener([this](const std::string&) { WarmScreen(); });
    // A window made while a screen plays (a rating prompt) is shown at once: its pictures are
    // made side by side rather than one after another as the frame first draws them. Copies are
    // often hidden right after they are made, so they are warmed once the frame's updates ran.
    instantiated_ =
        engine_.instantiated().Connect([this](Object& copy) { copiesToWarm_.emplace_back(copy); });
    // A screen loaded before the window opened (the first one) is warmed now, its pictures made
    // side by side rather than one after another by its first frame.
    if (!engine_.roots().empty()) {
        WarmScreen();
    }
}

SdlHost::~SdlHost() {
    SavePlacement();
    engine_.screens().RemoveLoadedListener(screenLoaded_);
    engine_.instantiated().Disconnect(instantiated_);
    if (audio_ != nullptr) {
        engine_.audio().SetBackend(nullptr);
        audio_.reset();
    }
    engine_.Module<UiModule>().SetTextMetrics(nullptr);
    canvasPainter_.reset();
    worldPainter_.reset();
    art_.reset();
    engine_.pictures().SetDecoder(nullptr);
    pictureDecoder_.reset();
    paint_.reset();
    fonts_.reset();
    if (textInput_) {
        SDL_StopTextInput();
    }
    ClosePads();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    IMG_Quit();
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlHost::OpenWindow(const SdlHostOptions& options) {
    // A size asked for outright is kept even where no screen is that large (screenshots); a
    // remembered placement is fitted to the screens there are now.
    placement_.bounds = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height};
    if (options.placement) {
        std::vector<ScreenRect> displays;
        for (int index = 0; index < SDL_GetNumVideoDisplays(); ++index) {
            SDL_Rect usable{};
            if (SDL_GetDisplayUsableBounds(index, &usable) != 0) {
                break;  // the indices that follow would no longer match SDL's
            }
            displays.push_back({usable.x, usable.y, usable.w, usable.h});
        }
        placement_ = options.placement->FittedTo(displays);
    }
    rememberPlacement_ = options.rememberPlacement;
    window_ = SDL_CreateWindow(options.title.c_str(), placement_.bounds.x, placement_.bounds.y,
                               placement_.bounds.width, placement_.bounds.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        const auto failure = SdlFailure("SDL window");
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw failure;
    }
    SDL_SetWindowMinimumSize(window_, WindowPlacement::kMinSide, WindowPlacement::kMinSide);
}

void SdlHost::SetIcon(const std::string& iconArt) {
    const std::filesystem::path file = engine_.assets().contentDir() / "art" / iconArt;
    SDL_Surface* icon = IMG_Load(file.c_str());
    if (icon == nullptr) {
        Log::Write("The window has no icon: " + file.string() + ": " + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void SdlHost::TrackPlacement() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    const bool windowed =
        !borderlessFullscreen_ &&
        (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) == 0;
    if (!windowed) {
        return;
    }
    // A window manager places the frame where a new window is asked to be, so the frame's
    // corner is kept, not the picture's: the window opens where it was left, not a title bar
    // lower each time.
    int top = 0;
    int left = 0;
    SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    placement_.bounds.x = x - left;
    placement_.bounds.y = y - top;
    placement_.placed = true;
    SDL_GetWindowSize(window_, &placement_.bounds.width, &placement_.bounds.height);
    placement_.display = std::max(0, SDL_GetWindowDisplayIndex(window_));
}

void SdlHost::SavePlacement() {
    if (rememberPlacement_) {
        TrackPlacement();
        placement_.Save(engine_.settings());
    }
}

void SdlHost::UpdateOutputSize() {
    int width = 0;
    int height = 0;
    // A failed query or an empty size, as a minimised window may report, keeps the last good
    // values, so later divisions and surfaces do not meet a zero. The engine is told either way.
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) == 0 && width > 0 && height > 0) {
        outputWidth_ = width;
        outputHeight_ = height;
    }
    engine_.device().SetScreenSize(outputWidth_, outputHeight_);
}

void SdlHost::StepFrame(double realDeltaSeconds) {
    // Paints and presents even when the picture is the same as the last one.
    RunFrame(realDeltaSeconds, true);
}

bool SdlHost::StepFrameIfChanged(double realDeltaSeconds) {
    // The result says whether the frame was painted; when it was not, nothing is presented and the
    // window keeps its picture.
    return RunFrame(realDeltaSeconds, false);
}

bool SdlHost::RunFrame(double realDeltaSeconds, bool paintAlways) {
    const Uint64 start = SDL_GetPerformanceCounter();
    UpdateOutputSize();
    PumpEvents();
    engine_.Frame(realDeltaSeconds);
    WarmCopies();
    bool painted = true;
    if (HoldForArt(start)) {
        painted = false;
    } else if (paintAlways) {
        Draw();
    } else {
        painted = DrawIfChanged();
    }
    if (painted) {
        Present();
    }
    if (audio_ != nullptr) {
        audio_->Poll();
    }
    const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    ++frameTimes_.frames;
    frameTimes_.painted += painted ? 1 : 0;
    frameTimes_.longestSeconds = std::max(frameTimes_.longestSeconds, seconds);
    frameTimes_.totalSeconds += seconds;
    return painted;
}

void SdlHost::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event);
    }
    if (fullscreenAtStart_) {
        fullscreenAtStart_ = false;
        SetFullscreen(true);
    }
    // The on-screen keyboard and IME follow the focused text field.
    const bool wantText = engine_.Module<EventSystem>().focused() != nullptr;
    if (wantText != textInput_) {
        wantText ? SDL_StartTextInput() : SDL_StopTextInput();
        textInput_ = wantText;
        if (wantText) {
            fonts_->WantTypedText();
        }
    }
    // Faces for typed text that came late (the page's) make every text again from then on.
    fonts_->TakeTypingFaces();
}

void SdlHost::PointerAt(float windowX, float windowY, int phase) {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const float scaleX = windowWidth > 0 ? static_cast<float>(outputWidth_) / windowWidth : 1.0f;
    const float scaleY = windowHeight > 0 ? static_cast<float>(outputHeight_) / windowHeight : 1.0f;
    const ScreenPoint pixel{windowX * scaleX, windowY * scaleY};
    EventSystem& events = engine_.Module<EventSystem>();
    switch (phase) {
        case kDown:
            engine_.Module<FocusNavigator>().HideFocus();
            events.PointerDown(pixel);
            break;
        case kMove:
            events.PointerMove(pixel);
            break;
        default:
            events.PointerUp(pixel);
            break;
    }
}

// Key releases have no case here: the game's keys are passed on as presses, and a held key shows
// up as SDL's repeated key-down events.
void SdlHost::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            engine_.device().Quit();
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event);
            break;
        case SDL_KEYDOWN:
            HandleKey(event);
            break;
        case SDL_MOUSEWHEEL:
            HandleWheel(event);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
            HandleGamepad(event);
            break;
        case SDL_TEXTINPUT:
            engine_.Module<EventSystem>().TextInput(event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            HandleMouse(event);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event);
            break;
        default:
            break;
    }
}

void SdlHost::HandleMouse(const SDL_Event& event) {
    // Touch arrives twice, as fingers and as a mouse; the fingers are taken.
    if (event.type == SDL_MOUSEMOTION) {
        // Motion is passed on with or without a button held, so hovering works; while a finger
        // holds the pointer it is dropped, or the two would pull the pointer back and forth.
        if (event.motion.which != SDL_TOUCH_MOUSEID && pointerHolder_ != PointerHolder::Finger) {
            PointerAt(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                      kMove);
        }
        return;
    }
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
        return;
    }
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // A release without a press of its own (a press outside the window, a held finger's) is
    // not the pointer's.
    if (pointerHolder_ == PointerHolder::Finger ||
        (!down && pointerHolder_ == PointerHolder::None)) {
        return;
    }
    // From a press to its release the mouse owns the pointer, and HandleFinger turns new fingers
    // away.
    pointerHolder_ = down ? PointerHolder::Mouse : PointerHolder::None;
    PointerAt(static_cast<float>(event.button.x), static_cast<float>(event.button.y),
              down ? kDown : kUp);
}

void SdlHost::HandleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    if (event.type == SDL_FINGERDOWN) {
        if (pointerHolder_ != PointerHolder::None) {
            return;  // a second finger, or a finger while the mouse button is held
        }
        pointerHolder_ = PointerHolder::Finger;
        // Both numbers are kept, and a later event must match the touch device as well as the
        // finger to count as the same touch.
        heldTouch_ = finger.touchId;
        heldFinger_ = finger.fingerId;
    } else if (pointerHolder_ != PointerHolder::Finger || finger.touchId != heldTouch_ ||
               finger.fingerId != heldFinger_) {
        return;
    }
    if (event.type == SDL_FINGERUP) {
        // The hold ends before the release is sent; the phase below is taken from the event type,
        // so it is not affected.
        pointerHolder_ = PointerHolder::None;
    }
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const int phase = event.type == SDL_FINGERDOWN ? kDown
                      : event.type == SDL_FINGERUP ? kUp
                                                   : kMove;
    // Finger positions are fractions of the window. They are turned into window units here because
    // PointerAt expects those: 0.5 across a 400-unit window is 200, which PointerAt then scales to
    // pixels.
    PointerAt(finger.x * static_cast<float>(windowWidth),
              finger.y * static_cast<float>(windowHeight), phase);
}

// Ends a press by sending a release at the pointer's last position. The holder is then None, so
// when the real release arrives later, HandleMouse and HandleFinger ignore it and the event system
// hears one release for one press.
void SdlHost::ReleasePointer() {
    if (pointerHolder_ == PointerHolder::None) {
        return;
    }
    pointerHolder_ = PointerHolder::None;
    EventSystem& events = engine_.Module<EventSystem>();
    events.PointerUp(events.pointerScreenPosition());
}

void SdlHost::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        // A press held while the window loses the focus would never see its release.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            ReleasePointer();
            SetPaused(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            SetPaused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            SetPaused(false);
            break;
        // A new window surface may sit where the last one was, at the same size, holding none of
        // its pixels.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            TrackPlacement();
            UpdateOutputSize();
            paint_->ForgetCanvas();
            break;
        case SDL_WINDOWEVENT_MOVED:
            TrackPlacement();
            break;
        // The window system may have lost what was on screen.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
            shownValid_ = false;
            paint_->ForgetCanvas();
            break;
        default:
            break;
    }
}

void SdlHost::HandleKey(const SDL_Event& event) {
    switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            engine_.device().PressBackKey();
            break;
        case SDLK_F11:
            SetFullscreen(!placement_.fullscreen);
            break;
        case SDLK_BACKSPACE:
            engine_.Module<EventSystem>().Backspace();
            break;
        default: {
            // Letters typed into a text field are text, not controls; pause does not repeat.
            const std::optional<InputKey> key = GameKey(event.key.keysym.sym);
            const bool typing = engine_.Module<EventSystem>().focused() != nullptr;
            if (NavigateByKey(event.key.keysym, typing)) {
                break;
            }
            if (key && !typing && !(*key == InputKey::P && event.key.repeat != 0)) {
                engine_.Module<DesktopInput>().PressKey(*key);
            }
            break;
        }
    }
}

bool SdlHost::NavigateByKey(const SDL_Keysym& key, bool typing) {
    FocusNavigator& focus = engine_.Module<FocusNavigator>();
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    switch (key.sym) {
        case SDLK_TAB:
            // Tab leaves a text field for the next control (the rating prompt's send button).
            engine_.Module<EventSystem>().SetFocus(nullptr);
            return focus.Move(shift ? FocusNavigator::Step::Previous : FocusNavigator::Step::Next);
        case SDLK_UP:
            return !typing && focus.Move(FocusNavigator::Step::Previous);
        case SDLK_DOWN:
            return !typing && focus.Move(FocusNavigator::Step::Next);
        case SDLK_LEFT:
        case SDLK_RIGHT:
            return !typing && NavigateSideways(key.sym == SDLK_RIGHT);
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return !typing && focus.Press();
        case SDLK_PAGEUP:
        case SDLK_PAGEDOWN:
            return focus.Scroll(key.sym == SDLK_PAGEDOWN ? 1.0f : -1.0f);
        default:
            return false;
    }
}

bool SdlHost::NavigateSideways(bool right) {
    FocusNavigator& focus = engine_.Module<FocusNavigator>();
    if (focus.LeftRightFree()) {
        return false;  // the play field's grey
    }
    constexpr float kSlideStep = 0.1f;
    return focus.Slide(right ? kSlideStep : -kSlideStep) ||
           focus.Move(right ? FocusNavigator::Step::Next : FocusNavigator::Step::Previous);
}

void SdlHost::HandleWheel(const SDL_Event& event) {
    // The precise value can be a fraction of a notch, as touchpads send. Flipped scrolling is
    // negated so that the sign means the same under either system setting.
    float notches = event.wheel.preciseY;
    if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        notches = -notches;
    }
    if (notches != 0.0f) {
        engine_.Module<DesktopInput>().TurnWheel(notches);
    }
}

void SdlHost::HandleGamepad(const SDL_Event& event) {
    DesktopInput& input = engine_.Module<DesktopInput>();
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
                pads_.push_back(pad);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            std::erase_if(pads_, [&event](SDL_GameController* pad) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) !=
                    event.cdevice.which) {
                    return false;
                }
                SDL_GameControllerClose(pad);
                return true;
            });
            break;
        case SDL_CONTROLLERAXISMOTION: {
            const int value = event.caxis.value;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                input.MovePadAxis(std::clamp(static_cast<float>(value) / kAxisRange, 0.0f, 1.0f));
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX &&
                       std::abs(value) > kStickDeadZone) {
                const float position = (static_cast<float>(value) / kAxisRange + 1.0f) * 0.5f;
                input.MovePadAxis(std::clamp(position, 0.0f, 1.0f));
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            HandlePadButton(event.cbutton.button);
            break;
        default:
            break;
    }
}

void SdlHost::HandlePadButton(Uint8 button) {
    FocusNavigator& focus = engine_.Module<FocusNavigator>();
    switch (button) {
        case SDL_CONTROLLER_BUTTON_START:
            engine_.Module<DesktopInput>().PressKey(InputKey::PadStart);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            engine_.device().PressBackKey();
            break;
        case SDL_CONTROLLER_BUTTON_A:
            focus.Press();
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            focus.Move(FocusNavigator::Step::Previous);
            break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            focus.Scroll(button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER ? 1.0f : -1.0f);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            focus.Move(FocusNavigator::Step::Next);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: {
            const bool right = button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
            if (!NavigateSideways(right)) {
                engine_.Module<DesktopInput>().PressKey(right ? InputKey::Right : InputKey::Left);
            }
            break;
        }
        default:
            break;
    }
}

// Pads are closed while their subsystem is still up. The flag keeps the subsystem from being quit
// when it did not start.
void SdlHost::ClosePads() {
    for (SDL_GameController* pad : pads_) {
        SDL_GameControllerClose(pad);
    }
    pads_.clear();
    if (gamepads_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        gamepads_ = false;
    }
}

void SdlHost::SetPaused(bool paused) {
    // Focus and minimise events come in pairs; the game hears each change once.
    if (paused != paused_) {
        paused_ = paused;
        engine_.NotifyApplicationPause(paused);
    }
}

void SdlHost::SetFullscreen(bool fullscreen) {
    if (fullscreen == placement_.fullscreen) {
        return;
    }
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect screen{};
    if (!fullscreen) {
        if (borderlessFullscreen_) {
            borderlessFullscreen_ = false;
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, placement_.bounds.width, placement_.bounds.height);
            SDL_SetWindowPosition(window_, placement_.bounds.x, placement_.bounds.y);
        } else {
            SDL_SetWindowFullscreen(window_, 0);
        }
    } else if (!WindowSystem::HasWindowManager(window_) ||
               SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        // Nobody would answer the request: SDL would draw at the display's size into the
        // unchanged window, cropped. The window itself covers the display instead.
        if (SDL_GetDisplayBounds(display, &screen) != 0) {
            Log::Write(std::string("Fullscreen: the display's size is unknown: ") + SDL_GetError());
            return;
        }
        borderlessFullscreen_ = true;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, screen.x, screen.y);
        SDL_SetWindowSize(window_, screen.w, screen.h);
        SDL_RaiseWindow(window_);
    }
    placement_.fullscreen = fullscreen;
    UpdateOutputSize();
    paint_->ForgetCanvas();
    shownValid_ = false;
    SavePlacement();
}

void SdlHost::Draw() {
    // Paint replays what Record has just collected, so the order is fixed. The answer to whether
    // anything changed is ignored here.
    Record();
    Paint();
}

bool SdlHost::DrawIfChanged() {
    if (!Record()) {
        return false;
    }
    Paint();
    return true;
}

void SdlHost::WarmScreen() {
    UpdateOutputSize();
    art_->ForgetKept();
    warm_.clear();
    warmLater_.clear();
    warmPixelsPerUnit_ = FieldPixelsPerUnit();
    for (const auto& root : engine_.roots()) {
        WarmObject(*root);
    }
    // What the screen's first frame shows is made first, its windows, shown later, while it
    // plays. Before the first frame there is nothing on screen to keep up, so it is made now;
    // after, the last screen's picture stays up while its art is made (HoldForArt).
    if (presented_) {
        art_->KeepSoon(warm_, warmLater_);
    } else {
        art_->Keep(warm_);
        laterAfterFirstFrame_ = warmLater_;
    }
    art_->ReleaseUnkept();
#if defined(__GLIBC__)
    // The last screen's pictures are gone: their pages go back to the system, not into a heap
    // kept for reuse.
    malloc_trim(0);
#endif
}

bool SdlHost::HoldForArt(Uint64 frameStart) {
    // A held frame draws nothing, so it may wait this long (from its start) for the art; past
    // this long in all, the frame waits for it however long it takes.
    constexpr double kWaitWithinFrame = 0.004;
    constexpr double kMaxHold = 2.0;
    if (!art_->makingSoon()) {
        holdStart_ = 0;
        return false;
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto since = [frequency](Uint64 then) {
        return static_cast<double>(SDL_GetPerformanceCounter() - then) / frequency;
    };
    if (holdStart_ == 0) {
        holdStart_ = frameStart;
    }
    if (since(holdStart_) > kMaxHold) {
        art_->FinishSoon();
        holdStart_ = 0;
        return false;
    }
    // Once ready it is taken in (uploaded) by this frame's end, and drawn from the next; the
    // last screen's pictures go meanwhile, as in any frame.
    art_->WaitSoon(std::max(0.0, kWaitWithinFrame - since(frameStart)));
    art_->EndFrame();
    return true;
}

float SdlHost::FieldPixelsPerUnit() const {
    const float aspect = outputHeight_ > 0
                             ? static_cast<float>(outputWidth_) / static_cast<float>(outputHeight_)
                             : 1.0f;
    return WorldPainter::PixelsPerUnit(CameraView::ViewOf(engine_, aspect), outputHeight_);
}

void SdlHost::WarmCopies() {
    if (copiesToWarm_.empty()) {
        return;
    }
    warm_.clear();
    warmLater_.clear();
    warmPixelsPerUnit_ = FieldPixelsPerUnit();
    for (const ObjectRef& copy : copiesToWarm_) {
        if (const Object* object = copy.Get()) {
            WarmObject(*object);
        }
    }
    copiesToWarm_.clear();
    if (presented_) {
        // Made while the last picture stays up, as a new screen's are.
        warm_.insert(warm_.end(), warmLater_.begin(), warmLater_.end());
        art_->KeepSoon(warm_, {});
    } else {
        art_->Keep(warm_);
        laterAfterFirstFrame_.insert(laterAfterFirstFrame_.end(), warmLater_.begin(),
                                     warmLater_.end());
    }
}

void SdlHost::WarmObject(const Object& object) {
    if (object.isDestroyed()) {
        return;
    }
    std::vector<ArtCache::Wanted>& wanted = object.activeInHierarchy() ? warm_ : warmLater_;
    for (const auto& component : object.components()) {
        if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get());
            sprite != nullptr && !sprite->sprite().empty()) {
            const SDL_Point size = WorldPainter::ArtPixels(*sprite, warmPixelsPerUnit_);
            wanted.push_back({sprite->sprite().art, size.x, size.y});
        } else if (const auto* image = dynamic_cast<const Image*>(component.get());
                   image != nullptr && !image->sprite().empty()) {
            if (const Canvas* canvas = object.GetComponentInParent<Canvas>()) {
                const SDL_Point size = CanvasPainter::ArtPixels(*canvas, *image);
                wanted.push_back({image->sprite().art, size.x, size.y});
            }
        }
    }
    for (const auto& child : object.children()) {
        WarmObject(*child);
    }
}

void SdlHost::RecordFocusFrame() {
    const std::optional<Rect> focused = engine_.Module<FocusNavigator>().FocusedScreenRect();
    if (!focused) {
        return;
    }
    // A bright band inside a dark one, so it shows on light panels and dark fields alike; a
    // little outside the control, whose own edge stays visible.
    const int unit = std::max(2, outputHeight_ / 270);
    const SDL_Rect outer{
        static_cast<int>(focused->x) - 3 * unit, static_cast<int>(focused->y) - 3 * unit,
        static_cast<int>(focused->width) + 6 * unit, static_cast<int>(focused->height) + 6 * unit};
    const auto ring = [this](const SDL_Rect& r, int thickness, Color colour) {
        recorded_.Fill({r.x, r.y, r.w, thickness}, colour);
        recorded_.Fill({r.x, r.y + r.h - thickness, r.w, thickness}, colour);
        recorded_.Fill({r.x, r.y + thickness, thickness, r.h - 2 * thickness}, colour);
        recorded_.Fill({r.x + r.w - thickness, r.y + thickness, thickness, r.h - 2 * thickness},
                       colour);
    };
    ring(outer, unit, Color{0.05f, 0.05f, 0.05f, 1.0f});
    ring({outer.x + unit, outer.y + unit, outer.w - 2 * unit, outer.h - 2 * unit}, 2 * unit,
         Color{1.0f, 0.78f, 0.1f, 1.0f});
}

bool SdlHost::Record() {
    // A frame drawn outside the frame loop (a screenshot's) has its copies warmed here.
    WarmCopies();
    // A frame drawn while a screen's art is being made (a screenshot's) waits for it.
    art_->FinishSoon();
    recorded_.Begin(outputWidth_, outputHeight_);
    worldPainter_->Draw(engine_, recorded_, outputWidth_, outputHeight_);
    canvasPainter_->Draw(engine_, recorded_);
    RecordFocusFrame();
    // Recording builds the pictures it needs, so their count is taken after it.
    recorded_.SetBuilds(static_cast<std::uint64_t>(canvasPainter_->labelRenders()));
    art_->EndFrame();
    return !shownValid_ || !recorded_.SameAs(shown_);
}

void SdlHost::Paint() {
    recorded_.Replay(*paint_, Color::Black());
    // The swap keeps the painted recording for the next comparison without copying it, and leaves
    // the older one in recorded_ for the next Record to begin anew.
    std::swap(recorded_, shown_);
    shownValid_ = true;
}

void SdlHost::Present() {
    SDL_RenderPresent(renderer_);
    if (!presented_) {
        presented_ = true;
        FinishStart();
    }
}

void SdlHost::FinishStart() {
    // How long a player waits for the first picture, for the startup measurement; without
    // /proc, from the start of SDL.
    const std::optional<long> elapsed = MillisecondsSinceProcessStart();
    Log::Write("first frame presented after " +
               std::to_string(elapsed.value_or(static_cast<long>(SDL_GetTicks()))) + " ms");
    // Sound starts after the first picture, which it would otherwise hold up.
    if (audio_ != nullptr && !audio_->Open()) {
        engine_.audio().SetBackend(nullptr);
        audio_.reset();
    }
    SetIcon(iconArt_);
    if (!laterAfterFirstFrame_.empty()) {
        art_->KeepLater(std::move(laterAfterFirstFrame_));
        laterAfterFirstFrame_.clear();
    }
}

bool SdlHost::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    UpdateOutputSize();
    // The picture is drawn anew and read back before it is presented, because SDL does not promise
    // the back buffer's content after a present.
    Draw();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, outputWidth_, outputHeight_, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    bool saved = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                      surface->pitch) == 0;
    // The frame is opaque; what the renderer keeps in the alpha bytes is not part of it.
    if (saved) {
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        auto* pixels = static_cast<Uint32*>(surface->pixels);
        // The pitch is in bytes and may include padding, so rows are stepped by pitch / 4 pixels
        // and not by the width.
        const int stride = surface->pitch / 4;
        for (int y = 0; y < outputHeight_; ++y) {
            for (int x = 0; x < outputWidth_; ++x) {
                // In ARGB8888 the alpha is the top byte: 0x00336699 becomes 0xFF336699, with the
                // colour untouched.
                pixels[y * stride + x] |= 0xFF000000u;
            }
        }
        saved = PngWriter::Save(surface, file, error);
    } else {
        error = SDL_GetError();
    }
    // Reached whether reading and writing worked or not, so the surface is freed on both paths.
    SDL_FreeSurface(surface);
    return saved;
}

// Asks for the window's own mode first, then for the mode of the display it is on. SDL reports a
// rate of 0 when it does not know, so that counts as no answer; the fallback keeps the result
// above zero for the pacer.
double SdlHost::DisplayRefreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return kFallbackRefreshRate;
}

double SdlHost::FrameCap() const {
    // A missing setting reads as 0 and means the display's rate, without a message. 144 is used as
    // it is; 5 or -1 is logged and then replaced by the display's rate.
    const double setting = engine_.appSettings().GetNumber("window.maxFps", 0.0);
    if (setting >= kMinFrameCap && setting <= kMaxFrameCap) {
        return setting;
    }
    if (setting != 0.0) {
        Log::Write("Settings: window.maxFps must be 0 (the display's rate) or from " +
                   std::to_string(static_cast<int>(kMinFrameCap)) + " to " +
                   std::to_string(static_cast<int>(kMaxFrameCap)));
    }
    return DisplayRefreshRate();
}

// Runs until the engine asks to quit or, if `seconds` is above zero, until that much real time has
// passed. The limit is checked after a frame, so a short limit still gets one frame unless
// quitting was already requested.
void SdlHost::RunInteractive(double fps, double seconds,
                             const std::function<void()>& betweenFrames) {
    // Renderers report vsync they do not do (offscreen, software), so the loop always sleeps;
    // under a real vsync the present has already waited and the sleep is short or none.
    FramePacer pacer(fps > 0.0 ? fps : DisplayRefreshRate());
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    // The first frame has no predecessor to measure from, so it is given the pacer's nominal
    // length.
    double delta = pacer.frameSeconds();
    while (!engine_.device().quitRequested()) {
        StepFrameIfChanged(delta);
        if (betweenFrames) {
            const Uint64 before = SDL_GetPerformanceCounter();
            betweenFrames();
            // Moving `last` forward takes the callback's time out of the next delta: a 16 ms frame
            // with a 100 ms callback still advances the game by 16 ms. `start` is not moved, so
            // that time does count towards `seconds`.
            last += SDL_GetPerformanceCounter() - before;
        }
        pacer.Wait();
        const Uint64 now = SDL_GetPerformanceCounter();
        // Measured after the wait, so the delta covers the frame and the sleep together, and the
        // game keeps real time even when a frame overruns.
        delta = static_cast<double>(now - last) / frequency;
        last = now;
        if (seconds > 0.0 && static_cast<double>(now - start) / frequency >= seconds) {
            break;
        }
    }
}

}  // namespace platform
