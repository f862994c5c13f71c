// title.cpp — the title's opening, the scroll, the menu and the introduction.
#include "game/title.h"

#include "common/scene_contract.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "gfx/screen_draw.h"
#include "platform/platform.h"

namespace {

namespace start1 = contract::start1;
namespace start2 = contract::start2;

constexpr uint8_t KeyEnter = 13;
constexpr uint8_t KeyEscape = 27;
constexpr uint8_t ScanAltS = 31;
constexpr uint8_t ScanUp = 72;
constexpr uint8_t ScanDown = 80;

void opening() {
    // Twenty strips down the screen, each with a chirp that lasts until the next tick.
    for (int16_t j = 0; j < start1::SlideCount; ++j) {
        drawSceneImage(start1::SlideImage, 0, int16_t(start1::SlideStep * j));
        playEffect(7);
    }
    playSequence(start1::OpeningSequence, 0);
    drawSceneImage(start1::TopPanelImage, 0, 0);
    drawSceneImage(start1::BottomPanelImage, 0, start1::BottomPanelY);
    freezeBackground();
    startTune();
}

// The scroll rises through the view, one row a pass; any key but Alt+S cuts it short.
void scroll() {
    for (int16_t dy = start1::ScrollFirstDy; dy > start1::ScrollEndDy; --dy) {
        if (platform::keyWaiting()) {
            uint8_t k = platform::readKey();
            if (k != 0)
                break;
            if (platform::readKey() != ScanAltS)
                break;
            stopMusicOnce();
        }
        playSequence(start1::ScrollSequence, dy);
    }
    drainKeys();
    playSequence(start1::MenuBoardSequence, 0);
    freezeBackground();
}

void introduction() {
    loadGameScene(start2::File);
    freezeBackground(); // the last menu picture, still in the work buffer
    playSequence(start2::IntroSequences[gameState.menuChoice], 0);
    playSequence(start2::FightCallSequence, 0);
    loadGameScene(contract::fight::Files[gameState.menuChoice]);
    stopMusicOnce(); // the fight is silent but for its sound effects
}

} // namespace

void runMenu() {
    gameState.menuChoice = 0;
    playSequence(start1::MenuSequences[0], 0);
    for (;;) {
        uint8_t c = platform::readKey();
        if (c == KeyEnter) {
            if (gameState.menuChoice != start1::InformationEntry)
                return;
            playSequence(start1::InformationSequence, 0);
            platform::readKey();
            playSequence(start1::MenuSequences[start1::InformationEntry], 0);
        } else if (c == KeyEscape) {
            quitGame();
        } else if (c == 0) {
            uint8_t k = platform::readKey();
            if (k == ScanAltS) {
                stopMusicOnce();
            } else if (k == ScanUp) {
                gameState.menuChoice =
                    int16_t((gameState.menuChoice + start1::MenuEntries - 1) % start1::MenuEntries);
            } else if (k == ScanDown) {
                gameState.menuChoice = int16_t((gameState.menuChoice + 1) % start1::MenuEntries);
            }
            playSequence(start1::MenuSequences[gameState.menuChoice], 0);
        }
    }
}

void runTitle() {
    opening();
    scroll();
    runMenu();
    introduction();
}
