#pragma once
// Makes the game's sounds from small JSON descriptions: voices of square, triangle, sine or
// noise waves playing a line of notes under an envelope, mixed to mono samples.
//
// {"tempo": 120, "length": 8, "volume": 0.8, "voices": [{"wave": "square", "duty": 0.25,
//   "volume": 0.5, "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.6,
//   "release": 0.05}, "notes": "C5/1 E5/0.5 -/0.5 G5>C6/2"}]}
// A note is NAME/BEATS: a pitch such as C5, F#3 or Bb4, "-" for a rest, and A>B for a glide
// from A to B over the note. "length" (beats) fixes the clip's length; a looping clip's notes
// that ring past it wrap round to its start, so the loop joins without a seam.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class ClipSynthesizer {
public:
    static constexpr int kSampleRate = 44100;
    // ToWav's header: the samples follow it.
    static constexpr std::size_t kWavHeaderBytes = 44;

    // The clip's samples in [-1, 1], or nothing with the reason in `error`.
    static std::optional<std::vector<float>> Render(const nlohmann::json& description,
                                                    std::string& error);
    // The frequency in hertz of a note name such as "A4" (440) or "C#5"; nothing when the
    // name is not a note.
    static std::optional<double> NoteFrequency(std::string_view name);
    // The samples played `pitch` times faster (higher and shorter), by linear interpolation.
    static std::vector<float> Resample(const std::vector<float>& samples, float pitch);
    // A 16-bit mono WAV file of the samples.
    static std::vector<std::uint8_t> ToWav(const std::vector<float>& samples);
    // The samples of a WAV file as ToWav writes them; nothing for any other file.
    static std::optional<std::vector<float>> FromWav(const std::vector<std::uint8_t>& wav);
    // Whether the kWavHeaderBytes at `header` are ToWav's for a file of `fileBytes` in all.
    static bool IsWavHeader(const std::uint8_t* header, std::size_t fileBytes);
    // The file name the build gives the rendering of a description: named after the
    // description's text, so a changed description never meets a stale file.
    static std::string PackagedName(std::string_view description);
};

}  // namespace platform
