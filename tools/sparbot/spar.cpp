// spar.cpp — runs one fight in this process the way the game runs it after an introduction,
// with the person watching each frame as the trace reports it and pressing keys in answer.
#include "spar.h"

#include <cstdlib>
#include <cstring>

#include "../slfgen/fight_timing.h"
#include "common/random.h"
#include "common/scene_contract.h"
#include "game/fight.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "game/move_rules.h"
#include "game/trace.h"
#include "gfx/video.h"
#include "input/input_handlers.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_script.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"

namespace spar {

const ReactionBand reactionBands[3] = {{250, 400}, {350, 500}, {450, 600}};

namespace {

struct Watch {
    Person person;
    Pictures pictures{};
    Picture before{-1, -1};
    uint8_t held = 0; // keys sent down so far
    size_t sent = 0;  // answers handed to the keyboard
    int hitsTaken = 0, hitsLanded = 0;
};

Watch* watching = nullptr;

void sendKey(const char* name, bool down, uint64_t micros) {
    std::vector<uint8_t> bytes;
    headless::keyBytes(name, down, bytes);
    for (uint8_t b : bytes)
        headless::addScriptByte(micros, b);
}

// Answers become key bytes at their time; releases go first, so Space is never held together
// with a Shift on the way from one to the other.
void deliver(Watch& w) {
    static const struct {
        uint8_t bit;
        const char* name;
    } keys[] = {{HoldSpace, "space"}, {HoldLeft, "lshift"}, {HoldRight, "rshift"}};
    for (; w.sent < w.person.answers.size(); ++w.sent) {
        const KeyChange& c = w.person.answers[w.sent];
        for (const auto& k : keys) {
            if ((w.held & k.bit) && !(c.keys & k.bit))
                sendKey(k.name, false, c.micros);
        }
        for (const auto& k : keys) {
            if (!(w.held & k.bit) && (c.keys & k.bit))
                sendKey(k.name, true, c.micros);
        }
        w.held = c.keys;
    }
}

void onFightFrame(const FightFrameRecord& frame) {
    if (!watching)
        return;
    Watch& w = *watching;
    if (frame.action == HitPlayer)
        ++w.hitsTaken;
    if (frame.action == HitOpponent)
        ++w.hitsLanded;
    // The picture about to be shown: a newly started sequence from its first frame, or the
    // running one at the frame the next step shows.
    Picture now{-1, -1};
    if (frame.nextSequence >= 0) {
        now = {int(frame.nextSequence), 0};
    } else if (frame.running >= 0) {
        now = {int(frame.running), int(frame.currentFrame)};
    }
    w.person.look(see(now, w.before, w.pictures), headless::virtualMicros());
    w.before = now;
    deliver(w);
}

} // namespace

SparResult sparFight(const SparSetup& setup) {
    const char* const* files = contract::fight::Files;
    SparResult result;
    int opponent = setup.opponent >= 0 && setup.opponent < 3 ? setup.opponent : 0;
    std::string path = setup.dataDir + "/" + files[opponent];

    headless::resetBackend();
    pc::reset();
    resetGameState();
    frameTicks = 0;
    Watch w;
    w.person.band = setup.band;
    w.person.dice.state = setup.seed;
    watching = &w;
    traceHooks = TraceHooks{};
    traceHooks.fightFrame = onFightFrame;
    headless::options().untilMicros = uint64_t(setup.limitSeconds) * 1000000u + 1000000u;
    platform::init();
    try {
        gameState.workMemory = platform::reserveMemory(WorkMemoryBytes);
        if (gameState.workMemory) {
            gameState.sceneArea = gameState.workMemory + SceneAreaOffset;
            gameState.player.workBuffer = gameState.workMemory;
            loadGameScene(path.c_str());
            setVideoMode(gameState.scene.palette, 0x13);
            gameState.menuChoice = int16_t(opponent);
            w.pictures = {gameState.scene.frameCount[12],
                          setup.guardDrop >= 0 ? setup.guardDrop
                                               : gen::fightTiming(opponent).guardDrop};
            // Every fight of a session meets the generator wherever the last one left it.
            setRandomState(uint32_t(w.person.dice.next()));
            result.loaded = true;
            result.won = runFight();
        }
    } catch (const platform::ProgramExit& exit) {
        result.timedOut = result.loaded && exit.windowClosed;
    }
    result.seconds = gameState.elapsedSeconds;
    result.hitsTaken = w.hitsTaken;
    result.hitsLanded = w.hitsLanded;
    result.cellsLost = EnergyCells - gameState.playerEnergy;

    removeInputHandlers();
    if (gameState.workMemory)
        platform::releaseMemory(gameState.workMemory);
    gameState.workMemory = nullptr;
    platform::shutdown();
    traceHooks = TraceHooks{};
    watching = nullptr;
    headless::resetBackend();
    pc::reset();
    return result;
}

} // namespace spar
