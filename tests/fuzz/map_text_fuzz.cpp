// The map compiler's world text: compiled; a text that compiles also goes
// back to text and compiles again to the same picture.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "mapc/map_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const mapc::CompileResult compiled = mapc::compileWorld(text);
  for (const mapc::Diagnostic& d : compiled.diagnostics) {
    if (d.message.empty() || d.line < 0) __builtin_trap();
  }
  if (compiled.failed()) return 0;
  const mapc::DumpResult dumped = mapc::dumpWorld(compiled.picture);
  const mapc::CompileResult again = mapc::compileWorld(dumped.text);
  if (again.failed() || !(again.picture.pixels == compiled.picture.pixels)) __builtin_trap();
  return 0;
}
