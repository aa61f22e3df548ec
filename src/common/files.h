#pragma once
// File helpers over the FileSystem service: size and existence as the program counts them, and
// whole text files.
#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace kestro {

// The path of a file directly in a folder: folder + "\" + name (no doubled separator; the bare
// name when the folder is empty).
std::string PathIn(const std::string& folder, const std::string& name);

// The file's size in bytes; -1 when it can't be opened.
std::int64_t FileSize(FileSystem& files, const std::string& path);
// True when the file holds at least one byte: an empty file counts as absent (marker files).
bool FileExists(FileSystem& files, const std::string& path);

// The whole file, every line followed by lineEnd; then, when pipeReplacement is not empty, each
// "|" replaced by it. CR LF, LF and a lone CR all end a line; a last line without an end gets
// lineEnd too. The bytes are read as UTF-8 when valid, as Windows-1252 otherwise. A file that
// can't be read gives an empty text.
std::string ReadTextFile(FileSystem& files, const std::string& path, const std::string& pipeReplacement,
                         const std::string& lineEnd);

// Replaces the file with the text followed by CR LF, as UTF-8 without a byte-order mark. The
// file is replaced in one step: a failure leaves the old file as it was. True on success.
bool WriteTextFile(FileSystem& files, const std::string& path, const std::string& text);

}  // namespace kestro
