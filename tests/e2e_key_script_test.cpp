// e2e_key_script_test.cpp — the headless runner's key script: key names to controller bytes,
// times with decimals, comments, the order of events, and lines that are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_script.h"

namespace {

using headless::ScriptByteAt;

struct ScriptCase {
    const char* what;
    const char* text;
    // Expected bytes in order, with times in microseconds while the script counts milliseconds: 10
    // becomes 10000.
    std::vector<ScriptByteAt> bytes;
};

// Order matters as well as content. The sizes are compared first so that the loop never reads past
// the end of b.
bool same(const std::vector<ScriptByteAt>& a, const std::vector<ScriptByteAt>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].micros != b[i].micros || a[i].byte != b[i].byte)
            return false;
    }
    return true;
}

TEST(KeyScript, EventsBecomeBytes) {
    // A release is the press byte plus 0x80, so space gives 0x39 and then 0xB9. A prefixed key
    // sends 0xE0 before its press and again before its release. A combination lets go in reverse
    // order: alt, s, s up, alt up. A time of 2.0625 ms is 2062.5 microseconds and becomes 2062.
    const ScriptCase cases[] = {
        {"space down and up", "10 down space\n20 up space\n", {{10000, 0x39}, {20000, 0xB9}}},
        {"type is down and up at once", "5 type enter", {{5000, 0x1C}, {5000, 0x9C}}},
        {"grey arrows carry a prefix",
         "0 down up\n1 up up",
         {{0, 0xE0}, {0, 0x48}, {1000, 0xE0}, {1000, 0xC8}}},
        {"a combination", "7 type alt+s", {{7000, 0x38}, {7000, 0x1F}, {7000, 0x9F}, {7000, 0xB8}}},
        {"both shifts", "0 down lshift\n0 down rshift", {{0, 0x2A}, {0, 0x36}}},
        {"letters and digits", "0 down y\n0 down 1\n0 down 0", {{0, 0x15}, {0, 0x02}, {0, 0x0B}}},
        {"upper-case names", "0 down ESC", {{0, 0x01}}},
        {"microseconds", "1.5 down alt\n2.0625 up alt", {{1500, 0x38}, {2062, 0xB8}}},
        {"a raw byte", "3 byte ff", {{3000, 0xFF}}},
        {"comments and blank lines", "# start\n\n  4 down esc  # give up\n", {{4000, 0x01}}},
        {"events out of order are sorted, ties keep their order",
         "20 down a\n10 down b\n20 up a",
         {{10000, 0x30}, {20000, 0x1E}, {20000, 0x9E}}},
    };
    for (const ScriptCase& c : cases) {
        std::vector<ScriptByteAt> got;
        std::string error;
        // Stops at a refused script, since its bytes would say nothing; the parser's message goes
        // into the failure.
        ASSERT_TRUE(headless::parseKeyScript(c.text, got, error)) << c.what << ": " << error;
        EXPECT_TRUE(same(got, c.bytes)) << c.what;
    }
}

TEST(KeyScript, BadLinesNameTheirLine) {
    struct Bad {
        const char* text;
        const char* message;
    } cases[] = {
        {"10 down nosuchkey", "line 1: unknown key"},
        {"0 down a\n-5 down a", "line 2"},
        {"x down a", "line 1"},
        {"10 press a", "line 1: unknown event"},
        {"10 down", "line 1"},
        {"10 down a b", "line 1"},
        {"10 byte 1ff", "line 1"},
        {"10 type ctrl+nosuch", "line 1"},
    };
    for (const Bad& c : cases) {
        std::vector<ScriptByteAt> got;
        std::string error;
        EXPECT_FALSE(headless::parseKeyScript(c.text, got, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave " << error;
    }
}

} // namespace
