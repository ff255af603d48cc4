// Tests of the build's text encoding: a build that leaves narrow literals in UTF-8 fails here.
#include <gtest/gtest.h>

#include <string>

// Narrow literals are compiled to code page 932 in every build, so Japanese texts in the sources
// are the bytes the tool shows and writes.
TEST(TextEncoding, NarrowLiteralsAreCodePage932) {
    EXPECT_EQ(std::string("幼駒"), std::string("\x97\x63\x8B\xEE"));
    EXPECT_EQ(std::string("－"), std::string("\x81\x7C"));
    EXPECT_EQ(std::string("\\"), std::string("\x5C"));
}
