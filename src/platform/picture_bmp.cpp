// BMP pictures, read by our own decoder on every target.
//
// The kinds map editors and paint programs write: the Windows headers
// (40 bytes and the later 52, 56, 108 and 124 byte ones), the OS/2 headers
// (12 and 64 bytes); 1, 2, 4 and 8 bits through a palette, run-length coded
// 8 and 4 bits, 16 bits (5-5-5), 24 bits, 32 bits, and 16 or 32 bits with
// the channel masks of the usual layouts (table below). Rows bottom up or,
// with a negative height, top down (run-length coded ones bottom up only).
// Anything else is refused as a kind the game does not read.
//
// The colours are those the desktop has always read from these files:
// palette colours opaque; 5 and 6-bit channels widened to v * 255 / max
// rounded down (the green of 5-6-5 as 4v + v / 24, 10-bit ones cut to their
// high 8 bits); an index past the palette damages a plain picture, and is
// transparent black in a run-length coded one; and a plain 32-bit picture
// whose alpha is 0 everywhere is opaque (programs that write 32 bits without
// meaning alpha leave it 0), while one with masks keeps its alpha as it is.
#include <cstring>
#include <new>

#include "platform/picture_decoders.h"

namespace platform::picture {

namespace {

constexpr std::size_t FileHeaderBytes = 14;
constexpr std::uint32_t CoreHeaderBytes = 12;  // OS/2 1.x
constexpr std::uint32_t InfoHeaderBytes = 40;
constexpr std::uint32_t Os2HeaderBytes = 64;   // OS/2 2.x

enum Compression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// How a channel's bits widen to 8.
enum class Widen { Scale, Green565, High8 };

// The packed layouts read, by their masks: red, green, blue, alpha.
struct Layout {
  int bits;
  std::uint32_t masks[4];
  Widen green = Widen::Scale;
};
constexpr Layout Layouts[] = {
    {16, {0x7C00, 0x03E0, 0x001F, 0}},            {16, {0x001F, 0x03E0, 0x7C00, 0}},
    {16, {0xF800, 0x07E0, 0x001F, 0}, Widen::Green565}, {16, {0x001F, 0x07E0, 0xF800, 0}},
    {16, {0x7C00, 0x03E0, 0x001F, 0x8000}},       {16, {0x001F, 0x03E0, 0x7C00, 0x8000}},
    {16, {0xF800, 0x07C0, 0x003E, 0x0001}},       {16, {0x003E, 0x07C0, 0xF800, 0x0001}},
    {16, {0x0F00, 0x00F0, 0x000F, 0xF000}},       {16, {0x000F, 0x00F0, 0x0F00, 0xF000}},
    {16, {0xF000, 0x0F00, 0x00F0, 0x000F}},       {16, {0x00F0, 0x0F00, 0xF000, 0x000F}},
    {32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0}}, {32, {0x000000FF, 0x0000FF00, 0x00FF0000, 0}},
    {32, {0xFF000000, 0x00FF0000, 0x0000FF00, 0}}, {32, {0x0000FF00, 0x00FF0000, 0xFF000000, 0}},
    {32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
    {32, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}},
    {32, {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}},
    {32, {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF}},
    {32, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}},
};

// One channel of a packed pixel.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  Widen widen = Widen::Scale;

  void set(std::uint32_t m, Widen how) {
    mask = m;
    widen = how;
    shift = 0;
    bits = 0;
    if (m == 0) return;
    while (((m >> shift) & 1u) == 0) ++shift;
    while (shift + bits < 32 && ((m >> (shift + bits)) & 1u) != 0) ++bits;
  }
  std::uint32_t of(std::uint32_t pixel) const {
    const std::uint32_t v = (pixel & mask) >> shift;
    if (bits > 8) return v >> (bits - 8);
    if (widen == Widen::Green565) return 4 * v + v / 24;
    return v * 255u / ((1u << bits) - 1);
  }
};

struct Header {
  std::int64_t width = 0;
  std::int64_t height = 0;  // positive, with topDown for a negative one
  bool topDown = false;
  int bitCount = 0;
  std::uint32_t compression = Rgb;
  std::uint32_t colours = 0;     // palette entries used
  std::uint32_t headerBytes = 0;
  std::uint32_t pixelsAt = 0;    // from the start of the file
  std::uint32_t masks[4] = {};   // red, green, blue, alpha: with BitFields
};

bool readHeader(const std::uint8_t* data, std::size_t size, Header& h) {
  if (size < FileHeaderBytes + 4) return false;
  h.pixelsAt = le32(data + 10);
  h.headerBytes = le32(data + FileHeaderBytes);
  const std::uint8_t* info = data + FileHeaderBytes;
  if (h.headerBytes == CoreHeaderBytes) {
    if (size < FileHeaderBytes + CoreHeaderBytes) return false;
    h.width = le16(info + 4);
    h.height = le16(info + 6);
    h.bitCount = le16(info + 10);
    return true;
  }
  if (h.headerBytes < InfoHeaderBytes || size < FileHeaderBytes + InfoHeaderBytes) return false;
  h.width = static_cast<std::int32_t>(le32(info + 4));
  const std::int64_t height = static_cast<std::int32_t>(le32(info + 8));
  h.topDown = height < 0;
  h.height = height < 0 ? -height : height;
  h.bitCount = le16(info + 14);
  h.compression = le32(info + 16);
  h.colours = le32(info + 32);
  if (h.compression == BitFields) {
    // The masks stand right after the first 40 bytes: inside the later
    // headers (alpha too from the 56-byte one on), after the 40-byte one.
    const int count = h.headerBytes >= 56 ? 4 : 3;
    if (size < FileHeaderBytes + InfoHeaderBytes + 4 * count) return false;
    for (int i = 0; i < count; ++i) h.masks[i] = le32(info + InfoHeaderBytes + 4 * i);
  }
  return true;
}

// Where the palette starts: after the header and, with the 40-byte header,
// after the masks.
std::size_t paletteAt(const Header& h) {
  std::size_t at = FileHeaderBytes + h.headerBytes;
  if (h.headerBytes == InfoHeaderBytes && h.compression == BitFields) at += 12;
  return at;
}

// Pixel indices of the run-length coded kinds into out: rows of pitch
// bytes, top row first; where the codes skip they stay 0. The codes place
// pixels one after another through the rows as they lie in memory: a run past
// the end of a row goes on over its padding to the start of the row below,
// and what falls outside the rows is dropped. false when the codes run past
// the data before the end code.
bool decodeRle(const std::uint8_t* at, const std::uint8_t* end, const Header& h, std::int64_t pitch,
               std::vector<std::uint8_t>& out) {
  const bool four = h.compression == Rle4;
  const std::int64_t width = pitch;
  const std::int64_t height = h.height;
  const std::int64_t total = width * height;
  std::int64_t x = 0;
  std::int64_t y = 0;  // from the bottom
  auto put = [&](std::uint8_t index) {
    const std::int64_t at = (height - 1 - y) * width + x;
    if (at >= 0 && at < total) out[static_cast<std::size_t>(at)] = index;
    ++x;
  };
  for (;;) {
    if (end - at < 2) return false;
    const std::uint8_t count = at[0];
    const std::uint8_t value = at[1];
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i) put(four ? ((i & 1) ? value & 15 : value >> 4) : value);
      continue;
    }
    switch (value) {
      case 0:  // end of the row
        x = 0;
        ++y;
        break;
      case 1:  // end of the picture
        return true;
      case 2:  // move right and up
        if (end - at < 2) return false;
        x += at[0];
        y += at[1];
        at += 2;
        break;
      default: {  // that many indices as they stand, padded to two bytes
        const int n = value;
        const std::size_t bytes = four ? (n + 1) / 2 : n;
        const std::size_t padded = (bytes + 1) & ~std::size_t{1};
        if (static_cast<std::size_t>(end - at) < padded) return false;
        for (int i = 0; i < n; ++i) put(four ? ((i & 1) ? at[i / 2] & 15 : at[i / 2] >> 4) : at[i]);
        at += padded;
        break;
      }
    }
    // Far outside the picture nothing more can land in it, but the codes
    // are still read to their end; keep the counters from overflowing.
    if (y > height + 65536) y = height + 65536;
    if (x > total + 65536) x = total + 65536;
  }
}

Decoded fail(Pixels& out, Decoded why) {
  out = Pixels();
  return why;
}

}  // namespace

Decoded decodeBmp(const std::uint8_t* data, std::size_t size, Pixels& out) {
  Header h;
  if (!readHeader(data, size, h)) return Decoded::Damaged;
  if (!sizeAllowed(h.width, h.height)) return Decoded::TooLarge;

  // Which kind it is, and whether it is one this decoder reads.
  const int bits = h.bitCount;
  const bool paletted = bits == 1 || bits == 2 || bits == 4 || bits == 8;
  const bool rle = h.compression == Rle8 || h.compression == Rle4;
  const bool os2Huffman = h.headerBytes == Os2HeaderBytes && h.compression == BitFields;
  bool supported = false;
  switch (h.compression) {
    case Rgb: supported = paletted || bits == 16 || bits == 24 || bits == 32; break;
    case Rle8: supported = bits == 8 && !h.topDown; break;
    case Rle4: supported = bits == 4 && !h.topDown; break;
    case BitFields: supported = (bits == 16 || bits == 32) && !os2Huffman; break;
    default: break;
  }
  if (!supported) return Decoded::Unsupported;

  Channel channels[4];  // red, green, blue, alpha
  if (bits == 16 || bits == 32) {
    const Layout* layout = nullptr;
    const std::uint32_t plain16[4] = {0x7C00, 0x03E0, 0x001F, 0};
    const std::uint32_t plain32[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    for (const Layout& candidate : Layouts) {
      if (candidate.bits != bits) continue;
      if (h.compression == BitFields) {
        if (std::memcmp(candidate.masks, h.masks, sizeof h.masks) == 0) layout = &candidate;
      } else if (std::memcmp(candidate.masks, bits == 16 ? plain16 : plain32, sizeof candidate.masks) == 0) {
        layout = &candidate;
      }
    }
    if (layout == nullptr) return Decoded::Unsupported;
    for (int i = 0; i < 4; ++i) channels[i].set(layout->masks[i], i == 1 ? layout->green : Widen::Scale);
  }

  // The palette: four bytes an entry (blue, green, red, unused), three with
  // the OS/2 1.x header.
  std::vector<std::uint32_t> palette;
  if (paletted) {
    const std::uint32_t most = 1u << bits;
    const std::uint32_t count = h.colours == 0 || h.colours > most ? most : h.colours;
    const std::size_t entryBytes = h.headerBytes == CoreHeaderBytes ? 3 : 4;
    const std::size_t at = paletteAt(h);
    if (at > size || (size - at) / entryBytes < count) return Decoded::Damaged;
    palette.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint8_t* e = data + at + i * entryBytes;
      palette[i] = 0xFF000000u | (static_cast<std::uint32_t>(e[2]) << 16) | (static_cast<std::uint32_t>(e[1]) << 8) | e[0];
    }
  }

  if (h.pixelsAt > size) return Decoded::Damaged;
  const std::uint8_t* pixels = data + h.pixelsAt;
  const std::uint8_t* end = data + size;

  Decoded result = allocate(out, static_cast<int>(h.width), static_cast<int>(h.height));
  if (result != Decoded::Ok) return result;
  const int width = out.width;
  const int height = out.height;
  auto row = [&](int fileRow) {
    const int y = h.topDown ? fileRow : height - 1 - fileRow;
    return out.argb.data() + static_cast<std::size_t>(y) * width;
  };

  if (rle) {
    const std::size_t pitch = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
    std::vector<std::uint8_t> indices;
    try {
      indices.assign(pitch * height, 0);
    } catch (const std::bad_alloc&) {
      return fail(out, Decoded::NoMemory);
    }
    if (!decodeRle(pixels, end, h, static_cast<std::int64_t>(pitch), indices)) return fail(out, Decoded::Damaged);
    for (int y = 0; y < height; ++y) {
      std::uint32_t* to = out.argb.data() + static_cast<std::size_t>(y) * width;
      const std::uint8_t* from = indices.data() + static_cast<std::size_t>(y) * pitch;
      for (int x = 0; x < width; ++x) to[x] = from[x] < palette.size() ? palette[from[x]] : 0;
    }
    return Decoded::Ok;
  }

  const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  if (static_cast<std::size_t>(end - pixels) / rowBytes < static_cast<std::size_t>(height))
    return fail(out, Decoded::Damaged);
  bool anyAlpha = false;
  for (int fileRow = 0; fileRow < height; ++fileRow) {
    const std::uint8_t* from = pixels + static_cast<std::size_t>(fileRow) * rowBytes;
    std::uint32_t* to = row(fileRow);
    for (int x = 0; x < width; ++x) {
      if (paletted) {
        const int perByte = 8 / bits;
        const int shift = 8 - bits * (x % perByte + 1);
        const std::uint32_t index = (from[x / perByte] >> shift) & ((1u << bits) - 1);
        if (index >= palette.size()) return fail(out, Decoded::Damaged);
        to[x] = palette[index];
      } else if (bits == 24) {
        const std::uint8_t* p = from + 3 * x;
        to[x] = 0xFF000000u | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
      } else {
        const std::uint32_t packed = bits == 16 ? le16(from + 2 * x) : le32(from + 4 * x);
        const std::uint32_t alpha = channels[3].bits != 0 ? channels[3].of(packed) : 255u;
        anyAlpha = anyAlpha || alpha != 0;
        to[x] = (alpha << 24) | (channels[0].of(packed) << 16) | (channels[1].of(packed) << 8) | channels[2].of(packed);
      }
    }
  }
  // A plain 32-bit picture with alpha 0 everywhere does not use it.
  if (bits == 32 && h.compression == Rgb && !anyAlpha) {
    for (std::uint32_t& p : out.argb) p |= 0xFF000000u;
  }
  return Decoded::Ok;
}

}  // namespace platform::picture
