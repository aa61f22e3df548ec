#pragma once
// Mapped files through CreateFileMappingW and MapViewOfFile.
#include "platform/mapped_file.h"

namespace kestro {

class Win32MappedFile : public MappedFile {
public:
    Win32MappedFile() = default;
    Win32MappedFile(const Win32MappedFile&) = delete;
    Win32MappedFile& operator=(const Win32MappedFile&) = delete;
    ~Win32MappedFile() override { Close(); }

    bool Open(const std::string& path) override;
    std::string_view Bytes() const override { return {data_, size_}; }
    const std::string& Error() const override { return error_; }

private:
    void Close();

    const char* data_ = nullptr;
    std::size_t size_ = 0;
    std::string error_;
};

}  // namespace kestro
