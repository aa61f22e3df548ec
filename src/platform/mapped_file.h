#pragma once
// A file opened read-only and mapped into memory as one span of bytes. The operating system pages
// the bytes in as they are read; nothing is copied. The span stays valid until the next Open or
// until the object goes; a file that another program truncates while it is mapped is not
// guarded against (the data files are replaced by renaming, never rewritten in place).
#include <cstddef>
#include <string>
#include <string_view>

namespace kestro {

class MappedFile {
public:
    virtual ~MappedFile() = default;

    // Maps the file (UTF-8 path), letting go of any file mapped before; false with Error() set
    // when it can't be opened or mapped. An empty file maps as an empty span.
    virtual bool Open(const std::string& path) = 0;
    // The bytes of the mapped file; empty when nothing is mapped.
    virtual std::string_view Bytes() const = 0;
    std::size_t Size() const { return Bytes().size(); }
    // Why the last Open failed, in words the user can read; empty after a success.
    virtual const std::string& Error() const = 0;
    // Says that the bytes will be read a few at a time, here and there (a binary search): a page
    // not in memory is then read alone, not with its neighbours. Only a hint; by default nothing.
    virtual void ExpectScatteredReads() {}
};

}  // namespace kestro
