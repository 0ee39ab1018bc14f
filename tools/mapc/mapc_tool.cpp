/*
 * Runs the map tool's two commands. Compile reads every world text whole and passes them together
 * to compileWorld, then prints its messages. It writes the encoded BMP only when nothing failed.
 * Dump loads one picture, turns it into text with dumpWorld, and writes that text. runTool checks
 * the command line and refuses an output that is the same file as any input before either command
 * starts. Dump pictures come through the platform's pixel images, whose size has to be probed, or
 * through decodeBmp. Either way they are cut to their top-left GridColumns x GridRows pixels, and
 * every write goes through writeFileAtomically.
 */
#include "mapc/mapc_tool.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include "mapc/bmp_reader.h"
#include "mapc/map_text.h"
#include "platform/platform.h"
#include "shell/file_io.h"

namespace mapc {

namespace {

constexpr std::size_t MaxInputBytes = 64u << 20;  // far above any world text or map picture
constexpr std::size_t MaxShownDiagnostics = 40;   // the rest are counted, not listed
constexpr int MaxProbedSide = 1 << 20;            // pixels; beyond it a picture's size is not looked for

bool readWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  std::error_code ignored;
  // The error code is ignored: a path that cannot be checked falls through to fopen, which gives
  // its own reason.
  if (std::filesystem::is_directory(path, ignored)) {
    error = "it is a folder";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  bytes.clear();
  char chunk[65536];
  std::size_t got;
  // The size is tested after each fread. Reading stops once more than MaxInputBytes are held, so
  // an oversized file costs at most one chunk past the limit before the check below rejects it.
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() <= MaxInputBytes) {
    bytes.append(chunk, got);
  }
  // The error flag is taken before fclose, since the stream cannot be asked once it is closed.
  const bool readError = std::ferror(file) != 0;
  std::fclose(file);
  if (readError) {
    error = "read error";
    return false;
  }
  if (bytes.size() > MaxInputBytes) {
    error = "larger than 64 MiB, too large for a map";
    return false;
  }
  return true;
}

bool writeOutput(const std::string& path, const std::string& bytes, std::ostream& err) {
  if (writeFileAtomically(path.c_str(), reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) {
    return true;
  }
  // errno is saved at once, before the stream output below can change it.
  const int reason = errno;
  err << "zanvelt-mapc: cannot write " << path << ": " << std::strerror(reason) << "\n";
  return false;
}

// The first n at which inside(n) is false, for inside true from 0 up to it.
int extent(const std::function<bool(int)>& inside) {
  // Doubling finds a false point, then bisection narrows it. If inside holds for 0..639, the
  // probes are 1, 2, 4, ..., 512, then 1024, which fails. Bisection between 512 and 1024 ends at
  // low 639, high 640, and 640 is returned.
  if (!inside(0)) return 0;
  int low = 0, high = 1;  // inside(low) holds; inside(high) is to be found false
  while (inside(high)) {
    low = high;
    // When inside still holds at MaxProbedSide, that value is returned as the extent instead of
    // doubling further.
    if (high >= MaxProbedSide) return high;
    high *= 2;
  }
  while (high - low > 1) {
    int middle = low + (high - low) / 2;
    (inside(middle) ? low : high) = middle;
  }
  return high;
}

// The platform's pixel images do not tell a picture's size: it is probed
// along the first row and column.
bool loadThroughPlatform(const std::string& path, MapPicture& out) {
  const platform::PixelImageHandle image = platform::loadPixelImage(path.c_str());
  // A negative handle means the platform could not load the file.
  if (image < 0) return false;
  int r = 0, g = 0, b = 0, a = 0;
  // A readPixel result of 0 counts as inside. Width is probed along row 0 and height along column
  // 0; r, g, b, a are only scratch here.
  const int width = extent([&](int x) { return platform::readPixel(image, x, 0, r, g, b, a) == 0; });
  const int height = extent([&](int y) { return platform::readPixel(image, 0, y, r, g, b, a) == 0; });
  if (width == 0 || height == 0) return false;
  MapPicture picture;
  picture.fileWidth = width;
  picture.fileHeight = height;
  // Only the part within the grid is kept. The full file size is recorded separately for dump's
  // warning and the text's header.
  picture.pixels = toolkit::Picture(std::min(width, GridColumns), std::min(height, GridRows));
  for (int y = 0; y < picture.pixels.height; ++y) {
    for (int x = 0; x < picture.pixels.width; ++x) {
      // Any pixel that cannot be read inside the kept area fails the whole load.
      if (platform::readPixel(image, x, y, r, g, b, a) != 0) return false;
      picture.pixels.at(x, y) = toolkit::rgb(r, g, b);
    }
  }
  out = std::move(picture);
  return true;
}

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ignored;
  // With the error_code overload, a path that does not exist yet (the usual case for an output)
  // gives false instead of throwing.
  return std::filesystem::equivalent(a, b, ignored);
}

// Each message is headed by the file it is about; whole-world ones by the first.
void printDiagnostics(const std::vector<std::string>& paths, const std::vector<Diagnostic>& diagnostics,
                      std::ostream& err) {
  const std::size_t shown = std::min(diagnostics.size(), MaxShownDiagnostics);
  for (std::size_t k = 0; k < shown; ++k) {
    const Diagnostic& d = diagnostics[k];
    err << paths[d.line > 0 ? d.source : 0];
    if (d.line > 0) err << ":" << d.line;
    err << (d.severity == Diagnostic::Severity::Error ? ": error: " : ": warning: ") << d.message << "\n";
  }
  if (diagnostics.size() > shown) {
    err << paths[0] << ": " << diagnostics.size() - shown << " more messages not shown\n";
  }
}

int compileCommand(const std::vector<std::string>& ins, const std::string& out, std::ostream& err) {
  // The strings live here for the whole compile, because each SourceText only views its text.
  std::vector<std::string> texts(ins.size());
  for (std::size_t k = 0; k < ins.size(); ++k) {
    std::string error;
    if (!readWholeFile(ins[k], texts[k], error)) {
      err << "zanvelt-mapc: cannot read " << ins[k] << ": " << error << "\n";
      return ToolFailed;
    }
  }
  std::vector<SourceText> sources;
  // Views are taken only after every file is read and the vector is no longer resized.
  for (std::size_t k = 0; k < ins.size(); ++k) sources.push_back({ins[k], texts[k]});
  const CompileResult result = compileWorld(sources);
  printDiagnostics(ins, result.diagnostics, err);
  if (result.failed()) {
    err << "zanvelt-mapc: " << out << " not written\n";
    return ToolFailed;
  }
  return writeOutput(out, toolkit::encodeBmp(result.picture), err) ? ToolDone : ToolFailed;
}

int dumpCommand(const std::string& in, const std::string& out, std::ostream& err, bool platformStarted) {
  MapPicture picture;
  std::string error;
  if (!loadMapPicture(in, platformStarted, picture, error)) {
    err << "zanvelt-mapc: cannot read " << in << ": " << error << "\n";
    return ToolFailed;
  }
  const DumpResult dump = dumpWorld(picture.pixels, picture.fileWidth, picture.fileHeight);
  if (dump.droppedPixels > 0) {
    err << in << ": warning: dropped " << dump.droppedPixels << (dump.droppedPixels == 1 ? " pixel" : " pixels")
        << " of colours that name no cell (empty cells in " << out << ")\n";
  }
  // The size is checked on the file, not on the kept pixels: a 800 x 600 file is read as 640 x 480
  // but still warned about.
  if (picture.fileWidth != GridColumns || picture.fileHeight != GridRows) {
    err << in << ": warning: the picture is " << picture.fileWidth << " x " << picture.fileHeight
        << ", not 640 x 480\n";
  }
  return writeOutput(out, dump.text, err) ? ToolDone : ToolFailed;
}

}  // namespace

bool loadMapPicture(const std::string& path, bool platformStarted, MapPicture& out, std::string& error) {
  std::string bytes;
  // The file is read whole even on the platform path, so a missing, folder or oversized file gets
  // its own reason.
  if (!readWholeFile(path, bytes, error)) return false;
  // What the platform cannot read the game cannot either: no second opinion then.
  if (platformStarted) {
    if (loadThroughPlatform(path, out)) return true;
    error = "not a picture the game can read (BMP, PNG or JPEG)";
    return false;
  }
  toolkit::Picture whole;
  if (!decodeBmp(bytes, whole, error)) return false;
  MapPicture picture;
  picture.fileWidth = whole.width;
  picture.fileHeight = whole.height;
  picture.pixels = toolkit::Picture(std::min(whole.width, GridColumns), std::min(whole.height, GridRows));
  for (int y = 0; y < picture.pixels.height; ++y) {
    for (int x = 0; x < picture.pixels.width; ++x) picture.pixels.at(x, y) = whole.at(x, y);
  }
  out = std::move(picture);
  return true;
}

int runTool(const std::vector<std::string>& args, std::ostream& err, bool platformStarted) {
  const bool help = args.size() == 1 && (args[0] == "--help" || args[0] == "-h");
  // Compile needs at least one input plus the output; dump needs exactly one input.
  const bool compiling = !args.empty() && args[0] == "compile" && args.size() >= 3;
  const bool dumping = !args.empty() && args[0] == "dump" && args.size() == 3;
  if (help || (!compiling && !dumping)) {
    err << "usage: zanvelt-mapc compile IN.txt... OUT.bmp  (world texts to map picture)\n"
           "       zanvelt-mapc dump IN_PICTURE OUT.txt    (map picture to world text)\n";
    // Help succeeds; any other unknown command line is a usage error.
    return help ? ToolDone : ToolUsage;
  }
  // The inputs are every word between the command and the last one; for dump there is exactly one.
  const std::vector<std::string> ins(args.begin() + 1, args.end() - 1);
  const std::string& out = args.back();
  for (const std::string& in : ins) {
    if (sameFile(in, out)) {
      err << "zanvelt-mapc: the output " << out << " is the input file " << in << "; nothing written\n";
      return ToolFailed;
    }
  }
  return compiling ? compileCommand(ins, out, err) : dumpCommand(ins[0], out, err, platformStarted);
}

}  // namespace mapc
