// web_journal.cpp — the page session's journal: every key byte the machine took in, with the
// virtual time it entered at, in the lines every journal has (session/journal_format.h), so
// `shiftfight-headless --keys JOURNAL` plays the page's session again, bit for bit. The page
// keeps it in memory; the browser test (and a curious player, from the console with
// Module.UTF8ToString(Module._web_journal())) reads it.
#include <emscripten.h>

#include <string>

#include "platform/pc/machine.h"
#include "platform/web/web_backend.h"
#include "session/journal_format.h"

namespace {

// Lives for the page.
std::string* journalText =
    new std::string(session::journalTitle(SHIFTFIGHT_VERSION) + "\n# a page session\n");

void onKeyByte(uint64_t micros, uint8_t byte) {
    *journalText += session::keyByteLine(micros, byte);
}

void onQuit(uint64_t micros, pc::QuitWay) {
    *journalText += session::closeWindowLine(micros);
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
