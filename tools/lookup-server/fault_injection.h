#pragma once
// Faults the tests ask for, to see the server through errors a healthy disk never gives:
// KESTRO_LOOKUP_FAULTS="charges=2,checkpoint=3" makes the first 2 writes of charges and the first 3
// checkpoints fail as a database error would. Unset (always, outside the tests), nothing fails.
namespace kestro::lookup {

// Whether this attempt at the named step ("charges", "checkpoint") is to fail.
bool InjectedFault(const char* step);

}  // namespace kestro::lookup
