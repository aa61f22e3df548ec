#pragma once
// Whether another copy of the program runs in this session.
namespace kestro::win32 {

// Claims the program's instance marker for the life of the process; false when another copy
// already holds it.
bool ClaimSingleInstance();

}  // namespace kestro::win32
