#pragma once
// The "/play" command another program sends to run a lookup for it:
//   /play:FLAGS|SEARCH|DESCRIPTION|EXTRA|SKIPPED,SKIPPED,HOSTTAG|
// Fields are taken one by one, each up to its delimiter, which goes with it; a field whose
// delimiter is missing is empty and takes nothing away, so the fields after it are read from the
// same place.
#include <string>
#include <string_view>

namespace kestro {

struct PlayCommand {
    bool FlagT = false;           // "T" among the flags: the search asks for thoroughfare data
    std::string FollowUpSearch;   // searched for at once when not empty
    std::string AppDescription;   // the application named on the paste buttons
    bool ExtraData = false;       // EXTRA is "-1": the record request asks for the extra fields
    std::string HostTag;          // sent as the ho value of the requests
};

// True when the command begins with "/play".
bool IsPlayCommand(std::string_view command);

PlayCommand ParsePlayCommand(std::string_view command);

}  // namespace kestro
