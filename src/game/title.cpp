// title.cpp — the title's opening, the scroll, the menu and the introduction.
#include "game/title.h"

#include "game/flow.h"
#include "game/game_state.h"
#include "gfx/screen_draw.h"
#include "platform/platform.h"

const int16_t menuSequences[4] = {5, 2, 1, 6};
const int16_t introSequences[3] = {0, 2, 3};

namespace {

constexpr uint8_t KeyEnter = 13;
constexpr uint8_t KeyEscape = 27;
constexpr uint8_t ScanAltS = 31;
constexpr uint8_t ScanUp = 72;
constexpr uint8_t ScanDown = 80;
constexpr int16_t InformationEntry = 3;

void opening() {
    // Twenty strips down the screen, each with a chirp that lasts until the next tick.
    for (int16_t j = 0; j < 20; ++j) {
        drawSceneImage(0, 0, int16_t(10 * j));
        playEffect(7);
    }
    playSequence(0, 0);
    drawSceneImage(11, 0, 0);
    drawSceneImage(12, 0, 166);
    freezeBackground();
    startTune();
}

// The scroll rises through the view, one row a pass; any key but Alt+S cuts it short.
void scroll() {
    for (int16_t dy = 133; dy > -100; --dy) {
        if (platform::keyWaiting()) {
            uint8_t k = platform::readKey();
            if (k != 0)
                break;
            if (platform::readKey() != ScanAltS)
                break;
            stopMusicOnce();
        }
        playSequence(4, dy);
    }
    drainKeys();
    playSequence(3, 0);
    freezeBackground();
}

void introduction() {
    loadGameScene("start2.slf");
    freezeBackground(); // the last menu picture, still in the work buffer
    playSequence(introSequences[gameState.menuChoice], 0);
    playSequence(1, 0);
    loadGameScene(opponentFiles[gameState.menuChoice]);
    stopMusicOnce(); // the fight is silent but for its sound effects
}

} // namespace

void runMenu() {
    gameState.menuChoice = 0;
    playSequence(menuSequences[0], 0);
    for (;;) {
        uint8_t c = platform::readKey();
        if (c == KeyEnter) {
            if (gameState.menuChoice != InformationEntry)
                return;
            playSequence(7, 0);
            platform::readKey();
            playSequence(menuSequences[InformationEntry], 0);
        } else if (c == KeyEscape) {
            quitGame();
        } else if (c == 0) {
            uint8_t k = platform::readKey();
            if (k == ScanAltS) {
                stopMusicOnce();
            } else if (k == ScanUp) {
                gameState.menuChoice = int16_t((gameState.menuChoice + 3) % 4);
            } else if (k == ScanDown) {
                gameState.menuChoice = int16_t((gameState.menuChoice + 1) % 4);
            }
            playSequence(menuSequences[gameState.menuChoice], 0);
        }
    }
}

void runTitle() {
    opening();
    scroll();
    runMenu();
    introduction();
}
