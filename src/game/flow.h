// flow.h — the operations the whole game flow plays animation and ends the program with. The
// screens (title, fight, results) stand on these; the program's start and end (program.h) stand
// on the screens.
#pragma once

#include <cstdint>

// One frame outside the rules: step the sequences, show the view, play the frame's sound
// effect. Outside fights at most one frame is shown per timer tick; a frame slowed past the next
// tick by its sound effect is followed at once.
void playFrame();
// Plays a sequence from its first frame to its end. A number the scene does not have, or a
// sequence without frames, plays nothing.
void playSequence(int16_t number, int16_t dy);
// The picture last composed becomes the scene's background.
void freezeBackground();
void stopMusicOnce();
// Starts the tune and notes that it plays.
void startTune();
// Reads and drops every key waiting.
void drainKeys();
// Loads a scene file into the scene area; a bad file ends the program with "read error".
void loadGameScene(const char* file);
// Image n of the loaded scene onto the screen at (x, y); nothing when the scene has no image n.
void drawSceneImage(int n, int16_t x, int16_t y);
// A sound effect, unless they are switched off.
void playEffect(uint8_t number);
// What every way out does, whether the program ends in order, on a fatal error or because the
// window was closed: the handlers unhooked, the tune stopped, text mode, the work memory
// released. The tune and the fight's hooks never outlive the program.
void leaveGame();
// The orderly end: the tune stopped, leaveGame, exit status 0.
[[noreturn]] void quitGame();

// The lower-case form of a key code read from the console.
inline uint8_t lowerKey(uint8_t k) {
    return k >= 'A' && k <= 'Z' ? uint8_t(k + 32) : k;
}
