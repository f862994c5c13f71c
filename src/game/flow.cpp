// flow.cpp — the flow operations and the program's ways out.
#include "game/flow.h"

#include "common/scene_contract.h"
#include "game/game_state.h"
#include "game/trace.h"
#include "gfx/screen_draw.h"
#include "gfx/video.h"
#include "platform/platform.h"
#include "sound/music.h"
#include "sound/sound_effects.h"

void playFrame() {
    if (!gameState.inFight) {
        // The next frame is due at the first tick after the last one; if a sound effect has
        // already carried us past it, it shows at once.
        if (gameState.framePaced) {
            while (platform::tickCount() == gameState.lastFrameTick)
                platform::waitForInterrupt();
        }
        gameState.lastFrameTick = platform::tickCount();
        gameState.framePaced = true;
    }
    stepSequences(gameState.player, gameState.scene);
    copyBlock(gameState.player.workBuffer, platform::screen() + contract::ViewOffset,
              contract::WorkBytes);
    if (gameState.player.soundRequest != 0)
        playEffect(uint8_t(gameState.player.soundRequest));
}

void playSequence(int16_t number, int16_t dy) {
    Scene& scene = gameState.scene;
    stopAllSequences(gameState.player, scene);
    if (number < 0 || number >= scene.sequenceCount)
        return;
    startSequence(gameState.player, scene, number, 0, dy, 0);
    // A sequence without frames never ends by itself: stop it rather than wait forever.
    if (scene.frameCount[number] <= 0) {
        stopAllSequences(gameState.player, scene);
        return;
    }
    while (scene.currentFrame[number] != -1)
        playFrame();
}

void freezeBackground() {
    copyBlock(gameState.player.workBuffer, gameState.scene.background, contract::WorkBytes);
}

void stopMusicOnce() {
    if (gameState.musicStopped != 0)
        return;
    stopMusic();
    gameState.musicStopped = 1;
    traceMusic(false);
}

void startTune() {
    startMusic(tuneFrequencies, tuneDurations);
    gameState.musicStopped = 0;
    traceMusic(true);
}

void drainKeys() {
    while (platform::keyWaiting())
        platform::readKey();
}

void loadGameScene(const char* file) {
    traceScene(file);
    loadScene(gameState.scene, gameState.sceneArea, file);
}

void drawSceneImage(int n, int16_t x, int16_t y) {
    drawImage(sceneImageOrNone(gameState.scene, n), x, y);
}

void playEffect(uint8_t number) {
    playSoundEffect(gameState.soundEffectsOff, number);
}

void leaveGame() {
    removeInputHandlers();
    if (!musicHooked())
        gameState.musicStopped = 1; // never started, or already stopped: nothing to unhook
    stopMusicOnce();
    if (platform::videoMode() != 3)
        setVideoMode(gameState.scene.palette, 3);
    if (gameState.workMemory) {
        platform::releaseMemory(gameState.workMemory);
        gameState.workMemory = nullptr;
        gameState.sceneArea = nullptr;
        gameState.player.workBuffer = nullptr;
    }
}

void quitGame() {
    stopMusicOnce();
    leaveGame();
    platform::exitProgram(0);
}
