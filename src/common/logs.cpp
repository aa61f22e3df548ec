#include "common/logs.h"

#include <cstdio>
#include <initializer_list>

#include "common/files.h"
#include "common/machine_names.h"
#include "common/settings.h"
#include "common/stopwatch.h"
#include "common/text_utils.h"
#include "common/user_files.h"

namespace kestro {

namespace {

constexpr int kTitleWidth = 20;
const char kTab = '\t';

void AppendExtras(std::string& line, std::initializer_list<const std::string*> extras) {
    // Extras are not cleaned like the message, but a CR, LF or TAB inside one would still break the
    // entry into two lines or shift its columns, so control characters are neutralised.
    for (const std::string* extra : extras) {
        line += kTab;
        line += OneLineField(*extra);
    }
}

// Date, title, computer and user: the first four fields of the error and the named log lines.
std::string LineHead(Services& s) {
    std::string line = LogDateText(s.clock.Now());
    line += kTab;
    line += OneLineField(PadToWidth(s.state.ProgramTitle, kTitleWidth, U' '));
    line += kTab;
    line += OneLineField(ComputerNameText(s.system));
    line += kTab;
    line += OneLineField(UserNameText(s.system));
    return line;
}

void AppendToRotatingLog(Services& s, const std::string& baseName, const std::string& line) {
    RotateLogFiles(s.files, UserFolder(s.state), baseName, kLogMaxBytes);
    s.files.Append(UserFilePath(s.state, baseName + "1.log"), line);
}

}  // namespace

std::string LogDateText(const LocalDateTime& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute,
                  t.second);
    return buf;
}

void RotateLogFiles(FileSystem& files, const std::string& folder, const std::string& baseName,
                    std::int64_t maxBytes) {
    const auto generation = [&](int n) { return PathIn(folder, baseName + std::to_string(n) + ".log"); };
    const std::string temp = PathIn(folder, "Temp.log");
    if (FileSize(files, generation(1)) <= maxBytes) return;
    // A Temp.log left over, even an empty one, would make the rename below fail and the log grow
    // for ever; so its presence is what counts here, not its size.
    if (files.Exists(temp)) files.Remove(temp);
    if (!files.Rename(generation(1), temp)) return;
    // From here each step is tried on its own; a failing one leaves the others to do what they can.
    if (files.Exists(generation(5))) files.Remove(generation(5));
    for (int n = 4; n >= 2; --n) {
        if (files.Exists(generation(n))) files.Rename(generation(n), generation(n + 1));
    }
    if (files.Exists(temp)) files.Rename(temp, generation(2));
}

void WriteErrorLog(Services& services, const std::string& message, const std::string& extra1,
                   const std::string& extra2, const std::string& extra3, const std::string& extra4,
                   const std::string& extra5, const std::string& extra6) noexcept {
    const PendingError noted = services.state.Error;
    try {
        std::string line = LineHead(services);
        line += kTab;
        line += OneLineField(services.state.CurrentStep);
        if (!message.empty()) {
            line += "\tMessage:\t";
            line += CleanLogText(message);
        } else {
            line += "\tError:\t";
            line += std::to_string(noted.number);
            line += kTab;
            // System error descriptions end in CR LF; cleaning keeps the entry on one line.
            line += CleanLogText(noted.description);
            line += '\'';
        }
        AppendExtras(line, {&extra1, &extra2, &extra3, &extra4, &extra5, &extra6});
        line += "\r\n";
        AppendToRotatingLog(services, "Error", line);
    } catch (...) {
        // Logging never fails the program.
    }
    services.state.Error = noted;
}

void WriteLog(Services& services, const std::string& logName, const std::string& message,
              const std::string& extra2, const std::string& extra3, const std::string& extra4,
              const std::string& extra5, const std::string& extra6, const std::string& extra7,
              const std::string& extra8, const std::string& extra9, const std::string& extra10,
              const std::string& extra11) noexcept {
    try {
        std::string line = LineHead(services);
        line += kTab;
        line += CleanLogText(message);
        AppendExtras(line, {&extra2, &extra3, &extra4, &extra5, &extra6, &extra7, &extra8, &extra9, &extra10,
                            &extra11});
        line += "\r\n";
        AppendToRotatingLog(services, logName, line);
    } catch (...) {
        // Logging never fails the program.
    }
}

void WriteActivityLog(Services& services, const std::string& message, const std::string& extra2,
                      const std::string& extra3, const std::string& extra4, const std::string& extra5,
                      const std::string& extra6, const std::string& extra7, const std::string& extra8,
                      const std::string& extra9, const std::string& extra10,
                      const std::string& extra11) noexcept {
    WriteLog(services, "Activity", message, extra2, extra3, extra4, extra5, extra6, extra7, extra8, extra9,
             extra10, extra11);
}

void WriteDataLog(Services& services, const std::string& logName, const std::string& text,
                  const std::string& extra2, const std::string& extra3, const std::string& extra4,
                  const std::string& extra5, const std::string& extra6, const std::string& extra7) noexcept {
    try {
        std::string line = CleanLogText(text);
        AppendExtras(line, {&extra2, &extra3, &extra4, &extra5, &extra6, &extra7});
        line += "\r\n";
        services.files.Append(UserFilePath(services.state, logName + ".log"), line);
    } catch (...) {
        // Logging never fails the program.
    }
}

void WriteDebugLog(Services& services, const std::string& message, const std::string& value) noexcept {
    if (services.state.DebugLogOn) WriteLog(services, "debugLog", message, value);
}

void WriteStopWatchLog(Services& services, const std::string& whatWasTimed) noexcept {
    if (!services.state.StopwatchOn) return;
    try {
        WriteLog(services, "StopWatch", StopWatchText(StopWatchSeconds(services)), whatWasTimed);
    } catch (...) {
        // Logging never fails the program.
    }
}

void ReadLogSwitches(ProgramState& state, FileSystem& files) {
    state.DebugLogOn = MarkerSet(files, state, kDebugLogFlag);
    state.StopwatchOn = MarkerSet(files, state, kStopwatchFlag);
}

}  // namespace kestro
