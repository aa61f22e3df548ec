/*
 * Keeps the Throughfare machine value under the Quorvel key: reading passes its text (empty when
 * absent) to BooleanValue; writing stores "True" or "False".
 */
#include "shell/thoroughfare_option.h"

#include "common/numbers.h"
#include "common/settings.h"

namespace kestro {

namespace {

// Code that reads or writes this value must keep this spelling.
const char kThoroughfareValue[] = "Throughfare";  // spelled as installations have it

}  // namespace

bool ReadThoroughfareOption(Registry& registry) {
    return BooleanValue(ReadRegValue(registry, RegRoot::LocalMachine, kQuorvelKey, kThoroughfareValue, ""));
}

void WriteThoroughfareOption(Registry& registry, bool checked) {
    WriteRegText(registry, RegRoot::LocalMachine, kQuorvelKey, kThoroughfareValue, checked ? "True" : "False");
}

}  // namespace kestro
