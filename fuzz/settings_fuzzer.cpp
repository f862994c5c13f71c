// settings_fuzzer — any bytes as shiftfight.ini: the parser takes them or names a problem, never
// crashes, and leaves the defaults when it refuses. Whatever it reads, the writer's text of it
// reads back as the very same settings (parse(format(parse(x))) == parse(x)); and any settings
// record (its fields made from the first bytes) comes back from its own text unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/port/settings_model.h"
#include "platform/port/settings_text.h"

namespace {

char text[port::MaxSettingsBytes];

// The settings read back from their own text; aborts when they differ.
void roundTrip(const port::Settings& s) {
    size_t length = port::formatSettings(s, text, sizeof text);
    if (length == 0)
        std::abort(); // the writer's text always fits the file's limit
    port::Settings again;
    char problem[160];
    if (!port::parseSettings(text, length, again, problem, sizeof problem))
        std::abort(); // the writer wrote what the parser refuses
    if (!port::sameSettings(again, s))
        std::abort();
}

// Any record the game can hold, each field from one byte.
port::Settings recordFrom(const uint8_t* bytes) {
    port::Settings s = port::defaultSettings(); // the keys as the game came
    s.picture = port::PictureMode(bytes[0] % uint8_t(port::PictureMode::Count));
    s.fullscreen = bytes[1] & 1;
    s.pauseOnFocusLoss = bytes[2] & 1;
    s.vgaLook = (bytes[2] & 2) != 0;
    for (int i = 0; i < port::PadInputCount; ++i) {
        s.fightPad[i] = port::PadKey(bytes[3 + i] % uint8_t(port::PadKey::Count));
        s.menuPad[i] =
            port::PadKey(bytes[3 + port::PadInputCount + i] % uint8_t(port::PadKey::Count));
    }
    const uint8_t* more = bytes + 3 + 2 * port::PadInputCount;
    s.guardToggle = more[0] & 1;
    s.volume = uint8_t(more[1] % (port::MaxVolume + 1));
    s.mute = more[2] & 1;
    s.training = more[3] & 1;
    s.trainingLevel = port::TrainingLevel(more[4] % uint8_t(port::TrainingLevel::Count));
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    port::Settings read;
    char problem[160] = "";
    bool ok = port::parseSettings(reinterpret_cast<const char*>(data), size, read, problem,
                                  sizeof problem);
    if (!ok && (problem[0] == 0 || !port::sameSettings(read, port::defaultSettings())))
        std::abort(); // a refusal names its problem and leaves the defaults
    roundTrip(read);
    constexpr size_t RecordBytes = 3 + 2 * port::PadInputCount + 5;
    if (size >= RecordBytes)
        roundTrip(recordFrom(data));
    return 0;
}
