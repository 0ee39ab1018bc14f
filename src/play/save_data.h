// The progress record and the file "save.dat" that holds it.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int DashItemSlots = 20;
constexpr std::size_t SaveDataSize = 180;

// The 180 bytes of "save.dat", field by field (little-endian on disk).
struct SaveData {
  std::int32_t playTime = 0;       // frames of play so far
  std::int32_t savedCellX = -1;    // cell to restart in; -1 = none
  std::int32_t savedCellY = -1;
  std::int32_t dashCapacity = 0;   // dashes after each refill
  std::uint8_t hasMap = 0;
  std::uint8_t hasGps = 0;
  std::uint8_t hasAfterJump = 0;
  std::uint8_t hasGravityDown = 0;
  std::int32_t dashItemX[DashItemSlots];  // taken DashItem cells; -1 = free slot
  std::int32_t dashItemY[DashItemSlots];

  SaveData();  // the defaults: no position, no items, every slot free
};

// Play time of the last successful write; 0 when the process starts.
extern std::int32_t lastSaveTime;

void encodeSaveData(const SaveData& progress, std::uint8_t out[SaveDataSize]);
// The given bytes replace the record from its first byte on (at most 180);
// fields past them keep their values.
void decodeSaveData(const std::uint8_t* bytes, std::size_t count, SaveData& progress);

// Reads "save.dat" from the player's folder into the record; a missing file
// leaves it as it is.
void loadSaveFile(SaveData& progress);
// Writes the record to "save.dat" unless less than 60 frames of play time
// have passed since the last successful write. The old file stays whole until
// the new one is complete. true when the file was written.
bool writeSaveFile(const SaveData& progress);
