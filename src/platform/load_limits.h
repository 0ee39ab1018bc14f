// The largest files and pictures the game agrees to read. Each is far above
// anything the game ships or a map editor makes (the map picture is 640 x 480,
// about 1 MB as a BMP), and low enough that a damaged or hostile file cannot
// make the game allocate gigabytes or read for minutes.
#pragma once

#include <cstdint>

namespace platform::limits {

constexpr std::uint64_t MaxPictureFileBytes = 64ull << 20;
// A picture's header must declare at most this many pixels and this side.
constexpr std::int64_t MaxPictureSide = 16384;         // pixels
constexpr std::int64_t MaxPicturePixels = 4096 * 4096;  // 64 MB as 32-bit pixels
// Memory a decoder may take for its own work beyond the picture itself.
constexpr long MaxDecoderWorkBytes = 256l << 20;
// A PNG's ancillary chunks (text, colour profile ...), each, once inflated.
constexpr std::uint32_t MaxPngChunkBytes = 8u << 20;
constexpr std::uint32_t MaxPngAncillaryChunks = 256;
// Progressive JPEGs of thousands of tiny scans decode for minutes; real ones
// have about ten.
constexpr int MaxJpegScans = 256;

// A sound decoded whole into memory (an effect) and one streamed from its
// file while it plays (the music).
constexpr std::uint64_t MaxMemorySoundFileBytes = 64ull << 20;
constexpr std::uint64_t MaxStreamedSoundFileBytes = 1ull << 30;
// A sound in memory as the device plays it: a short file at a low rate can
// grow several times over when it is converted.
constexpr std::uint64_t MaxMemorySoundDeviceBytes = 256ull << 20;
// Chunks a WAV file may hold before its format and samples are found.
constexpr int MaxWavChunks = 1024;

}  // namespace platform::limits
