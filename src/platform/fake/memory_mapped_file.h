#pragma once
// Mapped files for tests: the bytes of each path are held in memory and changed at will.
#include <map>
#include <string>

#include "platform/mapped_file.h"

namespace kestro {

class MemoryMappedFile : public MappedFile {
public:
    bool Open(const std::string& path) override {
        const auto it = files.find(path);
        if (it == files.end()) {
            mapped_.clear();
            error_ = "cannot open " + path + ": no such file";
            return false;
        }
        mapped_ = it->second;  // a copy, so that a later change to files leaves this mapping alone
        error_.clear();
        return true;
    }
    std::string_view Bytes() const override { return mapped_; }
    const std::string& Error() const override { return error_; }

    std::map<std::string, std::string> files;

private:
    std::string mapped_;
    std::string error_;
};

}  // namespace kestro
