/*
 * Maps a file read-only through POSIX mmap and serves its bytes as a view until the next Open or
 * destruction.
 */
#pragma once
// Mapped files through POSIX open and mmap, for the native build.
#include "platform/mapped_file.h"

namespace kestro {

class PosixMappedFile : public MappedFile {
public:
    PosixMappedFile() = default;
    PosixMappedFile(const PosixMappedFile&) = delete;
    PosixMappedFile& operator=(const PosixMappedFile&) = delete;
    ~PosixMappedFile() override { Close(); }

    bool Open(const std::string& path) override;
    std::string_view Bytes() const override { return {data_, size_}; }
    const std::string& Error() const override { return error_; }
    void ExpectScatteredReads() override;

private:
    // Unmaps and resets to the empty span; an empty file has no mapping to unmap.
    void Close();

    const char* data_ = nullptr;
    std::size_t size_ = 0;
    std::string error_;
};

}  // namespace kestro
