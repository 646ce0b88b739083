// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The command line of tovarin-inspect and tovarin-edit: where options end, what is an operand,
// and what help and a mistyped option answer.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tovarin::cli {
namespace {

// Every case is parsed with --dry-run as the only known option.
TEST(CommandLineTest, OptionsOperandsHelpAndUnknownOptions) {
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    // AfterFirstOperand lets a word starting with a dash be an operand once a first operand is
    // read; before that it is an unknown option.
    DashOperands dashOperands;
    bool help;
    std::string unknown;
    std::set<std::string> options;
    std::vector<std::string> operands;
  } cases[] = {
      {"options anywhere",
       {"a.svg", "--dry-run", "x=1"},
       DashOperands::Never,
       false,
       "",
       {"--dry-run"},
       {"a.svg", "x=1"}},
      {"a lone dash is a file", {"-"}, DashOperands::Never, false, "", {}, {"-"}},
      {"-- ends the options",
       {"--", "--dry-run", "-h", "-x.svg"},
       DashOperands::Never,
       false,
       "",
       {},
       {"--dry-run", "-h", "-x.svg"}},
      {"unknown option", {"a.svg", "--verbose"}, DashOperands::Never, false, "--verbose", {}, {"a.svg"}},
      {"a dash operand after the first",
       {"a.svg", "-x=1", "--dry-run"},
       DashOperands::AfterFirstOperand,
       false,
       "",
       {"--dry-run"},
       {"a.svg", "-x=1"}},
      {"but not before it", {"-x.svg", "a=1"}, DashOperands::AfterFirstOperand, false, "-x.svg", {}, {}},
      {"help ends the reading", {"a.svg", "-h", "--verbose"}, DashOperands::Never, true, "", {}, {"a.svg"}},
      {"an unknown option before help wins", {"--verbose", "--help"}, DashOperands::Never, false, "--verbose", {}, {}},
  };
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments, {"--dry-run"}, c.dashOperands);
    // Reading stops at help or at the first unknown option, so words after it are neither options
    // nor operands; an unknown option before help leaves Help false.
    EXPECT_EQ(line.Help, c.help) << c.what;
    EXPECT_EQ(line.UnknownOption, c.unknown) << c.what;
    EXPECT_EQ(line.Options, c.options) << c.what;
    EXPECT_EQ(line.Operands, c.operands) << c.what;
  }
}

TEST(CommandLineTest, HelpGoesToOutAndAMistakeToErr) {
  std::ostringstream out, err;
  // Parses with no known options, so any option other than help is a mistake.
  const auto answer = [&](const std::vector<std::string>& arguments) {
    return AnswerHelpOrUnknownOption(ParseCommandLine(arguments, {}, DashOperands::Never), "tool", "Usage\n", out, err);
  };
  // Help prints the usage to out alone and gives kExitOk.
  EXPECT_EQ(answer({"--help"}), kExitOk);
  EXPECT_EQ(out.str(), "Usage\n");
  EXPECT_EQ(err.str(), "");

  // Only out is cleared; err was still empty.
  out.str("");
  // A mistake gives kExitUsage and writes the tool name, the option and then the usage to err
  // only.
  EXPECT_EQ(answer({"-q"}), kExitUsage);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "tool: unknown option -q\nUsage\n");

  // With neither help nor a mistake, the result tests false.
  EXPECT_FALSE(answer({"a.svg"}));
}

}  // namespace
}  // namespace tovarin::cli
