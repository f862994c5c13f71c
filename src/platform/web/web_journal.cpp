// web_journal.cpp — the page session's journal: every key byte the machine took in, with the
// virtual time it entered at, in the key script format ("MS byte HH", milliseconds with three
// decimals), so `shiftfight-headless --keys JOURNAL` plays the page's session again, bit for bit.
// The page keeps it in memory; the browser test (and a curious player, from the console with
// Module.UTF8ToString(Module._web_journal())) reads it.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/pc/machine.h"
#include "platform/web/web_backend.h"

namespace {

std::string* journalText = new std::string("# a page session\n"); // lives for the page

void line(uint64_t micros, const char* what) {
    char text[64];
    std::snprintf(text, sizeof text, "%llu.%03llu %s\n",
                  static_cast<unsigned long long>(micros / 1000),
                  static_cast<unsigned long long>(micros % 1000), what);
    *journalText += text;
}

void onKeyByte(uint64_t micros, uint8_t byte) {
    char what[16];
    std::snprintf(what, sizeof what, "byte %02x", byte);
    line(micros, what);
}

void onQuit(uint64_t micros, pc::QuitWay) {
    line(micros, "close window");
}

} // namespace

namespace web {

void journalOpen() {
    pc::listenToInput({onKeyByte, onQuit});
}

} // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE const char* web_journal() {
    return journalText->c_str();
}
