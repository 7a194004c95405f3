/*
 * Checks that shown() turns a raw string into one printable line: control, invisible and non-UTF-8
 * bytes become backslash escapes, while valid letters pass through. shown_quoted() is checked to
 * put the same form between single quotes.
 */
#include "host/shown_text.h"

#include <gtest/gtest.h>

namespace vmf {
namespace {

TEST(ShownText, ValuesStayOnOneLineAndShort) {
    struct Case {
        std::string value, shown;
    };
    // The 8 beside "nul\0here" keeps the text after the zero byte, which a bare literal would
    // lose. Sixty x's come back whole; 61 give 60 and the dots.
    const Case cases[] = {
        {"plain/path.txt", "plain/path.txt"},
        {"two\nlines", "two\\nlines"},
        {"cr\rtab\t", "cr\\rtab\\t"},
        {std::string("nul\0here", 8), "nul\\0here"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"del\x7f", "del\\x7f"},
        {"caf\xc3\xa9 \xe2\x99\xaa", "caf\xc3\xa9 \xe2\x99\xaa"},  // letters and notes as they are
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},                     // a C1 control character
        {"\xef\xbb\xbfwait", "\\ufeffwait"},  // an invisible mark
        {"a\xe2\x80\xa8"
         "b",
         "a\\u2028b"},                     // a line separator
        {"bad\xff\xc3", "bad\\xff\\xc3"},  // not UTF-8
        {std::string(60, 'x'), std::string(60, 'x')},
        {std::string(61, 'x'), std::string(60, 'x') + "..."},
        {std::string(131072, 'y'), std::string(60, 'y') + "..."},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(c.value), c.shown) << c.shown;
    EXPECT_EQ(shown_quoted("a\nb"), "'a\\nb'");
}

}  // namespace
}  // namespace vmf
