#pragma once
// tessary-tools' publisher commands, new, records and check: each reads its options and
// operands, runs its class of app/editor_tools and prints what came of it.
#include <set>
#include <string>

#include "hosts/tools/command_line.h"

namespace tools {

// The options only these commands take.
const std::set<std::string>& ContentCommandOptions();

int NewAddon(const CommandLine& line);
int Records(const CommandLine& line);
int Check(const CommandLine& line);

}  // namespace tools
