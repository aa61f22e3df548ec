// The entry of the Windows tests. Standard output is switched to binary mode: CTest reads the list of
// tests on Linux, where a line ends in "\n" alone and a "\r" would become part of each name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
