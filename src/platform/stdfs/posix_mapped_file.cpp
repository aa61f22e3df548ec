#include "platform/stdfs/posix_mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kestro {

void PosixMappedFile::Close() {
    if (data_ && size_ > 0) munmap(const_cast<char*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

bool PosixMappedFile::Open(const std::string& path) {
    Close();
    error_.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error_ = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = "cannot open " + path + ": not a readable file";
        ::close(fd);
        return false;
    }
    // mmap refuses a length of 0: an empty file is an empty span without a mapping.
    if (st.st_size > 0) {
        void* p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
        if (p == MAP_FAILED) {
            error_ = "cannot map " + path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        data_ = static_cast<const char*>(p);
        size_ = static_cast<std::size_t>(st.st_size);
    }
    ::close(fd);  // the mapping keeps the file open
    return true;
}

void PosixMappedFile::ExpectScatteredReads() {
    // Without it, each page fault reads ahead some 128 KB around the page: a lookup of a file that has
    // left the page cache then reads megabytes for the few pages it needs.
    if (data_ && size_ > 0) madvise(const_cast<char*>(data_), size_, MADV_RANDOM);
}

}  // namespace kestro
