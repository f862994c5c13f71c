// game_state.h — the game's one global record: the loaded scene, the sequence player, the held
// keys, both fighters' energy and the few flags the flow keeps between its stages.
//
// Everything starts at zero. The Scene is large (its resolved tables have room for the largest
// file the scene area holds), so the record lives in static storage, never in the work memory.
#pragma once

#include <cstdint>

#include "common/scene_contract.h"
#include "input/input_handlers.h"
#include "scene/scene.h"
#include "scene/sequence_player.h"

constexpr uint32_t WorkMemoryBytes = 327680; // one block, reserved at start-up
constexpr uint32_t SceneAreaOffset = 43200;  // the scene area's place in the block
using contract::fight::EnergyCells;          // a side

struct GameState {
    Scene scene;
    SequencePlayer player; // activeList, activeCount, soundRequest, workBuffer
    KeyState keys;

    int16_t playerEnergy;             // cells left; the fight is lost at 0
    int16_t opponentEnergy;           // cells left; the fight is won at 0
    uint8_t playerCells[EnergyCells]; // 1 present, 0 knocked out
    uint8_t opponentCells[EnergyCells];

    int16_t soundEffectsOff; // non-zero silences the sound effects; Alt toggles it in a fight
    int16_t musicStopped;    // 1 once the tune has been stopped, so it is stopped only once
    int16_t menuChoice;      // the menu cursor 0 to 3, then the chosen opponent 0 to 2
    int32_t elapsedSeconds;  // whole seconds of the fight, as the clock shows them

    uint8_t* workMemory;    // the reserved block, or nullptr
    uint8_t* sceneArea;     // workMemory + SceneAreaOffset
    bool inFight;           // the fight paces its own frames by the tick
    uint32_t fightFrames;   // fight frames run since the start, for the trace
    bool framePaced;        // a frame has been shown outside a fight: the next waits its tick
    uint32_t lastFrameTick; // the tick on which it was shown
};

extern GameState gameState;

// Everything back to zero, as at program start (tests run many games in one process).
void resetGameState();
