#pragma once
// The definitions the server hands out, built into the program from data/definitions.xml.
namespace kestro::lookup {
extern const char* const kEmbeddedDefinitions;
}
