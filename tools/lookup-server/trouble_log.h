#pragma once
// The log of a background step that may fail again and again (writing the charges, a checkpoint), on
// standard error: its first failure, then a line a minute while it keeps failing, and a line when it
// works again. The step itself is tried again each time.
#include <chrono>
#include <string>

namespace kestro::lookup {

class TroubleLog {
public:
    // step: what fails, as the log names it ("writing the charges"); consequence: what the failure
    // means meanwhile ("charged searches are refused").
    TroubleLog(std::string step, std::string consequence);
    void Failed(const std::string& why);
    void Worked();

private:
    std::string step_, consequence_;
    long failures_ = 0;
    std::chrono::steady_clock::time_point lastLine_{};
};

}  // namespace kestro::lookup
