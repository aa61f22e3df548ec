/*
 * Checks that a version's text pads the minor and revision numbers to two digits each after the
 * major, that the dotted form does not pad, and that the number is the text's value.
 */
#include <gtest/gtest.h>

#include "common/version.h"

namespace kestro {
namespace {

TEST(ProgramVersion, TextHasMinorAndRevisionAsTwoDigitsEach) {
    struct Case { ProgramVersion v; const char* text; const char* dotted; };
    const Case cases[] = {
        {{2, 7, 2}, "2.0702", "2.7.2"},
        {{3, 1, 0}, "3.0100", "3.1.0"},
        {{10, 12, 34}, "10.1234", "10.12.34"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgramVersionText(c.v), c.text);
        EXPECT_EQ(ProgramVersionDotted(c.v), c.dotted);
    }
    EXPECT_DOUBLE_EQ(ProgramVersionNumber({2, 7, 2}), 2.0702);
}

}  // namespace
}  // namespace kestro
