#pragma once
// The program's logs: the error log, the named rotating logs (debugLog, Activity, StopWatch) and
// the plain data logs. All are TAB-separated text files in the user's folder (UserFolder), one CR LF-ended line per
// entry, opened, appended to and closed within each call. Logging never fails the program: a log
// that can't be written is skipped silently.
#include <cstdint>
#include <string>

#include "common/program_state.h"
#include "common/services.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace kestro {

// Every rotating log of the program moves on to a new generation past this size.
inline constexpr std::int64_t kLogMaxBytes = 1000000;

// The local date and time of a log line, day first: "12/12/2026 09:30:15".
std::string LogDateText(const LocalDateTime& t);

// When folder\<baseName>1.log is larger than maxBytes: it becomes <baseName>2.log, the older
// generations move up one, and the fifth is dropped. The one "Temp.log" of the folder is used on
// the way. A file that can't be sized is left alone.
void RotateLogFiles(FileSystem& files, const std::string& folder, const std::string& baseName,
                    std::int64_t maxBytes);

// One entry in Error1.log: the message after CleanLogText, or, when the message is empty, the
// pending error (ProgramState::Error) with its number and description. The pending error is left as
// it was, so a caller may log it and still report or handle it.
void WriteErrorLog(Services& services, const std::string& message, const std::string& extra1 = "",
                   const std::string& extra2 = "", const std::string& extra3 = "",
                   const std::string& extra4 = "", const std::string& extra5 = "",
                   const std::string& extra6 = "") noexcept;

// One entry in logName + "1.log": date, title, computer, user, the cleaned message, ten extras.
void WriteLog(Services& services, const std::string& logName, const std::string& message,
              const std::string& extra2 = "", const std::string& extra3 = "", const std::string& extra4 = "",
              const std::string& extra5 = "", const std::string& extra6 = "", const std::string& extra7 = "",
              const std::string& extra8 = "", const std::string& extra9 = "", const std::string& extra10 = "",
              const std::string& extra11 = "") noexcept;

// WriteLog to the "Activity" log.
void WriteActivityLog(Services& services, const std::string& message, const std::string& extra2 = "",
                      const std::string& extra3 = "", const std::string& extra4 = "",
                      const std::string& extra5 = "", const std::string& extra6 = "",
                      const std::string& extra7 = "", const std::string& extra8 = "",
                      const std::string& extra9 = "", const std::string& extra10 = "",
                      const std::string& extra11 = "") noexcept;

// One line in logName + ".log", never rotated: the cleaned text and six extras, no date.
void WriteDataLog(Services& services, const std::string& logName, const std::string& text,
                  const std::string& extra2 = "", const std::string& extra3 = "",
                  const std::string& extra4 = "", const std::string& extra5 = "",
                  const std::string& extra6 = "", const std::string& extra7 = "") noexcept;

// A "debugLog" entry such as "SelectAddress:step12 get from server" with the value being worked
// on; nothing unless DebugLogOn.
void WriteDebugLog(Services& services, const std::string& message, const std::string& value = "") noexcept;

// A "StopWatch" entry with the seconds since StartStopWatch and what was timed; nothing unless
// StopwatchOn.
void WriteStopWatchLog(Services& services, const std::string& whatWasTimed) noexcept;

// Sets DebugLogOn and StopwatchOn from the marker files "debugLog.flg" and "StopwatchON.flg" (see
// MarkerSet). A marker of zero bytes counts as absent. Read once at start-up.
void ReadLogSwitches(ProgramState& state, FileSystem& files);

}  // namespace kestro
