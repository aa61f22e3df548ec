#pragma once
// The subcommands of kestro-tool. Each takes the arguments after its name and returns the exit
// status; results go to out, messages to err.
#include <iosfwd>
#include <string>
#include <vector>

namespace kestro::tool {

using Args = std::vector<std::string>;

int Scramble(const Args& args, std::ostream& out, std::ostream& err);
int Postcode(const Args& args, std::ostream& out, std::ostream& err);
int Unscramble(const Args& args, std::ostream& out, std::ostream& err);
int Rows(const Args& args, std::ostream& out, std::ostream& err);
int Keys(const Args& args, std::ostream& out, std::ostream& err);
int Match(const Args& args, std::ostream& out, std::ostream& err);
int CheckDefinitions(const Args& args, std::ostream& out, std::ostream& err);
int Play(const Args& args, std::ostream& out, std::ostream& err);
int Find(const Args& args, std::ostream& out, std::ostream& err);
int BuildData(const Args& args, std::ostream& out, std::ostream& err);
int LocalFind(const Args& args, std::ostream& out, std::ostream& err);
int VerifyData(const Args& args, std::ostream& out, std::ostream& err);
int DataInfo(const Args& args, std::ostream& out, std::ostream& err);
int SetEditorPassword(const Args& args, std::ostream& out, std::ostream& err);
#ifdef _WIN32
int Send(const Args& args, std::ostream& out, std::ostream& err);
int SendCommand(const Args& args, std::ostream& out, std::ostream& err);
int WindowInfo(const Args& args, std::ostream& out, std::ostream& err);
#endif

struct Command {
    const char* name;
    int (*run)(const Args&, std::ostream&, std::ostream&);
    const char* usage;  // the arguments after the name
    const char* what;   // what it does, in one line
    const char* statuses = nullptr;  // what its exit statuses mean, where more than 0 and 2 are told apart
};

// Every command of this build, in the order the usage lists them.
const std::vector<Command>& Commands();

// "usage: kestro-tool NAME ARGS" of one command, with its line end, and the meaning of its exit
// statuses on a line of its own when it tells more than success and argument errors apart.
std::string UsageOf(const std::string& name);
// The usage of every command with what it does: kestro-tool --help.
std::string UsageOfAll();

// An argument error: "kestro-tool NAME: problem", then the command's usage. Returns 2, the exit
// status of every argument error.
int ArgumentError(std::ostream& err, const std::string& name, const std::string& problem);
// The problem of a command that takes exactly one argument and got none or several: "TEXT is
// missing", or "one TEXT only, not 3 (put a text with blanks in quotes)".
std::string OneArgumentProblem(const Args& args, const std::string& what);
// "kestro-tool: warning: ..." on a line of its own for each warning of a key sequence.
void PrintKeyWarnings(const std::vector<std::string>& warnings, std::ostream& err);

// The problem with the folder an option names ("--install-path needs an existing folder, not 'x'");
// empty when it is one.
std::string FolderProblem(const std::string& option, const std::string& path);
// The problem with a file an option names for writing: it must not be a folder, and its folder must
// exist. Empty when it can be written there as far as can be told before writing it.
std::string FileToWriteProblem(const std::string& option, const std::string& path);

// The problem of an argument a command doesn't take: "unknown option '--x'" or "unexpected 'x'".
std::string UnexpectedArgumentProblem(const std::string& arg);

// A password given as "-": the first line of standard input (without its line end, LF or CR LF), so
// that the password stays out of the command line, which every user of the machine can list, and out
// of the shell's history. Empty when standard input holds nothing.
std::string PasswordFromStandardInput();

}  // namespace kestro::tool
