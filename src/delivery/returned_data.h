#pragma once
// The hand-over to a program that drove the lookup through the command channels: the address and
// its extra fields joined into the per-user setting ReturnedData, which that program reads back.
#include <string>

#include "lookup/address_record.h"
#include "platform/registry.h"

namespace kestro {

// What the ReturnedData setting (common/settings.h) holds while a command-driven lookup runs,
// followed by the lookup window's number.
inline constexpr const char* kCommandRunningStatus = "ZZZZRunning";

// The 27 fields joined by "|" (no trailing separator): company, line 1 to 3, town, county,
// postcode, country, then the extras in the order the calling programs expect.
std::string ReturnedDataText(const AddressRecord& address);

// Stores the text as the ReturnedData setting. True on success.
bool SaveReturnedData(Registry& registry, const std::string& text);

// Empties the setting, so that a commanding program does not take an old address as the answer.
bool ClearReturnedData(Registry& registry);

}  // namespace kestro
