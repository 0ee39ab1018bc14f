#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define CANVAS_AVX2 1
#endif

namespace platform::canvas {

namespace {

constexpr std::uint32_t RgbMask = 0x00FFFFFFu;
// Marks a pixel of a turned picture that its draw leaves out (see TurnedPicture).
constexpr std::uint32_t LeftOut = 0xFF000000u;

// Which source pixels a picture draw skips.
enum class Key {
  None,      // none
  Black,     // pure black (the colour key)
  LeftOut,   // those marked LeftOut
};

int clampChannel(int value) { return std::clamp(value, 0, 255); }

// ---------------------------------------------------------------------------
// Channel arithmetic. Every blend divides a product of two channels by 255,
// rounding down. x / 255 == (x + 1 + (x >> 8)) >> 8 for every x below 65535,
// and no blend makes more than 255 * 255, so 16 bits hold every step.

constexpr std::uint32_t div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// One pixel's channels in three 16-bit lanes of a 64-bit word (blue in bits
// 0-15, red 16-31, green 32-47), so one multiply scales all three.
constexpr std::uint64_t LaneLow = 0x000000FF00FF00FFull;
constexpr std::uint64_t LaneOne = 0x0000000100010001ull;

constexpr std::uint64_t spread(std::uint32_t p) {
  return (p & 0x00FF00FFu) | (static_cast<std::uint64_t>(p & 0x0000FF00u) << 24);
}
constexpr std::uint32_t gather(std::uint64_t lanes) {
  return static_cast<std::uint32_t>(lanes & 0x00FF00FFu) | static_cast<std::uint32_t>((lanes >> 24) & 0xFF00u);
}
constexpr std::uint64_t lanesDiv255(std::uint64_t x) { return ((x + LaneOne + ((x >> 8) & LaneLow)) >> 8) & LaneLow; }

// The four bytes of a and b added byte by byte, each sum capped at 255.
constexpr std::uint32_t saturatingAdd(std::uint32_t a, std::uint32_t b) {
  // Top bits left out: no carry crosses a byte, and bit 7 of each byte is the carry into it.
  const std::uint32_t low = (a & 0x7F7F7F7Fu) + (b & 0x7F7F7F7Fu);
  const std::uint32_t sum = low ^ ((a ^ b) & 0x80808080u);
  // A byte overflows when two or three of these are set: its top bit in a,
  // its top bit in b, the carry into that bit.
  const std::uint32_t overflow = ((a & b) | ((a | b) & low)) & 0x80808080u;
  return sum | ((overflow >> 7) * 0xFFu);
}

constexpr std::uint32_t alphaBlend(std::uint32_t dst, std::uint32_t src, std::uint32_t strength) {
  return gather(lanesDiv255(spread(src) * strength + spread(dst) * (255u - strength)));
}
constexpr std::uint32_t scaled(std::uint32_t src, std::uint32_t strength) {
  return gather(lanesDiv255(spread(src) * strength));
}

// ---------------------------------------------------------------------------
// Four pixels at a time where the machine has SSE2 (every x86-64 does): each
// channel widened to a 16-bit lane for the multiply, x / 255 as
// ((x + 1) * 257) >> 16, exact for every x a blend makes. Elsewhere the
// one-pixel code below does all of it.

#if defined(__SSE2__)
constexpr int VectorPixels = 4;

inline __m128i load4(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store4(std::uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline __m128i lowLanes(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
inline __m128i highLanes(__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
inline __m128i divide255(__m128i x) {
  return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_set1_epi16(257));
}
// Two pixels' lanes: the pixel's four bytes, each times factor.
inline __m128i lanesOf(std::uint32_t pixel, std::uint32_t factor = 1) {
  const __m128i lanes = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(pixel)), _mm_setzero_si128());
  return _mm_mullo_epi16(lanes, _mm_set1_epi16(static_cast<short>(factor)));
}
// Every lane the same value.
inline __m128i allLanes(std::uint32_t value) { return _mm_set1_epi16(static_cast<short>(value)); }
#endif

#if defined(CANVAS_AVX2)
// Eight pixels at a time where the processor has AVX2 (asked once), with the
// same arithmetic as the four-pixel code. Each returns how many pixels it did,
// a multiple of eight; the rest is left to the narrower code.
#define AVX2_FUNCTION __attribute__((target("avx2")))

bool haveAvx2() {
  static const bool have = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return have;
}

AVX2_FUNCTION inline __m256i load8(const std::uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
AVX2_FUNCTION inline void store8(std::uint32_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
AVX2_FUNCTION inline __m256i lowLanes8(__m256i v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
AVX2_FUNCTION inline __m256i highLanes8(__m256i v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
AVX2_FUNCTION inline __m256i divide255(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_set1_epi16(257));
}
AVX2_FUNCTION inline __m256i both(__m128i lanes) { return _mm256_broadcastsi128_si256(lanes); }

AVX2_FUNCTION int alphaRun8(std::uint32_t* p, int n, __m128i keepLanes, __m128i termLanes) {
  const __m256i keep = both(keepLanes);
  const __m256i term = both(termLanes);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i below = load8(p + i);
    const __m256i low = divide255(_mm256_add_epi16(_mm256_mullo_epi16(lowLanes8(below), keep), term));
    const __m256i high = divide255(_mm256_add_epi16(_mm256_mullo_epi16(highLanes8(below), keep), term));
    store8(p + i, _mm256_packus_epi16(low, high));
  }
  return i;
}

AVX2_FUNCTION int addRun8(std::uint32_t* p, int n, __m128i amountQuad) {
  const __m256i amount = both(amountQuad);
  int i = 0;
  for (; i + 8 <= n; i += 8) store8(p + i, _mm256_adds_epu8(load8(p + i), amount));
  return i;
}

// Sixteen at a time for long runs (a dimmed screen) where there is AVX-512.
#define AVX512_FUNCTION __attribute__((target("avx512f,avx512bw")))

bool haveAvx512() {
  static const bool have = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
  }();
  return have;
}

AVX512_FUNCTION inline __m512i divide255(__m512i x) {
  return _mm512_mulhi_epu16(_mm512_add_epi16(x, _mm512_set1_epi16(1)), _mm512_set1_epi16(257));
}

AVX512_FUNCTION int alphaRun16(std::uint32_t* p, int n, __m128i keepLanes, __m128i termLanes) {
  const __m512i keep = _mm512_maskz_broadcast_i32x4(0xFFFF, keepLanes);
  const __m512i term = _mm512_maskz_broadcast_i32x4(0xFFFF, termLanes);
  const __m512i zero = _mm512_setzero_si512();
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m512i below = _mm512_loadu_si512(p + i);
    const __m512i low = divide255(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(below, zero), keep), term));
    const __m512i high = divide255(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(below, zero), keep), term));
    _mm512_storeu_si512(p + i, _mm512_packus_epi16(low, high));
  }
  return i;
}

AVX512_FUNCTION int addRun16(std::uint32_t* p, int n, __m128i amountQuad) {
  const __m512i amount = _mm512_maskz_broadcast_i32x4(0xFFFF, amountQuad);
  int i = 0;
  for (; i + 16 <= n; i += 16) _mm512_storeu_si512(p + i, _mm512_adds_epu8(_mm512_loadu_si512(p + i), amount));
  return i;
}

template <BlendMode Mode, bool Bright, Key Skip>
AVX2_FUNCTION int pictureRun8(std::uint32_t* dst, const std::uint32_t* src, int n, __m128i brightLanes,
                              __m128i strengthLanes, __m128i keepLanes) {
  const __m256i bright = both(brightLanes);
  const __m256i strength = both(strengthLanes);
  const __m256i keep = both(keepLanes);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i source = load8(src + i);
    const __m256i below = Mode != BlendMode::None || Skip != Key::None ? load8(dst + i) : _mm256_setzero_si256();
    __m256i low = lowLanes8(source);
    __m256i high = highLanes8(source);
    if constexpr (Bright) {
      low = divide255(_mm256_mullo_epi16(low, bright));
      high = divide255(_mm256_mullo_epi16(high, bright));
    }
    __m256i out;
    if constexpr (Mode == BlendMode::Alpha) {
      low = divide255(_mm256_add_epi16(_mm256_mullo_epi16(low, strength), _mm256_mullo_epi16(lowLanes8(below), keep)));
      high = divide255(
          _mm256_add_epi16(_mm256_mullo_epi16(high, strength), _mm256_mullo_epi16(highLanes8(below), keep)));
      out = _mm256_packus_epi16(low, high);
    } else if constexpr (Mode == BlendMode::Add) {
      low = divide255(_mm256_mullo_epi16(low, strength));
      high = divide255(_mm256_mullo_epi16(high, strength));
      out = _mm256_adds_epu8(below, _mm256_packus_epi16(low, high));
    } else if constexpr (Bright) {
      out = _mm256_packus_epi16(low, high);
    } else {
      out = source;
    }
    if constexpr (Skip != Key::None) {
      const __m256i key = Skip == Key::Black ? _mm256_cmpeq_epi32(source, _mm256_setzero_si256())
                                             : _mm256_srai_epi32(source, 31);
      out = _mm256_blendv_epi8(out, below, key);
    }
    store8(dst + i, out);
  }
  return i;
}
#endif

// ---------------------------------------------------------------------------
// Painting one colour: a draw call's colour with its brightness and blend
// worked out once.

struct Ink {
  std::uint32_t colour = 0;     // brightened
  std::uint32_t strength = 255;
  std::uint32_t keep = 0;       // 255 - strength: the weight of the pixel below
  std::uint64_t alphaTerm = 0;  // colour * strength, in lanes
  std::uint32_t addend = 0;     // colour * strength / 255, per channel
#if defined(__SSE2__)
  __m128i keepLanes;
  __m128i termLanes;   // colour * strength, two pixels' lanes
  __m128i addendQuad;  // addend, four times
#endif
};

Ink makeInk(std::uint32_t colour, int strength, BlendMode mode = BlendMode::Alpha) {
  Ink ink;
  ink.colour = colour & RgbMask;
  if (mode == BlendMode::None) return ink;  // only the colour is painted
  ink.strength = static_cast<std::uint32_t>(strength);
  ink.keep = 255u - ink.strength;
  ink.alphaTerm = spread(ink.colour) * ink.strength;
  ink.addend = scaled(ink.colour, ink.strength);
#if defined(__SSE2__)
  ink.keepLanes = allLanes(ink.keep);
  ink.termLanes = lanesOf(ink.colour, ink.strength);
  ink.addendQuad = _mm_set1_epi32(static_cast<int>(ink.addend));
#endif
  return ink;
}

// Only the amount an additive draw adds.
Ink additiveInk(std::uint32_t addend) {
  Ink ink;
  ink.addend = addend;
#if defined(__SSE2__)
  ink.addendQuad = _mm_set1_epi32(static_cast<int>(addend));
#endif
  return ink;
}

template <BlendMode Mode>
inline void plot(std::uint32_t& dst, const Ink& ink) {
#if defined(__SSE2__)
  if constexpr (Mode == BlendMode::Alpha) {
    const __m128i lanes = lowLanes(_mm_cvtsi32_si128(static_cast<int>(dst)));
    const __m128i out = divide255(_mm_add_epi16(_mm_mullo_epi16(lanes, ink.keepLanes), ink.termLanes));
    dst = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
  } else if constexpr (Mode == BlendMode::Add) {
    dst = static_cast<std::uint32_t>(
        _mm_cvtsi128_si32(_mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int>(dst)), ink.addendQuad)));
  } else {
    dst = ink.colour;
  }
#else
  if constexpr (Mode == BlendMode::Alpha) {
    dst = gather(lanesDiv255(spread(dst) * ink.keep + ink.alphaTerm));
  } else if constexpr (Mode == BlendMode::Add) {
    dst = saturatingAdd(dst, ink.addend);
  } else {
    dst = ink.colour;
  }
#endif
}

// Calls work with the blend mode as a compile-time constant.
template <typename Work>
void withMode(BlendMode mode, Work&& work) {
  switch (mode) {
    case BlendMode::Alpha: work(std::integral_constant<BlendMode, BlendMode::Alpha>{}); break;
    case BlendMode::Add: work(std::integral_constant<BlendMode, BlendMode::Add>{}); break;
    case BlendMode::None:
    default: work(std::integral_constant<BlendMode, BlendMode::None>{}); break;
  }
}

// n pixels from p on, one colour.
template <BlendMode Mode>
void paintRun(std::uint32_t* p, int n, const Ink& ink) {
  if constexpr (Mode == BlendMode::None) {
    std::fill_n(p, n, ink.colour);
    return;
  }
  int i = 0;
#if defined(CANVAS_AVX2)
  // Each wider step does what it can and leaves the rest to the next.
  if (n >= 64 && haveAvx512()) {
    i += Mode == BlendMode::Add ? addRun16(p, n, ink.addendQuad) : alphaRun16(p, n, ink.keepLanes, ink.termLanes);
  }
  if (n - i >= 8 && haveAvx2()) {
    i += Mode == BlendMode::Add ? addRun8(p + i, n - i, ink.addendQuad)
                                : alphaRun8(p + i, n - i, ink.keepLanes, ink.termLanes);
  }
#endif
#if defined(__SSE2__)
  if constexpr (Mode == BlendMode::Add) {
    const __m128i amount = ink.addendQuad;
    for (; i + VectorPixels <= n; i += VectorPixels) store4(p + i, _mm_adds_epu8(load4(p + i), amount));
  } else {
    const __m128i keep = ink.keepLanes;
    const __m128i term = ink.termLanes;
    for (; i + VectorPixels <= n; i += VectorPixels) {
      const __m128i below = load4(p + i);
      const __m128i low = divide255(_mm_add_epi16(_mm_mullo_epi16(lowLanes(below), keep), term));
      const __m128i high = divide255(_mm_add_epi16(_mm_mullo_epi16(highLanes(below), keep), term));
      store4(p + i, _mm_packus_epi16(low, high));
    }
  }
#endif
  for (; i < n; ++i) plot<Mode>(p[i], ink);
}

// The brightness of a drawing call.
struct Brightness {
  std::uint32_t r, g, b;
  bool full;

  explicit Brightness(const DrawState& state)
      : r(static_cast<std::uint32_t>(state.brightR)),
        g(static_cast<std::uint32_t>(state.brightG)),
        b(static_cast<std::uint32_t>(state.brightB)),
        full(state.brightR == 255 && state.brightG == 255 && state.brightB == 255) {}

  std::uint32_t apply(std::uint32_t c) const {
    if (full) return c & RgbMask;
    return (div255(((c >> 16) & 255u) * r) << 16) | (div255(((c >> 8) & 255u) * g) << 8) | div255((c & 255u) * b);
  }
};

// ---------------------------------------------------------------------------
// Painting pictures: a row of source pixels over a row of the surface.

struct PictureInk {
  Brightness bright;
  std::uint32_t strength;
  std::uint32_t keep;

  explicit PictureInk(const DrawState& state)
      : bright(state), strength(static_cast<std::uint32_t>(state.blendStrength)), keep(255u - strength) {}
};

#if defined(__SSE2__)
// Four source pixels painted over four pixels below.
template <BlendMode Mode, bool Bright, Key Skip>
inline __m128i paintQuad(__m128i source, __m128i below, __m128i brightLanes, __m128i strength, __m128i keep) {
  __m128i low = lowLanes(source);
  __m128i high = highLanes(source);
  if constexpr (Bright) {
    low = divide255(_mm_mullo_epi16(low, brightLanes));
    high = divide255(_mm_mullo_epi16(high, brightLanes));
  }
  __m128i out;
  if constexpr (Mode == BlendMode::Alpha) {
    low = divide255(_mm_add_epi16(_mm_mullo_epi16(low, strength), _mm_mullo_epi16(lowLanes(below), keep)));
    high = divide255(_mm_add_epi16(_mm_mullo_epi16(high, strength), _mm_mullo_epi16(highLanes(below), keep)));
    out = _mm_packus_epi16(low, high);
  } else if constexpr (Mode == BlendMode::Add) {
    low = divide255(_mm_mullo_epi16(low, strength));
    high = divide255(_mm_mullo_epi16(high, strength));
    out = _mm_adds_epu8(below, _mm_packus_epi16(low, high));
  } else if constexpr (Bright) {
    out = _mm_packus_epi16(low, high);
  } else {
    out = source;
  }
  if constexpr (Skip != Key::None) {
    const __m128i key =
        Skip == Key::Black ? _mm_cmpeq_epi32(source, _mm_setzero_si128()) : _mm_srai_epi32(source, 31);
    out = _mm_or_si128(_mm_and_si128(key, below), _mm_andnot_si128(key, out));
  }
  return out;
}
#endif

// n pixels of src over dst, skipping what the key says (judged before
// brightness).
template <BlendMode Mode, bool Bright, Key Skip>
void paintPictureRun(std::uint32_t* dst, const std::uint32_t* src, int n, const PictureInk& ink) {
  int i = 0;
#if defined(__SSE2__)
  if (n >= VectorPixels) {
    const __m128i brightLanes = lanesOf((ink.bright.r << 16) | (ink.bright.g << 8) | ink.bright.b);
    const __m128i strength = allLanes(ink.strength);
    const __m128i keep = allLanes(ink.keep);
#if defined(CANVAS_AVX2)
    if (n >= 8 && haveAvx2()) i = pictureRun8<Mode, Bright, Skip>(dst, src, n, brightLanes, strength, keep);
#endif
    for (; i + VectorPixels <= n; i += VectorPixels) {
      const __m128i below = Mode != BlendMode::None || Skip != Key::None ? load4(dst + i) : _mm_setzero_si128();
      store4(dst + i, paintQuad<Mode, Bright, Skip>(load4(src + i), below, brightLanes, strength, keep));
    }
  }
#endif
  for (; i < n; ++i) {
    const std::uint32_t pixel = src[i];
    if (Skip == Key::Black && pixel == 0) continue;
    if (Skip == Key::LeftOut && (pixel & LeftOut) != 0) continue;
    const std::uint32_t colour = Bright ? ink.bright.apply(pixel) : pixel & RgbMask;
    if constexpr (Mode == BlendMode::Alpha) {
      dst[i] = alphaBlend(dst[i], colour, ink.strength);
    } else if constexpr (Mode == BlendMode::Add) {
      dst[i] = saturatingAdd(dst[i], scaled(colour, ink.strength));
    } else {
      dst[i] = colour;
    }
  }
}

using PictureRun = void (*)(std::uint32_t*, const std::uint32_t*, int, const PictureInk&);

template <BlendMode Mode, bool Bright>
PictureRun pictureRunFor(Key skip) {
  switch (skip) {
    case Key::Black: return paintPictureRun<Mode, Bright, Key::Black>;
    case Key::LeftOut: return paintPictureRun<Mode, Bright, Key::LeftOut>;
    case Key::None:
    default: return paintPictureRun<Mode, Bright, Key::None>;
  }
}

template <BlendMode Mode>
PictureRun pictureRunFor(bool bright, Key skip) {
  return bright ? pictureRunFor<Mode, true>(skip) : pictureRunFor<Mode, false>(skip);
}

// The row painter of a picture drawing call.
struct PicturePainter {
  PictureInk ink;
  PictureRun run;

  PicturePainter(const DrawState& state, Key skip) : ink(state) {
    const bool bright = !ink.bright.full;
    switch (state.blendMode) {
      case BlendMode::Alpha: run = pictureRunFor<BlendMode::Alpha>(bright, skip); break;
      case BlendMode::Add: run = pictureRunFor<BlendMode::Add>(bright, skip); break;
      case BlendMode::None:
      default: run = pictureRunFor<BlendMode::None>(bright, skip); break;
    }
  }
  void operator()(std::uint32_t* dst, const std::uint32_t* src, int n) const { run(dst, src, n, ink); }
};

// ---------------------------------------------------------------------------
// Shapes.

// Columns x1..x2-1 of row y, clipped.
template <BlendMode Mode>
void paintSpan(Surface& surface, const Ink& ink, long long y, long long x1, long long x2) {
  if (y < 0 || y >= surface.height) return;
  const int from = static_cast<int>(std::max<long long>(x1, 0));
  const int to = static_cast<int>(std::min<long long>(x2, surface.width));
  if (from >= to) return;
  paintRun<Mode>(surface.row(static_cast<int>(y)) + from, to - from, ink);
}

#if defined(__SSE2__)
// Four pixels anywhere on the surface painted as one quad: the same
// arithmetic as a run, so the same pixels as painting each alone.
template <BlendMode Mode>
inline __m128i paintInkQuad(__m128i below, const Ink& ink) {
  if constexpr (Mode == BlendMode::Add) {
    return _mm_adds_epu8(below, ink.addendQuad);
  } else {
    const __m128i low = divide255(_mm_add_epi16(_mm_mullo_epi16(lowLanes(below), ink.keepLanes), ink.termLanes));
    const __m128i high = divide255(_mm_add_epi16(_mm_mullo_epi16(highLanes(below), ink.keepLanes), ink.termLanes));
    return _mm_packus_epi16(low, high);
  }
}

inline __m128i gather4(const std::uint32_t* a, const std::uint32_t* b, const std::uint32_t* c,
                       const std::uint32_t* d) {
  const auto one = [](const std::uint32_t* p) { return _mm_cvtsi32_si128(static_cast<int>(*p)); };
  return _mm_unpacklo_epi64(_mm_unpacklo_epi32(one(a), one(b)), _mm_unpacklo_epi32(one(c), one(d)));
}

inline void scatter4(std::uint32_t* a, std::uint32_t* b, std::uint32_t* c, std::uint32_t* d, __m128i v) {
  *a = static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
  *b = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(v, 1)));
  *c = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(v, 2)));
  *d = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(v, 3)));
}
#endif

// A box's rim in one colour, wholly on the surface: its pixels written
// straight, with no clipping and no run set-up (the pause menu's room map is
// a thousand such boxes). Opaque, so a pixel written twice is the same.
void paintOpaqueRim(Surface& surface, std::uint32_t colour, int x1, int y1, int x2, int y2) {
  const int n = x2 - x1;
  std::uint32_t* top = surface.row(y1) + x1;
  std::uint32_t* bottom = surface.row(y2 - 1) + x1;
  for (int i = 0; i < n; ++i) {
    top[i] = colour;
    bottom[i] = colour;
  }
  for (int y = y1 + 1; y < y2 - 1; ++y) {
    std::uint32_t* p = surface.row(y) + x1;
    p[0] = colour;
    p[n - 1] = colour;
  }
}

// Rows y1..y2-1 of column x, clipped.
template <BlendMode Mode>
void paintColumn(Surface& surface, const Ink& ink, long long x, long long y1, long long y2) {
  if (x < 0 || x >= surface.width) return;
  const int from = static_cast<int>(std::max<long long>(y1, 0));
  const int to = static_cast<int>(std::min<long long>(y2, surface.height));
  if (from >= to) return;
  std::uint32_t* p = surface.row(from) + x;
  const std::ptrdiff_t stride = surface.width;
  const Ink local = ink;  // kept in registers across the stores
  int y = from;
#if defined(__SSE2__)
  if constexpr (Mode != BlendMode::None) {
    // Four rows at a time.
    for (; y + 4 <= to; y += 4, p += 4 * stride) {
      std::uint32_t* const q[4] = {p, p + stride, p + 2 * stride, p + 3 * stride};
      scatter4(q[0], q[1], q[2], q[3], paintInkQuad<Mode>(gather4(q[0], q[1], q[2], q[3]), local));
    }
  }
#endif
  for (; y < to; ++y, p += stride) plot<Mode>(*p, local);
}

// Rows y1..y2-1 of columns left and right (left < right), clipped: a box's
// sides, two rows of both at a time where both are on the surface.
template <BlendMode Mode>
void paintSides(Surface& surface, const Ink& ink, long long left, long long right, long long y1, long long y2) {
#if defined(__SSE2__)
  if constexpr (Mode != BlendMode::None) {
    if (left >= 0 && right < surface.width) {
      const int from = static_cast<int>(std::max<long long>(y1, 0));
      const int to = static_cast<int>(std::min<long long>(y2, surface.height));
      if (from >= to) return;
      const std::ptrdiff_t stride = surface.width;
      const std::ptrdiff_t across = right - left;
      std::uint32_t* p = surface.row(from) + left;
      const Ink local = ink;
      int y = from;
      for (; y + 2 <= to; y += 2, p += 2 * stride) {
        std::uint32_t* const q[4] = {p, p + across, p + stride, p + stride + across};
        scatter4(q[0], q[1], q[2], q[3], paintInkQuad<Mode>(gather4(q[0], q[1], q[2], q[3]), local));
      }
      if (y < to) {
        plot<Mode>(*p, local);
        plot<Mode>(p[across], local);
      }
      return;
    }
  }
#endif
  paintColumn<Mode>(surface, ink, left, y1, y2);
  paintColumn<Mode>(surface, ink, right, y1, y2);
}

template <BlendMode Mode>
void paintPoint(Surface& surface, const Ink& ink, long long x, long long y) {
  if (x < 0 || y < 0 || x >= surface.width || y >= surface.height) return;
  plot<Mode>(surface.at(static_cast<int>(x), static_cast<int>(y)), ink);
}

// The steps i in [0, count) at which start + dir * i lies in [0, limit).
void clipSteps(long long start, int dir, long long count, long long limit, long long& first, long long& end) {
  if (dir > 0) {
    first = std::max(0LL, -start);
    end = std::min(count, limit - start);
  } else {
    first = std::max(0LL, start - limit + 1);
    end = std::min(count, start + 1);
  }
}

// A slanted line: along the major axis one pixel a step, across it the
// nearest pixel, round(i * minor / major) with halves rounded up, kept as a
// running quotient and remainder instead of a division per pixel.
template <BlendMode Mode>
void paintSlanted(Surface& surface, const Ink& ink, long long x1, long long y1, int sx, int sy, long long major,
                  long long minor, bool xMajor, long long first, long long end) {
  if (first >= end) return;
  const unsigned long long um = static_cast<unsigned long long>(major);
  const unsigned long long un = static_cast<unsigned long long>(minor);
  // i * minor fits: i < major < 2^32 and minor <= major.
  const unsigned long long product = static_cast<unsigned long long>(first) * un;
  unsigned long long q = product / um;
  unsigned long long r = product % um;
  for (long long i = first; i < end; ++i) {
    const long long offset = static_cast<long long>(q + (2 * r >= um ? 1 : 0));
    if (xMajor) paintPoint<Mode>(surface, ink, x1 + sx * i, y1 + sy * offset);
    else paintPoint<Mode>(surface, ink, x1 + sx * offset, y1 + sy * i);
    r += un;
    if (r >= um) {
      r -= um;
      ++q;
    }
  }
}

long long isqrt(long long n) {
  if (n <= 0) return 0;
  long long s = static_cast<long long>(std::sqrt(static_cast<double>(n)));
  while (s * s > n) --s;
  while ((s + 1) * (s + 1) <= n) ++s;
  return s;
}

template <BlendMode Mode>
void paintCircle(Surface& surface, const Ink& ink, int cx, int cy, long long r, bool filled) {
  const long long r2 = r * r;
  if (r == 0) {
    paintPoint<Mode>(surface, ink, cx, cy);
    return;
  }
  // The outline's column offset on octant row y: round(sqrt(r^2 - y^2)).
  auto octantColumn = [r2](long long y) {
    const long long m = r2 - y * y;
    const long long root = isqrt(m);
    return m - root * root > root ? root + 1 : root;
  };

  if (filled) {
    // Row offset t of the outline reaches out to its octant column while t
    // is on the octant; nearer the top, to the widest octant row whose
    // column is t: the largest y with y^2 < r^2 - t^2 + t.
    const long long top = std::max<long long>(0, cy - r);
    const long long bottom = std::min<long long>(surface.height - 1, cy + r);
    for (long long y = top; y <= bottom; ++y) {
      const long long t = std::llabs(y - cy);
      const long long column = octantColumn(t);
      const long long hw = t <= column ? column : isqrt(r2 - t * t + t - 1);
      paintSpan<Mode>(surface, ink, y, cx - hw, cx + hw + 1);
    }
    return;
  }

  // Octant row y gives pixels on rows cy +- y and on columns cx +- y, so only
  // the offsets of the surface's rows and columns need visiting: the cost
  // follows the surface's size, not the radius.
  auto offsets = [r](long long centre, int size) {
    long long lo = 0, hi = 0;
    if (centre < 0) {
      lo = -centre;
      hi = size - 1 - centre;
    } else if (centre >= size) {
      lo = centre - size + 1;
      hi = centre;
    } else {
      hi = std::max<long long>(centre, size - 1 - centre);
    }
    return std::pair<long long, long long>{lo, std::min(hi, r)};
  };
  std::pair<long long, long long> ranges[2] = {offsets(cy, surface.height), offsets(cx, surface.width)};
  if (ranges[1].first < ranges[0].first) std::swap(ranges[0], ranges[1]);
  long long done = -1;  // every offset up to here has been visited
  for (const auto& range : ranges) {
    for (long long y = std::max(range.first, done + 1); y <= range.second; ++y) {
      const long long x = octantColumn(y);
      if (x < y) return;  // past the diagonal, and so is every later row
      done = y;
      if (y == 0) {
        paintPoint<Mode>(surface, ink, cx + x, cy);
        paintPoint<Mode>(surface, ink, cx - x, cy);
        paintPoint<Mode>(surface, ink, cx, cy + x);
        paintPoint<Mode>(surface, ink, cx, cy - x);
      } else if (x == y) {
        paintPoint<Mode>(surface, ink, cx + x, cy + y);
        paintPoint<Mode>(surface, ink, cx - x, cy + y);
        paintPoint<Mode>(surface, ink, cx + x, cy - y);
        paintPoint<Mode>(surface, ink, cx - x, cy - y);
      } else {
        paintPoint<Mode>(surface, ink, cx + x, cy + y);
        paintPoint<Mode>(surface, ink, cx - x, cy + y);
        paintPoint<Mode>(surface, ink, cx + x, cy - y);
        paintPoint<Mode>(surface, ink, cx - x, cy - y);
        paintPoint<Mode>(surface, ink, cx + y, cy + x);
        paintPoint<Mode>(surface, ink, cx - y, cy + x);
        paintPoint<Mode>(surface, ink, cx + y, cy - x);
        paintPoint<Mode>(surface, ink, cx - y, cy - x);
      }
    }
  }
}

// The first k in [0, n] from which on holds(k) is true (it is false up to
// there), starting the search at a guess.
template <typename Holds>
int firstHolding(int n, double guess, Holds holds) {
  int k = !(guess > 0) ? 0 : guess >= n ? n : static_cast<int>(guess);  // NaN gives 0
  while (k > 0 && holds(k - 1)) --k;
  while (k < n && !holds(k)) ++k;
  return k;
}

// The k in [0, n) for which lo <= value(k) < hi, where value(k) = value(0)
// + k * step moves one way only along k (rounding never turns a step back):
// an interval [first, end). The guesses come from the straight line and are
// corrected with the very expression sampled.
template <typename Value>
void insideInterval(int n, double step, double lo, double hi, Value value, int& first, int& end) {
  const double start = value(0);
  if (step == 0) {
    const bool inside = start >= lo && start < hi;
    first = 0;
    end = inside ? n : 0;
    return;
  }
  // Rough guesses are enough: the search corrects them.
  const double atLo = (lo - start) / step;
  const double atHi = (hi - start) / step;
  if (step > 0) {
    first = firstHolding(n, atLo, [&](int k) { return value(k) >= lo; });
    end = firstHolding(n, atHi, [&](int k) { return !(value(k) < hi); });
  } else {
    first = firstHolding(n, atHi, [&](int k) { return value(k) < hi; });
    end = firstHolding(n, atLo, [&](int k) { return !(value(k) >= lo); });
  }
  end = std::max(end, first);
}

// Whether the sampled coordinate value(k) = start + k * step (as the
// sampling computes it) falls in whole pixel base + k * step' for every k
// in [first, end), with step' = step rounded. It does when the fractional
// part stays clear of the pixel edges by more than the rounding of any
// sample can move it, which holds for the quarter turns and mirrors the
// game draws (their steps are within a millionth of -1, 0 or 1).
struct WholeSteps {
  bool exact = false;
  long long base = 0;
  long long step = 0;
};

WholeSteps wholeSteps(double start, double step, int first, int end) {
  constexpr double Reach = 1 << 20;     // coordinates and rows handled; beyond, sample one by one
  constexpr double Rounding = 1e-9;  // more than any sample's rounding at that reach
  WholeSteps out;
  if (!(std::fabs(start) < Reach) || !(std::fabs(step) < 1.5) || end - first > Reach) return out;
  const double whole = step > 0.5 ? 1.0 : step < -0.5 ? -1.0 : 0.0;
  const double error = step - whole;
  // Rounded down, well inside the range where the conversion is exact.
  double base = static_cast<double>(static_cast<long long>(start));
  if (base > start) base -= 1;
  const double fraction = start - base;
  // Linear in k, so its ends bound it.
  const double atFirst = fraction + first * error;
  const double atLast = fraction + (end - 1) * error;
  if (std::min(atFirst, atLast) < Rounding || std::max(atFirst, atLast) > 1 - Rounding) return out;
  out.exact = true;
  out.base = static_cast<long long>(base);
  out.step = static_cast<long long>(whole);
  return out;
}

}  // namespace

Surface::Surface(int w, int h) {
  if (w <= 0 || h <= 0) return;
  width = w;
  height = h;
  pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
}

void DrawState::setBrightness(int r, int g, int b) {
  brightR = clampChannel(r);
  brightG = clampChannel(g);
  brightB = clampChannel(b);
}

void DrawState::setBlend(BlendMode mode, int strength) {
  switch (mode) {
    case BlendMode::None:
    case BlendMode::Alpha:
    case BlendMode::Add:
      blendMode = mode;
      break;
    default:
      blendMode = BlendMode::None;
      break;
  }
  blendStrength = clampChannel(strength);
}

void DrawState::setFontSize(int pixels) {
  fontSize = pixels <= 0 ? DefaultFontSize : std::min(pixels, MaxFontSize);
}

void DrawState::setFontType(int type) { fontType = type == 1 ? 1 : 0; }

std::uint32_t applyBrightness(Colour colour, const DrawState& state) { return Brightness(state).apply(colour); }

std::uint32_t blendPixel(std::uint32_t dst, std::uint32_t src, BlendMode mode, int strength) {
  const std::uint32_t s = static_cast<std::uint32_t>(strength);
  switch (mode) {
    case BlendMode::Alpha: return alphaBlend(dst, src & RgbMask, s);
    case BlendMode::Add: return saturatingAdd(dst & RgbMask, scaled(src & RgbMask, s));
    case BlendMode::None:
    default: return src & RgbMask;
  }
}

std::uint32_t additiveAmount(Colour colour, const DrawState& state) {
  return scaled(Brightness(state).apply(colour), static_cast<std::uint32_t>(state.blendStrength));
}

void addLayers(Surface& surface, int x1, int y1, int x2, int y2, std::uint32_t amount, int layers) {
  if (layers <= 0) return;
  std::uint32_t total = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t channel = (amount >> shift) & 255u;
    total |= std::min<std::uint32_t>(255u, channel * static_cast<std::uint32_t>(std::min(layers, 255))) << shift;
  }
  const Ink ink = additiveInk(total);
  const int from = std::max(y1, 0);
  const int to = std::min(y2, surface.height);
  for (int y = from; y < to; ++y) paintSpan<BlendMode::Add>(surface, ink, y, x1, x2);
}

void clear(Surface& surface) { std::fill(surface.pixels.begin(), surface.pixels.end(), 0u); }

void drawPixel(Surface& surface, const DrawState& state, int x, int y, Colour colour) {
  const Ink ink = makeInk(Brightness(state).apply(colour), state.blendStrength, state.blendMode);
  withMode(state.blendMode, [&](auto mode) { paintPoint<decltype(mode)::value>(surface, ink, x, y); });
}

void drawBox(Surface& surface, const DrawState& state, int x1, int y1, int x2, int y2, Colour colour,
             bool filled) {
  if (x2 <= x1 || y2 <= y1) return;
  const Ink ink = makeInk(Brightness(state).apply(colour), state.blendStrength, state.blendMode);
  withMode(state.blendMode, [&](auto mode) {
    constexpr BlendMode M = decltype(mode)::value;
    if (filled) {
      const int from = std::max(y1, 0);
      const int to = std::min(y2, surface.height);
      for (int y = from; y < to; ++y) paintSpan<M>(surface, ink, y, x1, x2);
      return;
    }
    // Top and bottom rows whole, then the side columns between them, so a
    // blended rim is never painted twice at its corners.
    if constexpr (M == BlendMode::None) {
      if (x1 >= 0 && y1 >= 0 && x2 <= surface.width && y2 <= surface.height) {
        paintOpaqueRim(surface, ink.colour, x1, y1, x2, y2);
        return;
      }
    }
    paintSpan<M>(surface, ink, y1, x1, x2);
    if (y2 - 1 > y1) paintSpan<M>(surface, ink, y2 - 1, x1, x2);
    if (x2 - 1 > x1) paintSides<M>(surface, ink, x1, x2 - 1LL, y1 + 1LL, y2 - 1);
    else paintColumn<M>(surface, ink, x1, y1 + 1LL, y2 - 1);
  });
}

void drawLine(Surface& surface, const DrawState& state, int x1, int y1, int x2, int y2, Colour colour) {
  const long long dx = static_cast<long long>(x2) - x1;
  const long long dy = static_cast<long long>(y2) - y1;
  if (dx == 0 && dy == 0) return;
  const Ink ink = makeInk(Brightness(state).apply(colour), state.blendStrength, state.blendMode);
  const long long ax = std::llabs(dx);
  const long long ay = std::llabs(dy);
  const int sx = dx < 0 ? -1 : 1;
  const int sy = dy < 0 ? -1 : 1;

  withMode(state.blendMode, [&](auto mode) {
    constexpr BlendMode M = decltype(mode)::value;
    // Walk only the steps whose major coordinate is on the surface, so a line
    // far longer than the screen costs no more than one across it.
    long long first = 0;
    long long end = 0;
    if (ax >= ay) {
      if (dy == 0) {  // horizontal: one span
        const long long from = sx > 0 ? x1 : x2 + 1LL;
        const long long to = sx > 0 ? x2 : x1 + 1LL;
        paintSpan<M>(surface, ink, y1, from, to);
        return;
      }
      clipSteps(x1, sx, ax, surface.width, first, end);
      paintSlanted<M>(surface, ink, x1, y1, sx, sy, ax, ay, true, first, end);
    } else {
      if (dx == 0) {  // vertical: one column
        const long long from = sy > 0 ? y1 : y2 + 1LL;
        const long long to = sy > 0 ? y2 : y1 + 1LL;
        paintColumn<M>(surface, ink, x1, from, to);
        return;
      }
      clipSteps(y1, sy, ay, surface.height, first, end);
      paintSlanted<M>(surface, ink, x1, y1, sx, sy, ay, ax, false, first, end);
    }
  });
}

void drawCircle(Surface& surface, const DrawState& state, int cx, int cy, int radius, Colour colour,
                bool filled) {
  if (radius < 0) return;
  const long long r = radius;
  // Wholly off the surface: nothing to do.
  if (cx + r < 0 || cy + r < 0 || cx - r >= surface.width || cy - r >= surface.height) return;
  const Ink ink = makeInk(Brightness(state).apply(colour), state.blendStrength, state.blendMode);
  withMode(state.blendMode, [&](auto mode) { paintCircle<decltype(mode)::value>(surface, ink, cx, cy, r, filled); });
}

void drawImage(Surface& surface, const DrawState& state, int x, int y, const Surface& image, bool transparent) {
  const long long left = std::max<long long>(0, x);
  const long long top = std::max<long long>(0, y);
  const long long right = std::min<long long>(surface.width, static_cast<long long>(x) + image.width);
  const long long bottom = std::min<long long>(surface.height, static_cast<long long>(y) + image.height);
  if (left >= right || top >= bottom) return;
  const PicturePainter paint(state, transparent ? Key::Black : Key::None);
  const int n = static_cast<int>(right - left);
  for (long long sy = top; sy < bottom; ++sy) {
    paint(surface.row(static_cast<int>(sy)) + left, image.row(static_cast<int>(sy - y)) + (left - x), n);
  }
}

namespace {

// How a turned draw at (x, y) maps destination pixels into the picture, and
// which destination pixels it covers before clipping.
struct TurnedFrame {
  int x, y;
  int pivotX, pivotY;
  double scaleX, scaleY;
  double c, s;
  double stepU, stepV;  // the point in the picture per destination column
  double firstX, lastX, firstY, lastY;  // pixels whose centres lie in the turned box
};

bool turnedFrame(int x, int y, int pivotX, int pivotY, double scaleX, double scaleY, double angle,
                 const Surface& image, TurnedFrame& f) {
  if (image.width <= 0 || image.height <= 0) return false;
  if (!std::isfinite(scaleX) || !std::isfinite(scaleY) || !std::isfinite(angle)) return false;
  if (scaleX == 0.0 || scaleY == 0.0) return false;
  f.x = x;
  f.y = y;
  f.pivotX = pivotX;
  f.pivotY = pivotY;
  f.scaleX = scaleX;
  f.scaleY = scaleY;
  f.c = std::cos(angle);
  f.s = std::sin(angle);
  const double c = f.c;
  const double s = f.s;
  // Bounding box of the turned picture.
  const double us[2] = {-static_cast<double>(pivotX), static_cast<double>(image.width) - pivotX};
  const double vs[2] = {-static_cast<double>(pivotY), static_cast<double>(image.height) - pivotY};
  double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
  for (double u : us) {
    for (double v : vs) {
      const double px = u * scaleX;
      const double py = v * scaleY;
      const double X = x + c * px - s * py;
      const double Y = y + s * px + c * py;
      minX = std::min(minX, X);
      maxX = std::max(maxX, X);
      minY = std::min(minY, Y);
      maxY = std::max(maxY, Y);
    }
  }
  f.firstX = std::ceil(minX - 0.5);
  f.lastX = std::floor(maxX - 0.5);
  f.firstY = std::ceil(minY - 0.5);
  f.lastY = std::floor(maxY - 0.5);
  f.stepU = c / scaleX;
  f.stepV = -s / scaleY;
  return true;
}

// Samples destination row Y from column x0 on, n columns: calls
// take(k, pixels, count) for each stretch of columns x0 + k... that lands
// inside the picture, with the picture's pixels there.
template <typename Take>
void sampleTurnedRow(const TurnedFrame& f, const Surface& image, bool mirrored, int Y, int x0, int n, Take take) {
  constexpr int Chunk = 256;
  std::uint32_t gathered[Chunk];
  const double width = image.width;
  const double height = image.height;
  const double dy = Y + 0.5 - f.y;
  const double dx0 = x0 + 0.5 - f.x;
  // Turn back by the angle, undo the scale, step back from the pivot.
  const double rowU = f.pivotX + (f.c * dx0 + f.s * dy) / f.scaleX;
  const double rowV = f.pivotY + (-f.s * dx0 + f.c * dy) / f.scaleY;
  const double stepU = f.stepU;
  const double stepV = f.stepV;
  const auto u = [&](int k) { return rowU + k * stepU; };
  const auto v = [&](int k) { return rowV + k * stepV; };
  if (!std::isfinite(rowU) || !std::isfinite(rowV) || !std::isfinite(stepU) || !std::isfinite(stepV)) {
    // Extreme scales: pixel by pixel, skipping what falls outside.
    for (int k = 0; k < n; ++k) {
      const double pu = u(k);
      const double pv = v(k);
      if (!(pu >= 0.0 && pu < width && pv >= 0.0 && pv < height)) continue;
      int column = static_cast<int>(pu);
      if (mirrored) column = image.width - 1 - column;
      gathered[0] = image.at(column, static_cast<int>(pv));
      take(k, gathered, 1);
    }
    return;
  }
  // Each coordinate moves one way along the row (rounding never turns a
  // step back), so the columns that sample inside the picture are one
  // stretch.
  int uFirst = 0, uEnd = 0, vFirst = 0, vEnd = 0;
  insideInterval(n, stepU, 0.0, width, u, uFirst, uEnd);
  insideInterval(n, stepV, 0.0, height, v, vFirst, vEnd);
  const int first = std::max(uFirst, vFirst);
  const int end = std::min(uEnd, vEnd);
  if (first >= end) return;
  const WholeSteps column = wholeSteps(rowU, stepU, first, end);
  const WholeSteps line = wholeSteps(rowV, stepV, first, end);
  if (column.exact && line.exact) {
    // A quarter turn, a mirror or no turn at all: the samples walk the
    // picture by whole pixels.
    long long columnAt = column.base + first * column.step;
    long long columnStep = column.step;
    if (mirrored) {
      columnAt = image.width - 1 - columnAt;
      columnStep = -columnStep;
    }
    const std::uint32_t* from = image.row(static_cast<int>(line.base + first * line.step)) + columnAt;
    const long long stride = line.step * image.width + columnStep;
    if (stride == 1) {
      take(first, from, end - first);
      return;
    }
    for (int k = first; k < end; k += Chunk) {
      const int count = std::min(Chunk, end - k);
      for (int j = 0; j < count; ++j, from += stride) gathered[j] = *from;
      take(k, gathered, count);
    }
    return;
  }
  // Scaled along one axis (the impact sprite): whichever axis walks whole
  // pixels is stepped, the other sampled.
  for (int k = first; k < end; k += Chunk) {
    const int count = std::min(Chunk, end - k);
    for (int j = 0; j < count; ++j) {
      const int at = k + j;
      int columnAt = column.exact ? static_cast<int>(column.base + at * column.step) : static_cast<int>(u(at));
      if (mirrored) columnAt = image.width - 1 - columnAt;
      const int lineAt = line.exact ? static_cast<int>(line.base + at * line.step) : static_cast<int>(v(at));
      gathered[j] = image.at(columnAt, lineAt);
    }
    take(k, gathered, count);
  }
}

// Largest turned picture kept, in pixels.
constexpr double MaxTurnedPixels = 256.0 * 256.0;

}  // namespace

void drawImageTransformed(Surface& surface, const DrawState& state, int x, int y, int pivotX, int pivotY,
                          double scaleX, double scaleY, double angle, const Surface& image, bool transparent,
                          bool mirrored, TurnedPicture* kept) {
  TurnedFrame f;
  if (!turnedFrame(x, y, pivotX, pivotY, scaleX, scaleY, angle, image, f)) return;

  if (kept != nullptr && f.firstX <= f.lastX && f.firstY <= f.lastY) {
    const double left = f.firstX - x;
    const double top = f.firstY - y;
    const double columns = f.lastX - f.firstX + 1;
    const double rows = f.lastY - f.firstY + 1;
    if (!kept->made && columns * rows <= MaxTurnedPixels) {
      // Sampled once over the whole box; what is not drawn is marked.
      kept->made = true;
      kept->left = left;
      kept->top = top;
      kept->pixels = Surface(static_cast<int>(columns), static_cast<int>(rows));
      std::fill(kept->pixels.pixels.begin(), kept->pixels.pixels.end(), LeftOut);
      for (int r = 0; r < kept->pixels.height; ++r) {
        std::uint32_t* out = kept->pixels.row(r);
        sampleTurnedRow(f, image, mirrored, static_cast<int>(f.firstY) + r, static_cast<int>(f.firstX),
                        kept->pixels.width, [&](int k, const std::uint32_t* pixels, int count) {
                          for (int j = 0; j < count; ++j) {
                            out[k + j] = transparent && pixels[j] == 0 ? LeftOut : pixels[j] & RgbMask;
                          }
                        });
      }
    }
    // The samples of each pixel depend only on its offset from (x, y) and on
    // where its row starts; a row cut at the surface's left edge starts
    // elsewhere, so those draws sample afresh.
    if (kept->made && kept->left == left && kept->top == top && f.firstX >= 0) {
      const PicturePainter paint(state, Key::LeftOut);
      const int x0 = static_cast<int>(f.firstX);
      const int width = std::min(kept->pixels.width, surface.width - x0);
      for (int r = 0; r < kept->pixels.height && width > 0; ++r) {
        const double Y = f.firstY + r;
        if (Y < 0 || Y >= surface.height) continue;
        paint(surface.row(static_cast<int>(Y)) + x0, kept->pixels.row(r), width);
      }
      return;
    }
  }

  // Pixels whose centres lie in the box, clipped to the surface.
  const double firstX = std::max(f.firstX, 0.0);
  const double lastX = std::min(f.lastX, static_cast<double>(surface.width - 1));
  const double firstY = std::max(f.firstY, 0.0);
  const double lastY = std::min(f.lastY, static_cast<double>(surface.height - 1));
  if (!(firstX <= lastX) || !(firstY <= lastY)) return;
  const int x0 = static_cast<int>(firstX);
  const int n = static_cast<int>(lastX) - x0 + 1;
  const PicturePainter paint(state, transparent ? Key::Black : Key::None);
  for (int Y = static_cast<int>(firstY); Y <= static_cast<int>(lastY); ++Y) {
    std::uint32_t* row = surface.row(Y) + x0;
    sampleTurnedRow(f, image, mirrored, Y, x0, n,
                    [&](int k, const std::uint32_t* pixels, int count) { paint(row + k, pixels, count); });
  }
}

PreparedText prepareText(const TextMask& mask) {
  PreparedText out;
  if (mask.width <= 0 || mask.height <= 0) return out;
  out.width = mask.width;
  out.height = mask.height;
  const int w = mask.width + 2;
  const int h = mask.height + 2;
  // Each pixel of the mask and its border: 0 nothing, 1 edge, 2 ink.
  std::vector<std::uint8_t> cells(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  for (int my = 0; my < mask.height; ++my) {
    for (int mx = 0; mx < mask.width; ++mx) {
      if (mask.ink[static_cast<std::size_t>(my) * mask.width + mx] == 0) continue;
      // Ink at cell (mx + 1, my + 1); its eight neighbours are edge unless ink.
      for (int ny = my; ny <= my + 2; ++ny) {
        for (int nx = mx; nx <= mx + 2; ++nx) {
          std::uint8_t& cell = cells[static_cast<std::size_t>(ny) * w + nx];
          if (cell == 0) cell = 1;
        }
      }
      cells[static_cast<std::size_t>(my + 1) * w + mx + 1] = 2;
    }
  }
  for (int row = 0; row < h; ++row) {
    const std::uint8_t* line = cells.data() + static_cast<std::size_t>(row) * w;
    for (int column = 0; column < w;) {
      const std::uint8_t kind = line[column];
      int end = column + 1;
      while (end < w && line[end] == kind) ++end;
      if (kind != 0) out.runs.push_back({row, column, end - column, kind == 2});
      column = end;
    }
  }
  return out;
}

void drawPreparedText(Surface& surface, const DrawState& state, int x, int y, const PreparedText& text,
                      Colour colour, Colour edgeColour, bool edged) {
  if (text.width <= 0 || text.height <= 0) return;
  const Brightness bright(state);
  const Ink ink = makeInk(bright.apply(colour), state.blendStrength, state.blendMode);
  const Ink edge = makeInk(bright.apply(edgeColour), state.blendStrength, state.blendMode);
  withMode(state.blendMode, [&](auto mode) {
    constexpr BlendMode M = decltype(mode)::value;
    for (const PreparedText::Run& run : text.runs) {
      if (!run.ink && !edged) continue;
      // Every pixel lies in one run, so each is painted once.
      const long long sy = static_cast<long long>(y) - 1 + run.row;
      const long long sx = static_cast<long long>(x) - 1 + run.column;
      paintSpan<M>(surface, run.ink ? ink : edge, sy, sx, sx + run.length);
    }
  });
}

void drawTextMask(Surface& surface, const DrawState& state, int x, int y, const TextMask& mask, Colour colour,
                  Colour edgeColour, bool edged) {
  drawPreparedText(surface, state, x, y, prepareText(mask), colour, edgeColour, edged);
}

void copyRect(const Surface& source, int x1, int y1, int x2, int y2, Surface& target) {
  // Source pixel (x1 + i, y1 + j) goes to target (i, j).
  const long long firstI = std::max<long long>(0, -static_cast<long long>(x1));
  const long long firstJ = std::max<long long>(0, -static_cast<long long>(y1));
  const long long endI = std::min({static_cast<long long>(x2) - x1, static_cast<long long>(target.width),
                                   static_cast<long long>(source.width) - x1});
  const long long endJ = std::min({static_cast<long long>(y2) - y1, static_cast<long long>(target.height),
                                   static_cast<long long>(source.height) - y1});
  if (firstI >= endI) return;
  for (long long j = firstJ; j < endJ; ++j) {
    const std::uint32_t* from = source.row(static_cast<int>(y1 + j)) + x1 + firstI;
    std::copy(from, from + (endI - firstI), target.row(static_cast<int>(j)) + firstI);
  }
}

}  // namespace platform::canvas
