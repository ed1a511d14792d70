#include "platform/ui/approximate_text_metrics.h"

#include <algorithm>

namespace platform {

float ApproximateTextMetrics::RunWidth(std::string_view text, const TextStyle& style) const {
    // Code points, not bytes: continuation bytes of UTF-8 are 10xxxxxx.
    const auto count = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
    });
    return static_cast<float>(count) * kCharWidth * style.size;
}

}  // namespace platform
