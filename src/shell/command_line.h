// The game's command line: --help and --version, nothing else.
#pragma once

#include <string>
#include <vector>

enum class CommandLineAction { Play, Help, Version, Error };

struct CommandLine {
  CommandLineAction action = CommandLineAction::Play;
  std::string error;  // Error: what was wrong, for one line on standard error
};

// The arguments after the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The help text (ends in a newline).
std::string usageText();
// "zanvelt VERSION\n".
std::string versionText(const char* version);
