// energy.cpp — the energy bars: 32 cells a side in two rows of 16, the player's on the left.
#include "game/energy.h"

#include "common/random.h"
#include "common/scene_contract.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "gfx/screen_draw.h"

namespace fight = contract::fight;

void drawEnergyPanel() {
    drawSceneImage(fight::OpponentBarImage, fight::OpponentBarX, fight::BarTop);
    drawSceneImage(fight::PlayerBarImage, fight::PlayerBarX, fight::BarTop);
}

int knockOutCell(EnergySide side) {
    bool player = side == EnergySide::Player;
    int16_t& energy = player ? gameState.playerEnergy : gameState.opponentEnergy;
    uint8_t* cells = player ? gameState.playerCells : gameState.opponentCells;
    int16_t left = player ? fight::PlayerBarX : fight::OpponentBarX;
    if (energy <= 0)
        return -1;
    --energy;
    // Scan from a random cell; each present cell is passed over one time in four. The count
    // guarded above keeps at least one cell present, so the scan ends.
    int i = nextRandom() % EnergyCells;
    for (;;) {
        if (cells[i] == 1 && (nextRandom() & 3) != 0)
            break;
        i = (i + 1) % EnergyCells;
    }
    cells[i] = 0;
    if (gameState.scene.imageCount > fight::CellGapImage) {
        Image gap = sceneImage(gameState.scene, fight::CellGapImage);
        int16_t x = int16_t((i % fight::EnergyRowCells) * gap.width() + left);
        int16_t y = int16_t((i / fight::EnergyRowCells) * (gap.height() + fight::EnergyRowGap) +
                            fight::BarTop);
        drawImage(gap, x, y);
    }
    return i;
}
