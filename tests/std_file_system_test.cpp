// The tools' file system on Linux: a save goes through a temporary twin with a fixed name, and
// whatever another user planted under that name is never written through.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "fixtures/lookup_server_process.h"
#include "platform/stdfs/std_file_system.h"

namespace kestro {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(StdFileSystemSave, WhatHoldsTheTemporaryNameIsReplacedNeverWrittenThrough) {
    struct Case {
        const char* name;
        // Puts something at the temporary name; `other` is a file outside the save.
        std::function<void(const std::string& temporary, const std::string& other)> plant;
        bool otherExistsAfter;
    };
    const Case cases[] = {
        {"a link to another file leaves that file as it was",
         [](const std::string& temporary, const std::string& other) {
             std::ofstream(other) << "someone else's";
             ASSERT_EQ(::symlink(other.c_str(), temporary.c_str()), 0);
         },
         true},
        {"a link to a missing file creates no file there",
         [](const std::string& temporary, const std::string& other) {
             ASSERT_EQ(::symlink(other.c_str(), temporary.c_str()), 0);
         },
         false},
        {"a twin a killed save left behind is written over",
         [](const std::string& temporary, const std::string&) { std::ofstream(temporary) << "half a sa"; },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string target = folder.File("License.xml"), other = folder.File("elsewhere.txt");
        const std::string temporary = target + kSaveTemporarySuffix;
        std::ofstream(target) << "old";
        ASSERT_NO_FATAL_FAILURE(c.plant(temporary, other));

        ASSERT_TRUE(StdFileSystem().WriteAtomically(target, "new"));
        EXPECT_EQ(Read(target), "new");
        EXPECT_FALSE(fs::is_symlink(target));
        EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
        EXPECT_EQ(fs::exists(other), c.otherExistsAfter);
        if (c.otherExistsAfter) {
            EXPECT_EQ(Read(other), "someone else's");
        }
    }
}

}  // namespace
}  // namespace kestro
