#pragma once
// The thoroughfare option (Settings > Thoroughfare search): a postcode search asks for its street,
// shown in the address frame. It is kept as the machine setting Throughfare under SOFTWARE\Quorvel,
// "True" or "False".
#include "platform/registry.h"

namespace kestro {

bool ReadThoroughfareOption(Registry& registry);
void WriteThoroughfareOption(Registry& registry, bool checked);

}  // namespace kestro
