// The synthesiser descriptions of content/audio/*.json, rendered to samples and to WAV.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/sdl/clip_synthesizer.h"
#include "tests/fuzz/fuzz_engine.h"

// Parses the input as JSON, renders it to samples, then resamples those and encodes them as WAV,
// discarding the output.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // With exceptions turned off, malformed text yields a discarded value instead of throwing.
    const nlohmann::json description =
        nlohmann::json::parse(fuzz::AsText(data, size), nullptr, false);
    if (description.is_discarded()) {
        return 0;
    }
    std::string error;
    if (const auto samples = platform::ClipSynthesizer::Render(description, error)) {
        platform::ClipSynthesizer::ToWav(platform::ClipSynthesizer::Resample(*samples, 1.5f));
    }
    return 0;
}
