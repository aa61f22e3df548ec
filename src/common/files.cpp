/*
 * Builds paths and reads and writes whole text files through the FileSystem service. ReadTextFile
 * decodes the bytes with DecodeExternalText and turns every line end into the caller's.
 * WriteTextFile adds the final CR LF, which ReadTextFile reads back as one line end.
 */
#include "common/files.h"

#include "common/ansi_text.h"

namespace kestro {

std::string PathIn(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    // "C:\Data" and "x.xml" give "C:\Data\x.xml", and "C:\Data\" gives the same.
    if (last == '\\' || last == '/') return folder + name;
    return folder + "\\" + name;
}

std::int64_t FileSize(FileSystem& files, const std::string& path) { return files.Size(path); }

// A size of -1 (the file can't be opened) and a size of 0 both count as missing.
bool FileExists(FileSystem& files, const std::string& path) { return FileSize(files, path) > 0; }

std::string ReadTextFile(FileSystem& files, const std::string& path, const std::string& pipeReplacement,
                         const std::string& lineEnd) {
    const auto bytes = files.ReadAll(path);
    if (!bytes) return {};
    const std::string text = DecodeExternalText(*bytes);
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t stop = text.find_first_of("\r\n", pos);
        if (stop == std::string::npos) {
            out.append(text, pos, std::string::npos);
            out += lineEnd;
            break;
        }
        out.append(text, pos, stop - pos);
        out += lineEnd;
        pos = stop + 1;
        // A CR directly followed by LF is one line end, so "a\r\nb\rc" reads as three lines.
        if (text[stop] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    // Replacement runs after the line ends are added, so a '|' within lineEnd is replaced too.
    if (!pipeReplacement.empty()) {
        std::string replaced;
        replaced.reserve(out.size());
        for (char c : out) {
            if (c == '|') {
                replaced += pipeReplacement;
            } else {
                replaced.push_back(c);
            }
        }
        out.swap(replaced);
    }
    return out;
}

bool WriteTextFile(FileSystem& files, const std::string& path, const std::string& text) {
    // The old file is replaced atomically rather than deleted first, so that a crash or a full disk
    // never leaves the file missing or half written.
    return files.WriteAtomically(path, text + "\r\n");
}

}  // namespace kestro
