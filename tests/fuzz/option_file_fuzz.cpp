// "option.dat": read, applied, then one frame of input sampled with the
// key codes and pad masks it holds.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/driver.h"
#include "shell/game_loop.h"
#include "shell/option_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::startOnce();
  if (!fuzz::writeFile("option.dat", data, size)) return 0;
  resetModuleSettings();
  OptionData options;
  readOptionFile(options);
  applyOptions(options);
  // Every key and pad button held: each binding is looked up.
  for (int code = 0; code < 256; ++code) platform::driver::setKey(code, true);
  platform::driver::setPad(0xFFFFFFFFu);
  InputCounters counters;
  sampleInput(counters);
  sampleInput(counters);
  platform::driver::releaseAllKeys();
  platform::driver::setPad(0);
  // Written back as the options screen does, and read again the same.
  if (writeOptionFile(options)) {
    OptionData again;
    readOptionFile(again);
    if (again.bgmVolume != options.bgmVolume || again.padMaskC != options.padMaskC) __builtin_trap();
  }
  return 0;
}
