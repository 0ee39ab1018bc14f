// The game's command line: help and version print, anything else is refused.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/command_line.h"

namespace {

// Each case gives an argument list, the action expected and the exact error text. Only an empty
// list plays, and an argument after a known option is refused by name.
TEST(CommandLine, OnlyHelpAndVersionAreKnown) {
  struct Case {
    std::vector<std::string> arguments;
    CommandLineAction action;
    std::string error;
  };
  // "--help=1" shows that a known option with a value attached counts as unknown. "-" and an empty
  // string count as arguments, not options.
  const Case cases[] = {
      {{}, CommandLineAction::Play, ""},
      {{"--help"}, CommandLineAction::Help, ""},
      {{"-h"}, CommandLineAction::Help, ""},
      {{"--version"}, CommandLineAction::Version, ""},
      {{"--fullscreen"}, CommandLineAction::Error, "unknown option --fullscreen"},
      {{"-x"}, CommandLineAction::Error, "unknown option -x"},
      {{"--help=1"}, CommandLineAction::Error, "unknown option --help=1"},
      {{"save.dat"}, CommandLineAction::Error, "unexpected argument save.dat"},
      {{"-"}, CommandLineAction::Error, "unexpected argument -"},
      {{""}, CommandLineAction::Error, "unexpected argument "},
      {{"--version", "--help"}, CommandLineAction::Error, "unexpected argument --help"},
  };
  for (const Case& c : cases) {
    CommandLine line = parseCommandLine(c.arguments);
    // The cases have no names, so a failure is labelled with its first argument, or "(none)" for
    // the empty list.
    std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.error, c.error) << shown;
  }
}

}  // namespace
