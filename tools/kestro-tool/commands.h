#pragma once
// The subcommands of kestro-tool. Each takes the arguments after its name and returns the exit
// status; results go to out, messages to err.
#include <iosfwd>
#include <string>
#include <vector>

namespace kestro::tool {

using Args = std::vector<std::string>;

int Scramble(const Args& args, std::ostream& out, std::ostream& err);
int Unscramble(const Args& args, std::ostream& out, std::ostream& err);
int Rows(const Args& args, std::ostream& out, std::ostream& err);
int Keys(const Args& args, std::ostream& out, std::ostream& err);
int Find(const Args& args, std::ostream& out, std::ostream& err);
#ifdef _WIN32
int Send(const Args& args, std::ostream& out, std::ostream& err);
int WindowInfo(const Args& args, std::ostream& out, std::ostream& err);
#endif

}  // namespace kestro::tool
