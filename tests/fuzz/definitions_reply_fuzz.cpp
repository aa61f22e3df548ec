// A definitions reply: the download of a whole set and the update a search announces. A set the
// check of downloaded definitions accepts is written as Definitions.xml and loaded; a refused one
// never replaces the file. Whatever is loaded must be a set the check accepts.
#include <string>

#include "fuzz_rig.h"
#include "fuzz_target.h"
#include "interfacing/downloaded_definitions.h"

KESTRO_FUZZ_TARGET(definitions_reply) {
    const std::string reply(kestro::fuzz::InputText(data, size));
    kestro::fuzz::SessionRig rig(reply);
    const std::string path = rig.InstallFile("Definitions.xml");
    const bool downloaded = rig.session.talk.DownloadNewDefinions();
    if (rig.files.Exists(path)) {
        const std::string written = rig.files.Get(path);
        FUZZ_CHECK(kestro::DownloadedDefinitionsProblem(written).empty());
    } else {
        FUZZ_CHECK(!downloaded);
    }
    rig.session.talk.UpdateDefintions();
    if (rig.files.Exists(path)) FUZZ_CHECK(kestro::DownloadedDefinitionsProblem(rig.files.Get(path)).empty());
    kestro::DefinitionsVersionOf(reply);
    return 0;
}
