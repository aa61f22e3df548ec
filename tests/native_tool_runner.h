#pragma once
// Runs the native kestro-tool (or another native program of the tree) as a support person would, from
// a shell, and collects what it prints.
#include <string>
#include <vector>

namespace kestro::testing {

struct ToolRun {
    int status = -1;  // the exit status; -1 when it did not end normally
    std::string out;  // standard output
    std::string err;  // standard error
};

// The arguments are passed each as one word, whatever they hold.
ToolRun RunKestroTool(const std::vector<std::string>& args);

// The program at path (a path, or a name the shell finds) with the arguments, the same way.
ToolRun RunNativeProgram(const std::string& path, const std::vector<std::string>& args);

}  // namespace kestro::testing
