// The floor an idle game is held to: a window cleared and presented 60 times a second, sleeping
// out the rest of each frame. Prints the processor seconds it used over the given seconds, and
// how long after the process started its first frame was presented (the floor of a start).
//   greyhide_empty_loop [SECONDS] [WIDTH HEIGHT]

#include <SDL.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Milliseconds since the kernel started this process (field 22 of /proc/self/stat, in clock
// ticks since boot), as the game logs its first frame; -1 where /proc cannot tell.
double MillisecondsSinceProcessStart() {
    std::FILE* file = std::fopen("/proc/self/stat", "r");
    char stat[1024] = {};
    const std::size_t read = file != nullptr ? std::fread(stat, 1, sizeof stat - 1, file) : 0;
    if (file != nullptr) {
        std::fclose(file);
    }
    const char* field = read > 0 ? std::strrchr(stat, ')') : nullptr;
    for (int index = 2; field != nullptr && index < 22; ++index) {
        field = std::strchr(field + 1, ' ');
    }
    timespec now{};
    if (field == nullptr || clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return -1.0;
    }
    const double started =
        std::strtod(field + 1, nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return (static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - started) * 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const int width = argc > 3 ? std::atoi(argv[2]) : 1920;
    const int height = argc > 3 ? std::atoi(argv[3]) : 1080;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "greyhide_empty_loop: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("empty loop", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, 0);
    // As the game does: the software frame is presented by a plain copy, not through GL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "greyhide_empty_loop: %s\n", SDL_GetError());
        return 1;
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    const double before = ProcessorSeconds();
    int frames = 0;
    double firstFrameMs = -1.0;
    for (;;) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        if (frames > 0 && static_cast<double>(frameStart - start) / frequency >= seconds) {
            break;
        }
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (frames++ == 0) {
            firstFrameMs = MillisecondsSinceProcessStart();
        }
        const double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
        if (spent < 1.0 / 60.0) {
            SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
        }
    }
    std::printf("{\"frames\":%d,\"cpuSeconds\":%.4f,\"firstFrameMs\":%.0f}\n", frames,
                ProcessorSeconds() - before, firstFrameMs);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
