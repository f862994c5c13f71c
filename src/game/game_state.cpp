// game_state.cpp — the global game record.
#include "game/game_state.h"

#include <cstring>

GameState gameState;

void resetGameState() {
    std::memset(&gameState, 0, sizeof gameState);
}
