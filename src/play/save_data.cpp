/*
 * Converts the progress record to and from its fixed 180-byte file layout and reads and writes
 * that file through the player-file helpers. encodeSaveData places each field at its offset, with
 * the four-byte fields written low byte first by putWord. decodeSaveData first encodes the current
 * record and then overlays the file's bytes, so a short file keeps the later fields. writeSaveFile
 * limits how often it writes by comparing play time with lastSaveTime, which it updates only after
 * a write succeeds.
 */
#include "play/save_data.h"

#include <cstring>

#include "shell/player_files.h"

std::int32_t lastSaveTime = 0;

namespace {

constexpr std::uint32_t MinFramesBetweenSaves = 60;

// Field offsets in the 180 bytes of the file.
constexpr std::size_t PlayTimeAt = 0;
constexpr std::size_t SavedCellXAt = 4;
constexpr std::size_t SavedCellYAt = 8;
constexpr std::size_t DashCapacityAt = 12;
constexpr std::size_t HasMapAt = 16;
constexpr std::size_t HasGpsAt = 17;
constexpr std::size_t HasAfterJumpAt = 18;
constexpr std::size_t HasGravityDownAt = 19;
constexpr std::size_t DashItemXAt = 20;
constexpr std::size_t DashItemYAt = DashItemXAt + 4 * DashItemSlots;
// The offsets must end exactly at the record size: with 20 slots, the two coordinate arrays start
// at 20 and 100 and end at 180.
static_assert(DashItemYAt + 4 * DashItemSlots == SaveDataSize);

// Stores the low byte first, so 300 becomes 44, 1, 0, 0 and -1 becomes four bytes of 255.
void putWord(std::uint8_t* out, std::size_t at, std::int32_t value) {
  std::uint32_t bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// Assembles the bytes in the same order as putWord; the cast back to signed turns four bytes of
// 255 into -1.
std::int32_t getWord(const std::uint8_t* in, std::size_t at) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

}  // namespace

SaveData::SaveData() {
  for (int k = 0; k < DashItemSlots; ++k) {
    dashItemX[k] = -1;
    dashItemY[k] = -1;
  }
}

void encodeSaveData(const SaveData& progress, std::uint8_t out[SaveDataSize]) {
  putWord(out, PlayTimeAt, progress.playTime);
  putWord(out, SavedCellXAt, progress.savedCellX);
  putWord(out, SavedCellYAt, progress.savedCellY);
  putWord(out, DashCapacityAt, progress.dashCapacity);
  out[HasMapAt] = progress.hasMap;
  out[HasGpsAt] = progress.hasGps;
  out[HasAfterJumpAt] = progress.hasAfterJump;
  out[HasGravityDownAt] = progress.hasGravityDown;
  for (int k = 0; k < DashItemSlots; ++k) {
    putWord(out, DashItemXAt + 4 * k, progress.dashItemX[k]);
    putWord(out, DashItemYAt + 4 * k, progress.dashItemY[k]);
  }
}

void decodeSaveData(const std::uint8_t* bytes, std::size_t count, SaveData& progress) {
  // A short file replaces only the bytes it has, down to part of a field, so
  // lay the record out as bytes, overwrite the front and read it back.
  std::uint8_t record[SaveDataSize];
  encodeSaveData(progress, record);
  // A longer input copies only the first 180 bytes.
  if (count > SaveDataSize) count = SaveDataSize;
  // With a count of zero the record is left exactly as it was encoded.
  if (count > 0) std::memcpy(record, bytes, count);

  progress.playTime = getWord(record, PlayTimeAt);
  progress.savedCellX = getWord(record, SavedCellXAt);
  progress.savedCellY = getWord(record, SavedCellYAt);
  progress.dashCapacity = getWord(record, DashCapacityAt);
  progress.hasMap = record[HasMapAt];
  progress.hasGps = record[HasGpsAt];
  progress.hasAfterJump = record[HasAfterJumpAt];
  progress.hasGravityDown = record[HasGravityDownAt];
  for (int k = 0; k < DashItemSlots; ++k) {
    progress.dashItemX[k] = getWord(record, DashItemXAt + 4 * k);
    progress.dashItemY[k] = getWord(record, DashItemYAt + 4 * k);
  }
}

void loadSaveFile(SaveData& progress) {
  std::uint8_t bytes[SaveDataSize];
  long got = readPlayerFile(SaveFileName, bytes, SaveDataSize);
  // A negative count leaves the record as it was.
  if (got < 0) return;
  decodeSaveData(bytes, static_cast<std::size_t>(got), progress);
}

bool writeSaveFile(const SaveData& progress) {
  // Unsigned wrap-around: a play time below the last save (a new game in the
  // same process) gives a huge distance and never blocks the save.
  std::uint32_t sinceLast =
      static_cast<std::uint32_t>(progress.playTime) - static_cast<std::uint32_t>(lastSaveTime);
  // For example, a last save at 1000 and a play time of 1030 give 30 frames, so nothing is
  // written.
  if (sinceLast < MinFramesBetweenSaves) return false;

  std::uint8_t bytes[SaveDataSize];
  encodeSaveData(progress, bytes);
  if (!writePlayerFile(SaveFileName, bytes, SaveDataSize)) return false;
  // This runs only after a successful write, so a failed write does not start a new 60-frame wait.
  lastSaveTime = progress.playTime;
  return true;
}
