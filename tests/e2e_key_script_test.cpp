// e2e_key_script_test.cpp — the headless runner's key script: key names to controller bytes,
// times with decimals, comments, the order of events, lines that are refused, and a journal's
// last line cut short.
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
        // A byte is exactly two hex digits: a line cut short never sends another byte.
        {"10 byte 2", "line 1: a byte is two hex digits"},
        {"10 byte 2G", "line 1: a byte is two hex digits"},
        {"10 byte 2D0", "line 1: a byte is two hex digits"},
        {"10 byte 0x2", "line 1: a byte is two hex digits"},
        {"10 byte +2D", "line 1: a byte is two hex digits"},
        {"10 byte 02D", "line 1: a byte is two hex digits"},
        // Events come within a day; a time near the clock's end would never be reached.
        {"0 down a\n4611686018427387.903 up a", "line 2"},
        {"86400000.001 close window", "line 1"},
    };
    for (const Bad& c : cases) {
        std::vector<ScriptByteAt> got;
        std::string error;
        EXPECT_FALSE(headless::parseKeyScript(c.text, got, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave " << error;
    }
}

// A journal's lines are written whole; a last line without its line end was cut short and is
// left out with a warning, whatever it would say. A key script written by hand may end without
// one.
TEST(KeyScript, AJournalsLastLineCutShortIsLeftOut) {
    const std::string title = "# shiftfight 0.1 session journal\n";
    struct Cut {
        const char* what;
        std::string text;
        std::vector<ScriptByteAt> bytes;
        bool warned;
    } cases[] = {
        {"a byte cut short", title + "5069.000 byte 39\n5069.753 byte 2", {{5069000, 0x39}}, true},
        {"a byte that still reads as one",
         title + "1 byte 39\n5069.753 byte 2D",
         {{1000, 0x39}},
         true},
        {"a close cut short", title + "1.000 byte 39\n2.000 close win", {{1000, 0x39}}, true},
        {"a time cut short", title + "1.000 byte 39\n20", {{1000, 0x39}}, true},
        {"the end's comment cut short",
         title + "1.000 byte 39\n# ended at 2",
         {{1000, 0x39}},
         false},
        {"a whole journal", title + "1.000 byte 39\n", {{1000, 0x39}}, false},
        {"a key script by hand", "1 byte 39\n2 byte B9", {{1000, 0x39}, {2000, 0xB9}}, false},
    };
    for (const Cut& c : cases) {
        std::vector<ScriptByteAt> got;
        std::vector<std::string> warnings;
        std::string error;
        ASSERT_TRUE(headless::parseKeyScript(c.text, got, error, &warnings))
            << c.what << ": " << error;
        EXPECT_TRUE(same(got, c.bytes)) << c.what;
        EXPECT_EQ(warnings.size(), c.warned ? 1u : 0u) << c.what;
        if (c.warned && !warnings.empty()) {
            EXPECT_NE(warnings[0].find("cut short"), std::string::npos) << warnings[0];
        }
    }
}

} // namespace
