#pragma once
// One cycle of a pulse or triangle wave built from its harmonics below a ceiling, so a note
// read from it has no partial past half the sample rate to fold back, and no DC.

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace platform {

class WaveTables {
public:
    enum class Shape { Pulse, Triangle };

    // Samples in one table: reading between them by straight lines leaves images more than
    // 70 dB down for every partial the tables hold.
    static constexpr int kTableSize = 4096;
    // The highest partial a table holds, in hertz: under half of 44.1 kHz with room for a
    // glide to rise a little past the note its table was chosen for.
    static constexpr double kTopPartial = 19000.0;

    explicit WaveTables(double sampleRate);

    // The wave at `phase` (cycles, [0, 1)) for a note of `frequency` hertz; `duty` is the
    // share of a pulse's cycle spent high and is ignored for a triangle.
    double Sample(Shape shape, double duty, double frequency, double phase);

private:
    using Key = std::tuple<Shape, std::int64_t, int>;  // shape, duty in millionths, partials

    const std::vector<float>& Table(Shape shape, double duty, int partials);
    static std::vector<float> Build(Shape shape, double duty, int partials);
    // The partial count for a note, rounded down to a coarse ladder so a glide reuses tables.
    int PartialsFor(double frequency) const;

    // The table of the last call: a note asks for the same one every sample.
    struct Last {
        Shape shape = Shape::Pulse;
        double duty = -1.0;
        double frequency = -1.0;
        const std::vector<float>* table = nullptr;
    };

    double sampleRate_;
    std::vector<int> ladder_;  // the partial counts tables are made with, rising
    std::map<Key, std::vector<float>> tables_;
    Last last_;
};

}  // namespace platform
