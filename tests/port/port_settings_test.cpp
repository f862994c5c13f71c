// port_settings_test.cpp — the settings' text and the desktops' store, shiftfight.ini: what is
// read is written back the same; a save keeps what another game changed meanwhile, and waits
// for another game's save.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/port/settings_file.h"
#include "port/port_fixture.h"
#include "sdl/child_run.h"
#include "support/settings_files.h"

namespace {

using settingsfiles::parse;
using settingsfiles::readText;
using settingsfiles::writeText;

TEST(PortSettings, MalformedTextIsRefusedWithItsLine) {
    struct Case {
        const char* what;
        std::string text;
        const char* problem;
    };
    const Case cases[] = {
        {"a setting outside a section", "picture = sharp\n", "line 1: a setting before any"},
        {"an unknown section", "[window]\n[sound]\n", "line 2: not a section"},
        {"an unclosed section", "[window\n", "line 1: a section name without"},
        {"no equals sign", "[window]\n# fine\nfullscreen yes\n", "line 3: neither"},
        {"an unknown picture", "[window]\npicture = blurry\n", "line 2: picture is"},
        {"an unknown window setting", "[window]\nvsync = yes\n", "line 2: not a setting of"},
        {"a yes/no that is neither", "[window]\nfullscreen = maybe\n", "line 2: fullscreen is"},
        {"a look that is neither", "[window]\nvga_look = soft\n", "line 2: vga_look is"},
        {"an unknown button", "[pad.fight]\nz = space\n", "line 2: not a pad button"},
        {"an unknown key", "[pad.menu]\na = f1\n", "line 2: not a key"},
        {"a NUL byte", std::string("[window]\npic\0ture = sharp\n", 25), "line 2: a NUL byte"},
        {"a line too long", "[window]\n# " + std::string(300, 'x') + "\n", "line 2: longer than"},
        {"a file too long", std::string(20000, '#'), "longer than 16384 bytes"},
    };
    for (const Case& c : cases) {
        port::Settings got;
        std::string problem;
        EXPECT_FALSE(parse(c.text, got, problem)) << c.what;
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.what << ": " << problem;
        port::Settings defaults = port::defaultSettings();
        EXPECT_EQ(std::memcmp(&got, &defaults, sizeof got), 0) << c.what << " leaves the defaults";
    }
}

TEST(PortSettings, ValuesAreReadAndWrittenBack) {
    port::Settings got;
    std::string problem;
    ASSERT_TRUE(parse("# mine\r\n[window]\r\n  picture=square  \r\nfullscreen = yes\n"
                      "pause_on_focus_loss = no\nvga_look = yes\n\n[pad.fight]\nb = esc\n"
                      "[pad.menu]\nx = y\n",
                      got, problem))
        << problem;
    EXPECT_EQ(got.picture, port::PictureMode::Square);
    EXPECT_TRUE(got.vgaLook);
    EXPECT_TRUE(got.fullscreen);
    EXPECT_FALSE(got.pauseOnFocusLoss);
    EXPECT_EQ(got.fightPad[port::PadB], port::PadKey::Esc);
    EXPECT_EQ(got.menuPad[port::PadX], port::PadKey::Y);
    // Left out: the default.
    EXPECT_EQ(got.fightPad[port::PadA], port::PadKey::Space);
    char text[8192];
    size_t length = port::formatSettings(got, text, sizeof text);
    ASSERT_GT(length, 0u);
    port::Settings again;
    ASSERT_TRUE(parse(std::string(text, length), again, problem)) << problem;
    EXPECT_EQ(std::memcmp(&got, &again, sizeof got), 0);
}

// A file written before the look was a setting still loads, with the look off; and a merge keeps
// a change of the look made by either game.
TEST(PortSettings, TheLookIsOffInAnOlderFileAndMergesAsAnySetting) {
    port::Settings got;
    std::string problem;
    ASSERT_TRUE(parse("[window]\npicture = integer\nfullscreen = no\npause_on_focus_loss = yes\n",
                      got, problem))
        << problem;
    EXPECT_FALSE(got.vgaLook);
    EXPECT_EQ(got.picture, port::PictureMode::Integer43);
    port::Settings off = port::defaultSettings(), on = off;
    on.vgaLook = true;
    EXPECT_TRUE(port::mergeSettings(off, on, off).vgaLook) << "this game turned it on";
    EXPECT_TRUE(port::mergeSettings(off, off, on).vgaLook) << "the other game turned it on";
    EXPECT_FALSE(port::mergeSettings(on, off, on).vgaLook) << "this game turned it off";
}

TEST(PortSettings, BindingsAndOptionsGoRoundAndOldFilesStillLoad) {
    port::Settings mine = port::defaultSettings();
    mine.keys[int(port::Action::StrikeLeft)][0] = 0x0D; // J
    mine.keys[int(port::Action::Guard)][1] = 0x0E;      // K
    mine.keys[int(port::Action::Pause)][0] = 0;
    mine.keys[int(port::Action::Screenshot)][1] = 0x48; // Pause, which only the port reads
    mine.guardToggle = true;
    mine.volume = 35;
    mine.mute = true;
    mine.training = true;
    mine.trainingLevel = port::TrainingLevel::Keys;
    mine.vgaLook = true;
    mine.fightPad[port::PadX] = port::PadKey::Options;
    char text[port::MaxSettingsBytes];
    size_t length = port::formatSettings(mine, text, sizeof text);
    ASSERT_GT(length, 0u);
    std::string written(text, length);
    EXPECT_NE(written.find("strike_left = KeyJ\n"), std::string::npos) << written;
    EXPECT_NE(written.find("guard = Space KeyK\n"), std::string::npos);
    EXPECT_NE(written.find("pause = none\n"), std::string::npos);
    port::Settings again;
    std::string problem;
    ASSERT_TRUE(parse(written, again, problem)) << problem;
    EXPECT_TRUE(port::sameSettings(again, mine));
    // A file from before the bindings: the keys, the volume and the rest as the game came.
    ASSERT_TRUE(parse("[window]\npicture = integer\n[pad.fight]\nb = esc\n", again, problem));
    port::Settings old = port::defaultSettings();
    old.picture = port::PictureMode::Integer43;
    old.fightPad[port::PadB] = port::PadKey::Esc;
    EXPECT_TRUE(port::sameSettings(again, old));
    struct Bad {
        std::string text;
        const char* problem;
    };
    const Bad bad[] = {
        {"[keys]\nguard = KeyNope\n", "line 2: not a key's place"},
        {"[keys]\nguard = KeyJ KeyK KeyL\n", "line 2: at most two keys"},
        {"[keys]\nkick = KeyJ\n", "line 2: not an action"},
        {"[keys]\nguard = KeyJ\nstrike_left = KeyJ\n", "[keys]: KeyJ is bound to two"},
        {"[options]\nvolume = 101\n", "line 2: volume is 0 to 100"},
        {"[options]\nvolume = 5x\n", "line 2: volume is 0 to 100"},
        {"[options]\ntraining_level = all\n", "line 2: training_level is"},
        {"[options]\nloud = yes\n", "line 2: not a setting of [options]"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(parse(b.text, again, problem)) << b.text;
        EXPECT_EQ(problem.rfind(b.problem, 0), 0u) << b.text << ": " << problem;
        EXPECT_TRUE(port::sameSettings(again, port::defaultSettings())) << "the defaults";
    }
}

// Another game (here: a hand edit) changes the file between this game's load and its save: the
// save keeps the other change and writes only what this game changed, and a key this game took
// from the file is not put back to what it was at the load.
TEST(PortSettings, ASaveKeepsWhatAnotherGameChanged) {
    std::string folder = porttest::freshFolder("settings-merge");
    std::string ini = folder + "/shiftfight.ini";
    char text[8192];
    auto writeWith = [&](void (*change)(port::Settings&)) {
        port::Settings s = port::defaultSettings();
        change(s);
        writeText(ini, std::string(text, port::formatSettings(s, text, sizeof text)));
    };
    writeWith([](port::Settings&) {});
    port::useSettingsFile(ini.c_str());
    port::loadSettingsFile();
    // The other game turns fullscreen on; this one changes the picture.
    writeWith([](port::Settings& s) { s.fullscreen = true; });
    port::fileSettings().picture = port::PictureMode::Square;
    port::saveSettingsFile();
    port::Settings now;
    std::string problem;
    ASSERT_TRUE(parse(readText(ini), now, problem)) << problem;
    EXPECT_EQ(now.picture, port::PictureMode::Square) << "this game's change";
    EXPECT_TRUE(now.fullscreen) << "the other game's change";
    // The other game turns fullscreen off again and keeps the square picture; this one maps a
    // pad button.
    writeWith([](port::Settings& s) { s.picture = port::PictureMode::Square; });
    port::fileSettings().menuPad[port::PadX] = port::PadKey::Alt;
    port::saveSettingsFile();
    ASSERT_TRUE(parse(readText(ini), now, problem)) << problem;
    EXPECT_FALSE(now.fullscreen) << "the other game's later change was undone";
    EXPECT_EQ(now.picture, port::PictureMode::Square);
    EXPECT_EQ(now.menuPad[port::PadX], port::PadKey::Alt);
    std::filesystem::remove_all(folder);
}

// Two games save over and over, each its own key, while a third reads the file: every read finds
// a file the game takes, and at the end each game's last change is in the file.
TEST(PortSettings, TwoGamesSavingAtOnceLoseNothing) {
    std::string folder = porttest::freshFolder("settings-race");
    std::string ini = folder + "/shiftfight.ini";
    constexpr int Saves = 200;
    const port::PadKey turns[3] = {port::PadKey::Alt, port::PadKey::Y, port::PadKey::N};
    pid_t writers[2];
    std::fflush(nullptr);
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            port::useSettingsFile(ini.c_str());
            port::loadSettingsFile();
            for (int i = 0; i < Saves; ++i) {
                (w == 0 ? port::fileSettings().fightPad
                        : port::fileSettings().menuPad)[port::PadX] = turns[i % 3];
                port::saveSettingsFile();
            }
            ::_exit(0);
        }
    }
    int reads = 0, refused = 0, running = 2;
    std::string firstRefused;
    while (running > 0 && reads < 200000) {
        for (pid_t& pid : writers) {
            int status;
            if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                pid = 0;
                --running;
            }
        }
        if (!std::ifstream(ini).good())
            continue; // not written yet
        std::string text = readText(ini);
        ++reads;
        port::Settings got;
        std::string problem;
        if (!parse(text, got, problem) && refused++ == 0)
            firstRefused = problem;
    }
    for (pid_t pid : writers) {
        if (pid > 0)
            sdltest::waitForChild(pid, 20000, nullptr);
    }
    EXPECT_GT(reads, 0);
    EXPECT_EQ(refused, 0) << "of " << reads << " reads; the first: " << firstRefused;
    port::Settings last;
    std::string problem;
    ASSERT_TRUE(parse(readText(ini), last, problem)) << problem;
    EXPECT_EQ(last.fightPad[port::PadX], turns[(Saves - 1) % 3]) << "the first game's last change";
    EXPECT_EQ(last.menuPad[port::PadX], turns[(Saves - 1) % 3]) << "the second game's last change";
    std::filesystem::remove_all(folder);
}

// A save waits for the lock another game holds while it saves, and goes on when it is let go.
TEST(PortSettings, ASaveWaitsForAnotherGamesSave) {
    std::string folder = porttest::freshFolder("settings-lock");
    std::string ini = folder + "/shiftfight.ini";
    int lock = ::open((ini + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    std::fflush(nullptr);
    pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        ::close(lock); // the parent's lock stays held: it is the parent's open of the file
        port::useSettingsFile(ini.c_str());
        port::loadSettingsFile();
        port::fileSettings().fullscreen = true;
        port::saveSettingsFile();
        ::_exit(0);
    }
    bool written = false;
    for (int i = 0; i < 40 && !written; ++i) {
        ::usleep(5000);
        written = std::ifstream(ini).good();
    }
    EXPECT_FALSE(written) << "saved while another game held the lock";
    ::close(lock);
    sdltest::ChildEnd end = sdltest::waitForChild(saver, 20000, nullptr);
    EXPECT_TRUE(end.ended && end.status == 0);
    port::Settings now;
    std::string problem;
    ASSERT_TRUE(parse(readText(ini), now, problem)) << problem;
    EXPECT_TRUE(now.fullscreen);
    std::filesystem::remove_all(folder);
}

} // namespace
