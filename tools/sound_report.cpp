// The sound report and the mix's gains, both from a BS.1770 meter (libebur128).
//   greyhide_sound_report fit AUDIO_DIR
//       sets each description's "volume" from its measured loudness: each theme at the play
//       mix's target, each effect, at the volume the game plays it, a few LU above.
//   greyhide_sound_report report AUDIO_DIR OUT_DIR [RECORDING.wav...]
//       every clip as a WAV, and a table of loudness, peaks, DC and length for those and the
//       recordings given (mono 16-bit 44.1 kHz; greyhide_sound_levels makes the levels'), as
//       OUT_DIR/loudness.tsv and OUT_DIR/index.html.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdl/clip_synthesizer.h"
#include "tools/sound_measure.h"
#include "tools/sound_plan.h"

namespace {

namespace fs = std::filesystem;
using platform::ClipSynthesizer;

// Both the rate handed to the meter and the divisor that turns a sample count into seconds, so
// every WAV measured here has to be at this rate.
constexpr int kRate = ClipSynthesizer::kSampleRate;

// One line of both tables. Measure fills it by position, so reordering the fields means reordering
// its return list too. The file is a path relative to OUT_DIR, because the page uses it as a link.
struct Row {
    std::string name;
    std::string file;
    double integrated;  // of the clip as it is stored
    double ownLength;   // at the volume the game plays it, over its own length
    double shortTermMax;
    double truePeak;
    double samplePeak;
    double dc;
    double seconds;
};

Row Measure(const std::string& name, const std::string& file, const std::vector<float>& samples,
            float playerVolume) {
    sound_measure::StereoMeter meter(kRate);
    meter.Add(samples);
    // Only the as-played figure takes playerVolume into account; the others describe the samples
    // as given. The 1e-30 keeps the logarithm finite for silence: a peak of 0 becomes 20 * -30 =
    // -600 dBFS.
    return {name,
            file,
            meter.Integrated(),
            sound_plan::ClipLoudness(samples, playerVolume),
            meter.ShortTermMax(),
            meter.TruePeakDb(),
            20.0 * std::log10(sound_measure::SamplePeak(samples) + 1e-30),
            sound_measure::Dc(samples),
            static_cast<double>(samples.size()) / kRate};
}

void WriteWav(const fs::path& path, const std::vector<float>& samples) {
    const std::vector<std::uint8_t> wav = ClipSynthesizer::ToWav(samples);
    // The stream is a temporary, so the file is flushed and closed by the end of this statement.
    // Binary mode keeps the bytes from newline translation.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
}

std::string Number(double value, int decimals) {
    // A value that is not finite, such as the loudness of silence, gets one fixed text instead of
    // whatever the C library would print.
    if (!std::isfinite(value)) {
        return "-inf";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Writes the same figures with the same decimals to both files. A new column needs its place in
// both headings and both row chains below. The streams close on return, which Report relies on
// when it reads the table back.
void WriteTables(const fs::path& out, const std::vector<Row>& rows) {
    std::ofstream tsv(out / "loudness.tsv");
    tsv << "name\tfile\tintegrated LUFS\tas played, own length LUFS\tshort-term max LUFS\t"
           "true peak dBTP\tsample peak dBFS\tDC\tseconds\n";
    std::ofstream html(out / "index.html");
    html << "<!doctype html><meta charset=utf-8><title>Greyhide sounds</title>\n"
            "<style>body{font-family:sans-serif}td,th{padding:2px 8px;text-align:right}"
            "td:first-child{text-align:left}img{max-width:100%}</style>\n"
            "<h1>Greyhide sounds</h1>\n<p>Loudness by libebur128 (BS.1770), each clip on both "
            "channels as the game plays it. &ldquo;Integrated&rdquo;: the clip as stored. "
            "&ldquo;As played&rdquo;: at the volume the sound manager gives it, over its own "
            "length. level0 and boss_level: the first minute of levels 0 and 1, and of levels 3 "
            "(its boss brings the boss theme) and 4, as the built-in player plays them, every "
            "start and stop the game made rendered by the SDL backend's rules. "
            "recorded_play_screen: the game itself on the play screen with nobody at the "
            "controls, through SDL's disk audio driver.</p>\n<table><tr><th>sound<th>integrated "
            "LUFS<th>as played LUFS<th>short-term max LUFS<th>true peak dBTP<th>sample peak "
            "dBFS<th>DC<th>seconds\n";
    for (const Row& r : rows) {
        tsv << r.name << '\t' << r.file << '\t' << Number(r.integrated, 1) << '\t'
            << Number(r.ownLength, 1) << '\t' << Number(r.shortTermMax, 1) << '\t'
            << Number(r.truePeak, 2) << '\t' << Number(r.samplePeak, 2) << '\t' << Number(r.dc, 6)
            << '\t' << Number(r.seconds, 2) << '\n';
        html << "<tr><td><a href=\"" << r.file << "\">" << r.name << "</a><td>"
             << Number(r.integrated, 1) << "<td>" << Number(r.ownLength, 1) << "<td>"
             << Number(r.shortTermMax, 1) << "<td>" << Number(r.truePeak, 2) << "<td>"
             << Number(r.samplePeak, 2) << "<td>" << Number(r.dc, 6) << "<td>"
             << Number(r.seconds, 2) << '\n';
    }
    html << "</table>\n";
    for (const Row& r : rows) {
        // Derived from the sound's own path, so clips/a.wav is shown with clips/a.png; the page
        // only refers to the picture, which has to lie beside the WAV.
        const std::string png = fs::path(r.file).replace_extension(".png").string();
        html << "<h2>" << r.name << "</h2>\n<audio controls src=\"" << r.file
             << "\"></audio><br><img src=\"" << png << "\" alt=\"spectrogram of " << r.name
             << "\">\n";
    }
}

std::vector<float> ReadWav(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    // An empty result means the bytes were not accepted as a WAV of the expected form. The
    // exception then ends the whole report through main's handler, with exit code 1.
    auto samples = ClipSynthesizer::FromWav(bytes);
    if (!samples) {
        throw std::runtime_error(path.string() + ": not a mono 16-bit 44.1 kHz WAV");
    }
    return *samples;
}

int Report(const fs::path& audio, const fs::path& out, const std::vector<fs::path>& recordings) {
    // Creates OUT_DIR as well as its clips folder, and accepts both if they exist. It has to come
    // first, since opening an output stream creates no folders.
    fs::create_directories(out / "clips");
    const auto clips = sound_plan::LoadClips(audio);
    std::vector<Row> rows;
    for (const auto& [name, clip] : clips) {
        const std::string file = "clips/" + name + ".wav";
        WriteWav(out / file, clip.samples);
        rows.push_back(Measure(name, file, clip.samples, clip.volume));
    }
    for (const fs::path& recording : recordings) {
        const std::string file = recording.filename().string();
        // A recording already in OUT_DIR is linked where it lies, as copy_file fails when source
        // and destination are the same file. Others are copied, replacing the copy of an earlier
        // run.
        if (fs::absolute(recording).parent_path() != fs::absolute(out)) {
            fs::copy_file(recording, out / file, fs::copy_options::overwrite_existing);
        }
        // Volume 1 because a recording is measured as it stands, with no further gain from the
        // game.
        rows.push_back(Measure(recording.stem().string(), file, ReadWav(recording), 1.0f));
    }
    WriteTables(out, rows);
    std::ifstream table(out / "loudness.tsv");
    std::cout << table.rdbuf();
    return 0;
}

// The gain that brings `clip` to its target, held so that it never peaks above kFitPeak.
double FitGain(const sound_plan::Clip& clip) {
    const double target = clip.Target();
    // A theme is measured by its own rule; an effect is measured at the volume the game plays it.
    const double measured = clip.music ? sound_plan::ThemeLoudness(clip.samples)
                                       : sound_plan::ClipLoudness(clip.samples, clip.volume);
    // A difference in dB turned into an amplitude factor: measured -20 against a target of -17
    // gives 10^(3/20), about 1.41. It is relative to the clip as now rendered, not an absolute
    // volume.
    const double gain = std::pow(10.0, (target - measured) / 20.0);
    const double peak = sound_measure::SamplePeak(clip.samples);
    std::cout << clip.name << ": " << Number(measured, 2) << " LUFS, target " << Number(target, 2)
              << ", peak " << Number(20.0 * std::log10(peak), 2) << " dBFS\n";
    // The peak limit wins over the target. A clip already peaking at kFitPeak but still too quiet
    // gets a gain of 1, which Fit counts as settled.
    return std::min(gain, sound_plan::kFitPeak / peak);
}

// Rounds until every clip sits at its gain: one the synthesiser clipped answers a gain less
// than in proportion.
int Fit(const fs::path& audio) {
    // The clips are loaded again each round, so each measurement sees the descriptions written by
    // the round before.
    for (int round = 0; round < 40; ++round) {
        bool settled = true;
        for (const auto& [name, clip] : sound_plan::LoadClips(audio)) {
            nlohmann::json description = clip.description;
            const double gain = FitGain(clip);
            // Within 0.05 dB, a gain of roughly 0.994 to 1.006, counts as settled. One clip
            // outside that keeps the rounds going for all.
            settled = settled && std::fabs(20.0 * std::log10(gain)) < 0.05;
            // The gain multiplies the volume the clip was rendered with, 1 if none is given. With
            // 0.8 and a gain of 1.5 the result is 1.2: each voice is scaled by 1.2 and the clip's
            // volume is stored as 1.
            const double volume = description.value("volume", 1.0) * gain;
            if (volume > 1.0) {
                // Past full scale the voices take the rest.
                for (nlohmann::json& voice : description["voices"]) {
                    voice["volume"] = std::round(voice.value("volume", 0.5) * volume * 1e4) / 1e4;
                }
            }
            description["volume"] = std::round(std::min(volume, 1.0) * 1e4) / 1e4;
            // Replaces the whole description, with keys in alphabetical order as nlohmann::json
            // keeps them. The file is closed before the next round loads it.
            std::ofstream(audio / (name + ".json")) << description.dump(2) << '\n';
        }
        if (settled) {
            return 0;
        }
    }
    // The descriptions keep the values of the last round.
    std::cerr << "greyhide_sound_report: the gains did not settle\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Drops the program name, so args[0] is the mode. The size tests below come before any element
    // is read.
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 2 && args[0] == "fit") {
            return Fit(args[1]);
        }
        if (args.size() >= 3 && args[0] == "report") {
            return Report(args[1], args[2], {args.begin() + 3, args.end()});
        }
    } catch (const std::exception& failure) {
        std::cerr << "greyhide_sound_report: " << failure.what() << '\n';
        return 1;
    }
    // Reached for an unknown mode or a wrong number of arguments; exit code 2 sets this apart from
    // a run that failed, which gives 1.
    std::cerr << "usage: greyhide_sound_report fit AUDIO_DIR\n"
                 "       greyhide_sound_report report AUDIO_DIR OUT_DIR [RECORDING.wav...]\n";
    return 2;
}
