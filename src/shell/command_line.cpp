/*
 * Turns the arguments after the program's name into one action: play when there are none, help or
 * version for that option given alone, or an error with a one-line reason. It also builds the help
 * and version texts that main prints.
 */
#include "shell/command_line.h"

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  if (arguments.empty()) return line;
  const std::string& first = arguments[0];
  if (first == "--help" || first == "-h") line.action = CommandLineAction::Help;
  else if (first == "--version") line.action = CommandLineAction::Version;
  else if (first.size() > 1 && first[0] == '-') line.error = "unknown option " + first;
  else line.error = "unexpected argument " + first;
  if (line.error.empty() && arguments.size() > 1) line.error = "unexpected argument " + arguments[1];
  // An error overrides an option chosen above: "--help x" ends as Error.
  if (!line.error.empty()) line.action = CommandLineAction::Error;
  return line;
}

std::string usageText() {
  return "Usage: zanvelt [--help | --version]\n"
         "ザンベルト -Zanvelt-, a platform game. Without options it starts in a window.\n"
         "\n"
         "  -h, --help   print this help and exit\n"
         "  --version    print the version and exit\n"
         "\n"
         "Keys: arrows steer, Z confirms and jumps, X dashes, Escape pauses;\n"
         "F11 or Alt+Return switches between a window and full screen.\n"
         "Settings and progress are kept in $XDG_DATA_HOME/zanvelt/ (~/.local/share/zanvelt/),\n"
         "or in the working folder when the game's data/ folder is there.\n";
}

std::string versionText(const char* version) { return std::string("zanvelt ") + version + "\n"; }
