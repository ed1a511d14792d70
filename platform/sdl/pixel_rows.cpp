#include "platform/sdl/pixel_rows.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// AVX2 is chosen at run time where the compiler can target it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
#endif

namespace platform {

namespace {

#if defined(__SSE2__)
// Two pixels widened to 16 bits a channel, blended by the same arithmetic as BlendPixel.
__m128i BlendWide(__m128i over, __m128i under) {
    // Each pixel's alpha into all four of its channels (the highest 16 bits of each half).
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(over, 0xFF), 0xFF);
    const __m128i alphaChannels = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m128i share = _mm_or_si128(alpha, alphaChannels);
    const __m128i rest = _mm_xor_si128(alpha, _mm_set1_epi16(0xFF));
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(over, share), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(under, rest), 8));
}

// Four pixels; the whole clear and the whole opaque ones are the common case and cost least.
void BlendFour(const Uint32* from, Uint32* to) {
    const __m128i over = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i alpha = _mm_srli_epi32(over, 24);
    const __m128i clear = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
    const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
    const int clearMask = _mm_movemask_ps(_mm_castsi128_ps(clear));
    if (clearMask == 0xF) {
        return;
    }
    auto* target = reinterpret_cast<__m128i*>(to);
    if (_mm_movemask_ps(_mm_castsi128_ps(opaque)) == 0xF) {
        _mm_storeu_si128(target, over);
        return;
    }
    const __m128i under = _mm_loadu_si128(target);
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = BlendWide(_mm_unpacklo_epi8(over, zero), _mm_unpacklo_epi8(under, zero));
    const __m128i high = BlendWide(_mm_unpackhi_epi8(over, zero), _mm_unpackhi_epi8(under, zero));
    const __m128i blended = _mm_packus_epi16(low, high);
    const __m128i kept = _mm_or_si128(clear, opaque);
    const __m128i chosen = _mm_or_si128(_mm_and_si128(opaque, over), _mm_and_si128(clear, under));
    _mm_storeu_si128(target, _mm_or_si128(_mm_andnot_si128(kept, blended), chosen));
}
#endif

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
// BlendWide's arithmetic on four pixels widened to 16 bits a channel, two in each half.
__attribute__((target("avx2"))) __m256i BlendWideEight(__m256i over, __m256i under) {
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(over, 0xFF), 0xFF);
    const __m256i alphaChannels =
        _mm256_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m256i share = _mm256_or_si256(alpha, alphaChannels);
    const __m256i rest = _mm256_xor_si256(alpha, _mm256_set1_epi16(0xFF));
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(over, share), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(under, rest), 8));
}

// BlendFour's arithmetic eight pixels at a time, on processors that have AVX2 (checked by the
// caller); each 128-bit half is four pixels laid out as BlendFour lays them. Returns how many
// pixels it did.
__attribute__((target("avx2"))) int BlendEights(const Uint32* from, Uint32* to, int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaqueAlpha = _mm256_set1_epi32(255);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i over = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
        const __m256i alpha = _mm256_srli_epi32(over, 24);
        const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
        const __m256i opaque = _mm256_cmpeq_epi32(alpha, opaqueAlpha);
        if (_mm256_movemask_ps(_mm256_castsi256_ps(clear)) == 0xFF) {
            continue;
        }
        auto* target = reinterpret_cast<__m256i*>(to + x);
        if (_mm256_movemask_ps(_mm256_castsi256_ps(opaque)) == 0xFF) {
            _mm256_storeu_si256(target, over);
            continue;
        }
        const __m256i under = _mm256_loadu_si256(target);
        const __m256i low =
            BlendWideEight(_mm256_unpacklo_epi8(over, zero), _mm256_unpacklo_epi8(under, zero));
        const __m256i high =
            BlendWideEight(_mm256_unpackhi_epi8(over, zero), _mm256_unpackhi_epi8(under, zero));
        const __m256i blended = _mm256_packus_epi16(low, high);
        const __m256i kept = _mm256_or_si256(clear, opaque);
        const __m256i chosen =
            _mm256_or_si256(_mm256_and_si256(opaque, over), _mm256_and_si256(clear, under));
        _mm256_storeu_si256(target, _mm256_or_si256(_mm256_andnot_si256(kept, blended), chosen));
    }
    return x;
}
#endif

// The renderer's product of two channel values, rounded down.
unsigned FillShare(unsigned a, unsigned b) {
    return a * b / 255;
}

#if defined(__SSE2__)
// BlendFill's rows four pixels at a time: each channel times `rest` (at most 255 · 255, so 16
// bits), over 255 rounded down as (v · 0x8081) >> 23, which is exact for every 16-bit v. Returns
// how many pixels it did.
int FillFours(Uint32* row, int count, unsigned rest, Uint32 added, Uint32 keptBytes) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i times = _mm_set1_epi16(static_cast<short>(rest));
    const __m128i divide = _mm_set1_epi16(static_cast<short>(0x8081));
    const __m128i mask = _mm_set1_epi32(static_cast<int>(keptBytes));
    const __m128i plus = _mm_set1_epi32(static_cast<int>(added));
    const auto share = [&](__m128i wide) {
        return _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(wide, times), divide), 7);
    };
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(row + x);
        const __m128i pixels = _mm_loadu_si128(at);
        const __m128i kept = _mm_packus_epi16(share(_mm_unpacklo_epi8(pixels, zero)),
                                              share(_mm_unpackhi_epi8(pixels, zero)));
        // No channel's sum passes 255, so the pixels add as whole words.
        _mm_storeu_si128(at, _mm_add_epi32(_mm_and_si128(kept, mask), plus));
    }
    return x;
}
#endif

}  // namespace

bool BlendFill(const PixelRows& to, Uint32 format, const SDL_Rect& rect, SDL_Color colour) {
    const bool withAlpha = format == SDL_PIXELFORMAT_ARGB8888;
    if (!withAlpha && format != SDL_PIXELFORMAT_RGB888) {
        return false;
    }
    // The colour's share is taken once; what is left of each pixel's channel is its value times
    // the rest, over 255 rounded down. An RGB888 pixel is written without its top byte.
    const unsigned a = colour.a;
    const unsigned rest = 255 - a;
    const Uint32 added = (withAlpha ? a << 24 : 0u) | (FillShare(colour.r, a) << 16) |
                         (FillShare(colour.g, a) << 8) | FillShare(colour.b, a);
    const Uint32 keptBytes = withAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
    Uint32 kept[256];
    for (unsigned value = 0; value < 256; ++value) {
        kept[value] = FillShare(rest, value);
    }
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        Uint32* row = to.Row(y) + rect.x;
        int x = 0;
#if defined(__SSE2__)
        x = FillFours(row, rect.w, rest, added, keptBytes);
#endif
        for (; x < rect.w; ++x) {
            const Uint32 p = row[x];
            row[x] = (((kept[p >> 24] << 24) | (kept[(p >> 16) & 0xFF] << 16) |
                       (kept[(p >> 8) & 0xFF] << 8) | kept[p & 0xFF]) &
                      keptBytes) +
                     added;
        }
    }
    return true;
}

void BlendRow(const Uint32* from, Uint32* to, int count) {
    int x = 0;
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
    if (__builtin_cpu_supports("avx2")) {
        x = BlendEights(from, to, count);
    }
#endif
#if defined(__SSE2__)
    for (; x + 4 <= count; x += 4) {
        BlendFour(from + x, to + x);
    }
#endif
    for (; x < count; ++x) {
        to[x] = BlendPixel(from[x], to[x]);
    }
}

void CopyPixels(const PixelRows& from, const SDL_Rect& part, const PixelRows& to, SDL_Point at) {
    const auto bytes = static_cast<std::size_t>(part.w) * 4;
    for (int y = 0; y < part.h; ++y) {
        std::memcpy(to.Row(at.y + y) + at.x, from.Row(part.y + y) + part.x, bytes);
    }
}

void BlendPixels(const PixelRows& from, const SDL_Rect& part, const PixelRows& to, SDL_Point at) {
    for (int y = 0; y < part.h; ++y) {
        BlendRow(from.Row(part.y + y) + part.x, to.Row(at.y + y) + at.x, part.w);
    }
}

}  // namespace platform
