#include "shell/play_command.h"

#include "common/text_utils.h"

namespace kestro {

bool IsPlayCommand(std::string_view command) { return command.substr(0, 5) == "/play"; }

PlayCommand ParsePlayCommand(std::string_view command) {
    // The leading "|" gives a command without ":" an empty flags field of its own.
    std::string rest = "|" + std::string(command);
    PlayCommand play;
    TakeBefore(rest, ":", true);  // the command word
    play.FlagT = TakeBefore(rest, "|", true).find('T') != std::string::npos;
    play.FollowUpSearch = TakeBefore(rest, "|", true);
    play.AppDescription = TakeBefore(rest, "|", true);
    play.ExtraData = TakeBefore(rest, "|", true) == "-1";
    TakeBefore(rest, ",", true);
    TakeBefore(rest, ",", true);
    play.HostTag = TakeBefore(rest, "|", true);
    return play;
}

}  // namespace kestro
