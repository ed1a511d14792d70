#include "platform/sdl/clip_synthesizer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

#include <nlohmann/json.hpp>

#include "platform/core/charconv_compat.h"
#include "platform/sdl/biquad_filter.h"
#include "platform/sdl/wave_tables.h"

namespace platform {

namespace {

using nlohmann::json;

// Five minutes: far past any loop, short of a runaway description.
constexpr double kMaxSeconds = 300.0;
// Raised whenever the same description would render differently.
constexpr std::string_view kRenderVersion = "band-limited 4\n";
// Under the lowest bass note: takes out what is left of DC and sub-sonic rumble.
constexpr double kHighPassHertz = 25.0;
// Where noise is rolled off unless a voice says otherwise: above it, it only hisses.
constexpr double kNoiseCutoffHertz = 7000.0;
// How long a voice's note takes to give way to its next one.
constexpr double kHandOffSeconds = 0.003;
// The last moments of a one-shot clip, brought to silence so it never ends on a step.
constexpr double kEndFadeSeconds = 0.004;

enum class Wave { Square, Triangle, Sine, Noise };

// Attack, decay and release are in seconds, sustain is a level from 0 to 1. With the defaults a
// note climbs to 1 in 5 ms, falls to 0.7 over the next 50 ms, stays there until its gate ends,
// then fades out in another 50 ms.
struct Envelope {
    double attack = 0.005;
    double decay = 0.05;
    double sustain = 0.7;
    double release = 0.05;

    // Level `t` seconds into a note held for `gate` seconds.
    double Level(double t, double gate) const {
        // Time is capped at the gate so that the release fades from the level actually reached.
        // With an attack of 0.1 and a gate of 0.05 the fade starts at 0.5; starting from sustain
        // would make an audible jump.
        const double held = HeldLevel(std::min(t, gate));
        if (t <= gate) {
            return held;
        }
        return release <= 0.0 ? 0.0 : held * std::max(0.0, 1.0 - (t - gate) / release);
    }

private:
    double HeldLevel(double t) const {
        // The strict comparisons here and below also keep a zero attack or decay away from its
        // division: with attack 0 no `t` from 0 up passes this test.
        if (t < attack) {
            return t / attack;
        }
        if (t < attack + decay) {
            return 1.0 - (1.0 - sustain) * (t - attack) / decay;
        }
        return sustain;
    }
};

struct Note {
    double from = 0.0;  // hertz; 0 for a rest
    // Equal to `from` for a steady pitch. Both stay 0 for a rest.
    double to = 0.0;
    double beats = 0.0;
};

struct Voice {
    Wave wave = Wave::Square;
    double duty = 0.5;
    double volume = 0.5;
    double cutoff = kNoiseCutoffHertz;  // noise only
    // Where in its cycle each note starts: voices apart, so the edges of voices an octave
    // apart do not meet and stack their peaks.
    double startPhase = 0.0;
    Envelope envelope;
    std::vector<Note> notes;
};

// A noise source that holds each random value for one period of the note, like the noise
// channel of old sound chips: the pitch sets how bright it sounds.
class Noise {
public:
    // Draws a new value each time the phase completes a period and returns the old one in between.
    // At 441 Hz the step is 0.01, so a value lasts about 100 samples. The output is 0 until the
    // first period ends.
    double Next(double phaseStep) {
        phase_ += phaseStep;
        while (phase_ >= 1.0) {
            phase_ -= 1.0;
            // A xorshift generator: a nonzero state never turns into 0, but a zero state would
            // stay 0 for good, so the seed must not be 0.
            state_ ^= state_ << 13;
            state_ ^= state_ >> 17;
            state_ ^= state_ << 5;
            // The low 16 bits, 0 to 65535, map onto -1 to 1: 65535 / 32767.5 - 1 is 1.
            value_ = static_cast<double>(state_ & 0xFFFF) / 32767.5 - 1.0;
        }
        return value_;
    }

private:
    // The seed is fixed and RenderNote makes a new Noise for each note, so a description renders
    // to the same samples every time.
    std::uint32_t state_ = 0x9E3779B9u;
    double phase_ = 0.0;
    double value_ = 0.0;
};

// Band-limited and DC-free: the square and triangle come from tables of their harmonics.
double Oscillate(WaveTables& tables, Wave wave, double phase, double duty, double frequency) {
    switch (wave) {
        case Wave::Square:
            return tables.Sample(WaveTables::Shape::Pulse, duty, frequency, phase);
        case Wave::Triangle:
            return tables.Sample(WaveTables::Shape::Triangle, duty, frequency, phase);
        case Wave::Sine:
            return std::sin(2.0 * std::numbers::pi * phase);
        case Wave::Noise:
            break;
    }
    return 0.0;
}

std::optional<Wave> ParseWave(std::string_view name) {
    if (name == "square") {
        return Wave::Square;
    }
    if (name == "triangle") {
        return Wave::Triangle;
    }
    if (name == "sine") {
        return Wave::Sine;
    }
    if (name == "noise") {
        return Wave::Noise;
    }
    return std::nullopt;
}

// Reads one PITCH/BEATS token. `note` may be half filled when this fails, so the caller must drop
// it, as ParseNotes does by returning before the push.
bool ParseNote(std::string_view token, Note& note, std::string& error) {
    const auto slash = token.find('/');
    if (slash == std::string_view::npos) {
        error = "note without a length: " + std::string(token);
        return false;
    }
    const std::string_view pitch = token.substr(0, slash);
    const std::string_view length = token.substr(slash + 1);
    const auto [end, parseError] =
        FromChars(length.data(), length.data() + length.size(), note.beats);
    // The comparison with `end` refuses trailing text such as "1x", which would otherwise read as
    // 1. NaN is not `<= 0.0`, so isfinite has to catch it along with infinity.
    if (parseError != std::errc() || end != length.data() + length.size() || note.beats <= 0.0 ||
        !std::isfinite(note.beats)) {
        error = "bad note length: " + std::string(token);
        return false;
    }
    // A rest keeps its beats, with both frequencies left at 0; Render then skips the sound but
    // still moves on in time.
    if (pitch == "-") {
        return true;
    }
    const auto arrow = pitch.find('>');
    // Without an arrow, substr(0, npos) takes the whole pitch. With one, both sides must be full
    // note names, so "C5>" fails on its empty second half.
    const auto from = ClipSynthesizer::NoteFrequency(pitch.substr(0, arrow));
    const auto to = arrow == std::string_view::npos
                        ? from
                        : ClipSynthesizer::NoteFrequency(pitch.substr(arrow + 1));
    if (!from || !to) {
        error = "bad pitch: " + std::string(token);
        return false;
    }
    note.from = *from;
    note.to = *to;
    return true;
}

// Spaces, tabs, newlines and bars all separate notes, so a line can be written in measures. Text
// without any notes succeeds and leaves the voice silent.
bool ParseNotes(std::string_view text, std::vector<Note>& notes, std::string& error) {
    std::size_t pos = 0;
    while ((pos = text.find_first_not_of(" \t\n|", pos)) != std::string_view::npos) {
        // The last token has no separator after it; min turns the npos of that search into the end
        // of the text.
        const std::size_t end = std::min(text.find_first_of(" \t\n|", pos), text.size());
        Note note;
        if (!ParseNote(text.substr(pos, end - pos), note, error)) {
            return false;
        }
        notes.push_back(note);
        pos = end;
    }
    return true;
}

bool ParseVoice(const json& in, Voice& voice, std::string& error) {
    const auto wave = ParseWave(in.value("wave", "square"));
    if (!wave) {
        error = "unknown wave " + in.value("wave", std::string());
        return false;
    }
    voice.wave = *wave;
    voice.duty = std::clamp(in.value("duty", 0.5), 0.05, 0.95);
    voice.volume = std::clamp(in.value("volume", 0.5), 0.0, 1.0);
    voice.cutoff = std::clamp(in.value("cutoff", kNoiseCutoffHertz), 100.0,
                              0.45 * ClipSynthesizer::kSampleRate);
    if (const auto it = in.find("envelope"); it != in.end()) {
        voice.envelope.attack = std::max(0.0, it->value("attack", voice.envelope.attack));
        voice.envelope.decay = std::max(0.0, it->value("decay", voice.envelope.decay));
        voice.envelope.sustain = std::clamp(it->value("sustain", voice.envelope.sustain), 0.0, 1.0);
        voice.envelope.release = std::max(0.0, it->value("release", voice.envelope.release));
    }
    return ParseNotes(in.value("notes", std::string()), voice.notes, error);
}

// Adds one note into `out` from `start`; samples past the end wrap round when looping and
// are dropped otherwise. A voice plays one note at a time, like a chip's channel: the note
// hands over to the voice's next one `until` seconds in, fading out over kHandOffSeconds
// instead of ringing on under it.
void RenderNote(WaveTables& tables, const Voice& voice, const Note& note, std::size_t start,
                double gate, double until, bool loop, std::vector<float>& out) {
    const double rate = ClipSynthesizer::kSampleRate;
    // A note never rings longer than the clip: past that a looping one would only wrap onto itself.
    const auto count = static_cast<std::size_t>(
        std::min(std::min(gate + voice.envelope.release, until + kHandOffSeconds) * rate,
                 static_cast<double>(out.size())));
    Noise noise;
    BiquadFilter noiseFilter(BiquadFilter::Kind::LowPass, voice.cutoff, rate);
    double phase = voice.startPhase;
    // Glides move evenly in pitch, not in hertz: the same factor every sample of the gate.
    const double glideSamples = gate * rate;
    const double glide = note.to == note.from || glideSamples <= 1.0
                             ? 1.0
                             : std::pow(note.to / note.from, 1.0 / glideSamples);
    double frequency = glide == 1.0 ? note.to : note.from;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double step = frequency / rate;
        const double sample = voice.wave == Wave::Noise
                                  ? noiseFilter.Next(noise.Next(step))
                                  : Oscillate(tables, voice.wave, phase, voice.duty, frequency);
        phase += step;
        phase -= std::floor(phase);
        frequency = static_cast<double>(i + 1) < glideSamples ? frequency * glide : note.to;
        std::size_t at = start + i;
        if (at >= out.size()) {
            if (!loop) {
                return;
            }
            at %= out.size();
        }
        const double handOff =
            std::clamp((until + kHandOffSeconds - t) / kHandOffSeconds, 0.0, 1.0);
        out[at] +=
            static_cast<float>(sample * voice.envelope.Level(t, gate) * handOff * voice.volume);
    }
}

// The gentle high-pass every clip gets. A loop is filtered as if it had already played once,
// so its end runs into its start without a seam.
void HighPass(std::vector<float>& samples, bool loop) {
    BiquadFilter filter(BiquadFilter::Kind::HighPass, kHighPassHertz, ClipSynthesizer::kSampleRate);
    if (loop) {
        for (const float sample : samples) {
            filter.Next(sample);
        }
    }
    filter.Run(samples);
    if (!loop) {
        const auto fade =
            std::min(samples.size(),
                     static_cast<std::size_t>(kEndFadeSeconds * ClipSynthesizer::kSampleRate));
        for (std::size_t i = 0; i < fade; ++i) {
            samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
    }
}

}  // namespace

std::optional<double> ClipSynthesizer::NoteFrequency(std::string_view name) {
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    // Requiring two characters also makes the read of name[1] below valid.
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        return std::nullopt;
    }
    int semitone = kSemitones[name[0] - 'A'];
    std::size_t pos = 1;
    if (name[pos] == '#') {
        ++semitone;
        ++pos;
    } else if (name[pos] == 'b') {
        // No wrap is needed at the ends of an octave: Cb4 has semitone -1, which the sum below
        // turns into B3.
        --semitone;
        ++pos;
    }
    int octave = 0;
    const auto [end, error] = std::from_chars(name.data() + pos, name.data() + name.size(), octave);
    // "C#" fails because no digits are left to read, "C5x" because of the leftover text, and "C-1"
    // because of its negative octave.
    if (error != std::errc() || end != name.data() + name.size() || octave < 0 || octave > 9) {
        return std::nullopt;
    }
    // Semitones above A4, the 9th semitone of octave 4: C4 gives 0 + 0 - 9 = -9, or about 261.6
    // Hz.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

std::optional<std::vector<float>> ClipSynthesizer::Render(const json& description,
                                                          std::string& error) {
    if (!description.is_object()) {
        error = "a sound description is a JSON object";
        return std::nullopt;
    }
    try {
        const double tempo = description.value("tempo", 120.0);
        if (tempo <= 0.0) {
            error = "tempo must be above 0";
            return std::nullopt;
        }
        const double beatSeconds = 60.0 / tempo;
        const bool loop = description.value("loop", false);
        std::vector<Voice> voices;
        double endSeconds = 0.0;
        for (const json& in : description.value("voices", json::array())) {
            Voice& voice = voices.emplace_back();
            if (!ParseVoice(in, voice, error)) {
                return std::nullopt;
            }
            voice.startPhase = std::fmod(0.381966 * static_cast<double>(voices.size() - 1), 1.0);
            double beats = 0.0;
            for (const Note& note : voice.notes) {
                beats += note.beats;
            }
            endSeconds = std::max(endSeconds, beats * beatSeconds + voice.envelope.release);
        }
        if (const auto length = description.find("length"); length != description.end()) {
            endSeconds = length->get<double>() * beatSeconds;
        }
        if (endSeconds <= 0.0 || endSeconds > kMaxSeconds) {
            error = "the sound must last between 0 and 300 seconds";
            return std::nullopt;
        }
        std::vector<float> out(static_cast<std::size_t>(endSeconds * kSampleRate), 0.0f);
        if (out.empty()) {
            error = "the sound is shorter than one sample";
            return std::nullopt;
        }
        WaveTables tables(kSampleRate);
        const double clipSeconds = static_cast<double>(out.size()) / kSampleRate;
        for (const Voice& voice : voices) {
            // Where each sounding note starts, in seconds, and so where the one before it ends.
            std::vector<std::pair<double, const Note*>> sounding;
            double beat = 0.0;
            for (const Note& note : voice.notes) {
                if (note.from > 0.0) {
                    sounding.emplace_back(beat * beatSeconds, &note);
                }
                beat += note.beats;
            }
            for (std::size_t i = 0; i < sounding.size(); ++i) {
                const auto [at, note] = sounding[i];
                // Compared before the conversion: a note far past the clip has no sample index.
                if (at >= clipSeconds) {
                    break;
                }
                const double next = i + 1 < sounding.size() ? sounding[i + 1].first
                                    : loop                  ? sounding.front().first + clipSeconds
                                                            : kMaxSeconds * 2.0;
                RenderNote(tables, voice, *note, static_cast<std::size_t>(at * kSampleRate),
                           note->beats * beatSeconds, next - at, loop, out);
            }
        }
        HighPass(out, loop);
        const auto volume =
            static_cast<float>(std::clamp(description.value("volume", 1.0), 0.0, 1.0));
        for (float& sample : out) {
            sample = std::clamp(sample * volume, -1.0f, 1.0f);
        }
        return out;
    } catch (const json::exception& failure) {
        error = failure.what();
        return std::nullopt;
    }
}

std::vector<float> ClipSynthesizer::Resample(const std::vector<float>& samples, float pitch) {
    if (pitch <= 0.0f || samples.empty()) {
        return {};
    }
    // Pitch 2 turns 1000 samples into 500, pitch 0.5 into 2000. A very high pitch still yields one
    // sample.
    const auto count = static_cast<std::size_t>(static_cast<double>(samples.size()) / pitch);
    std::vector<float> out(std::max<std::size_t>(count, 1));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double at = static_cast<double>(i) * pitch;
        // When slowing down, the last positions fall beyond the final sample: 4 samples at pitch
        // 0.5 end at position 3.5. Capping both indices repeats that sample instead of reading
        // past the end.
        const auto index = std::min(static_cast<std::size_t>(at), samples.size() - 1);
        const std::size_t next = std::min(index + 1, samples.size() - 1);
        const auto fraction = static_cast<float>(at - static_cast<double>(index));
        out[i] = samples[index] + (samples[next] - samples[index]) * fraction;
    }
    return out;
}

std::vector<std::uint8_t> ClipSynthesizer::ToWav(const std::vector<float>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    // Written in place: GCC 12 at -O3 warns falsely on inserting the header's words.
    std::vector<std::uint8_t> wav(kWavHeaderBytes + dataBytes);
    std::size_t at = 0;
    const auto text = [&](const char(&word)[5]) {
        for (int i = 0; i < 4; ++i) {
            wav[at++] = static_cast<std::uint8_t>(word[i]);
        }
    };
    const auto number = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            wav[at++] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    };
    text("RIFF");
    number(36 + dataBytes, 4);
    text("WAVE");
    text("fmt ");
    number(16, 4);
    number(1, 2);  // PCM
    number(1, 2);  // mono
    number(kSampleRate, 4);
    number(kSampleRate * 2, 4);
    number(2, 2);
    number(16, 2);
    text("data");
    number(dataBytes, 4);
    for (const float sample : samples) {
        const auto value = static_cast<std::int16_t>(std::lround(sample * 32767.0f));
        number(static_cast<std::uint16_t>(value), 2);
    }
    return wav;
}

bool ClipSynthesizer::IsWavHeader(const std::uint8_t* header, std::size_t fileBytes) {
    const auto word = [&](std::size_t at, int bytes) {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            value |= static_cast<std::uint32_t>(header[at + i]) << (8 * i);
        }
        return value;
    };
    const auto text = [&](std::size_t at, std::string_view expected) {
        return std::equal(expected.begin(), expected.end(), header + at);
    };
    return fileBytes >= kWavHeaderBytes && fileBytes % 2 == 0 && text(0, "RIFF") &&
           text(8, "WAVE") && text(12, "fmt ") && word(16, 4) == 16 && word(20, 2) == 1 &&
           word(22, 2) == 1 && word(24, 4) == kSampleRate && word(34, 2) == 16 &&
           text(36, "data") && word(40, 4) == fileBytes - kWavHeaderBytes;
}

std::optional<std::vector<float>> ClipSynthesizer::FromWav(const std::vector<std::uint8_t>& wav) {
    if (wav.size() < kWavHeaderBytes || !IsWavHeader(wav.data(), wav.size())) {
        return std::nullopt;
    }
    std::vector<float> samples((wav.size() - kWavHeaderBytes) / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::size_t at = kWavHeaderBytes + i * 2;
        const auto value = static_cast<std::int16_t>(
            static_cast<std::uint16_t>(wav[at] | static_cast<std::uint16_t>(wav[at + 1]) << 8));
        samples[i] = static_cast<float>(value) / 32767.0f;
    }
    return samples;
}

std::string ClipSynthesizer::PackagedName(std::string_view description) {
    // FNV-1a: stable across builds and machines, which std::hash is not. The synthesiser's
    // own version goes in first, so a change in how clips are made renames every file too.
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::string_view text : {kRenderVersion, description}) {
        for (const char c : text) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
    }
    char name[24];
    std::snprintf(name, sizeof name, "%016llx.wav", static_cast<unsigned long long>(hash));
    return name;
}

}  // namespace platform
