#pragma once
// The executable's whole life: command line, settings, profile, engine, the run, the summary.
#include <string>
#include <vector>

namespace app {

int runGame(int argc, char** argv);
// The same, with arguments already split (tests drive the command line through this). Output
// goes to the given streams.
int runGame(const std::vector<std::string>& arguments, std::string& out, std::string& err);

}  // namespace app
