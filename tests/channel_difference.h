#pragma once
// How far two pictures read back as ARGB pixels lie apart, channel by colour channel, for
// drawing tests that allow the few steps two ways of blending round apart.

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace platform::test {

struct ChannelDifference {
    int largest = 0;       // of any colour channel
    int beyond = 0;        // channels further apart than the tolerance
    int firstBeyond = -1;  // the pixel of the first of them; -1 for none
};

inline ChannelDifference CompareChannels(const std::vector<Uint32>& a, const std::vector<Uint32>& b,
                                         int tolerance) {
    ChannelDifference difference;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (const int shift : {0, 8, 16}) {
            const int apart = std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                                       static_cast<int>((b[i] >> shift) & 0xFF));
            difference.largest = std::max(difference.largest, apart);
            if (apart > tolerance) {
                difference.firstBeyond =
                    difference.firstBeyond < 0 ? static_cast<int>(i) : difference.firstBeyond;
                ++difference.beyond;
            }
        }
    }
    return difference;
}

}  // namespace platform::test
