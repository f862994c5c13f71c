// program.cpp — start-up and the program's end, around the title and the fights.
#include "game/program.h"

#include "common/scene_contract.h"
#include "game/fight.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "game/title.h"
#include "game/trace.h"
#include "gfx/video.h"
#include "platform/platform.h"

namespace {

void startUp() {
    gameState.workMemory = platform::reserveMemory(WorkMemoryBytes);
    if (!gameState.workMemory)
        platform::fatalError("no memory");
    gameState.sceneArea = gameState.workMemory + SceneAreaOffset;
    gameState.player.workBuffer = gameState.workMemory;
    gameState.soundEffectsOff = 0;
    gameState.musicStopped = 0;
    loadGameScene(contract::start1::File);
    setVideoMode(gameState.scene.palette, 0x13);
    runTitle();
    startFight();
}

} // namespace

int runGame() {
    gameState.framePaced = false;
    int status = 0;
    try {
        startUp();
    } catch (const platform::ProgramExit& exit) {
        status = exit.status;
    }
    try {
        leaveGame();
    } catch (const platform::ProgramExit&) {
        // Already on the way out; a second close of the window changes nothing.
    }
    traceExit(status);
    return status;
}
