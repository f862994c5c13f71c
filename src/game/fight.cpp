// fight.cpp — the fight's set-up, its frame loop and the defeat.
#include "game/fight.h"

#include <cstring>

#include "common/random.h"
#include "common/scene_contract.h"
#include "game/energy.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "game/move_rules.h"
#include "game/results.h"
#include "game/trace.h"
#include "gfx/screen_draw.h"
#include "gfx/video.h"
#include "platform/platform.h"

namespace {

namespace fight = contract::fight;

// The clock stops at 99:59 rather than wrap round after 100 minutes.
constexpr int32_t ClockLimit = 99 * 60 + 59;

void setUpFight(int32_t& fightStartTicks) {
    uint16_t* f = gameState.keys.flags;
    // Esc must be cleared before the loop in runFight tests it: a flag left over from the last
    // fight would end the new one before its first frame.
    f[KeySpace] = f[KeyEsc] = f[KeyAlt] = f[KeyLeftShift] = f[KeyRightShift] = 0;
    installInputHandlers(&gameState.keys);
    gameState.inFight = true;
    std::memset(platform::screen(), 0, platform::ScreenBytes);
    drawSceneImage(fight::ClockFrameImage, fight::ClockFrameX, fight::ClockFrameY);
    gameState.elapsedSeconds = 0;
    // The 0 has to be drawn here, since fightFrame redraws the clock only when the second changes.
    drawClock(sceneImageOrNone(gameState.scene, fight::ClockDigitImage), 0);
    stopAllSequences(gameState.player, gameState.scene);
    startSequence(gameState.player, gameState.scene, fight::OpeningSequence, 0, 0, 0);
    fightStartTicks = int32_t(platform::tickCount());
    // The cell maps and the energy counts must agree: knockOutCell takes a positive count as proof
    // that a cell is still present, and its scan ends only on such a cell.
    std::memset(gameState.playerCells, 1, sizeof gameState.playerCells);
    std::memset(gameState.opponentCells, 1, sizeof gameState.opponentCells);
    gameState.opponentEnergy = EnergyCells;
    gameState.playerEnergy = EnergyCells;
    drawEnergyPanel();
}

void fightFrame(int32_t fightStartTicks) {
    uint16_t* f = gameState.keys.flags;
    if (f[KeyAlt] != 0)
        gameState.soundEffectsOff = gameState.soundEffectsOff ? 0 : 1;
    f[KeyAlt] = 0;

    // The random state, sequence and frame are noted before the outcome is applied, because
    // matching may draw random numbers and applyOutcome may stop this sequence and start another.
    FrameTrace t{};
    t.rngBefore = randomState();
    RuleInput input;
    buildRuleInput(input);
    int16_t current = gameState.player.activeList[0].sequence;
    t.currentFrame = current >= 0 && current < gameState.scene.sequenceCount
                         ? gameState.scene.currentFrame[current]
                         : -1;
    t.row = int16_t(matchMoveRules(input));
    KnockList knocks{};
    applyOutcome(input, &knocks);
    ++gameState.fightFrames;
    if (tracingFrames()) {
        t.frame = gameState.fightFrames - 1;
        t.keys = input.keys;
        t.running = input.running;
        t.finished = input.finished;
        t.nextSequence = input.nextSequence;
        t.action = input.action;
        t.sequence = current >= 0 && current < gameState.scene.sequenceCount ? current : -1;
        t.sequenceFrames = t.sequence >= 0 ? gameState.scene.frameCount[t.sequence] : 0;
        if (t.row >= 0 && t.row < MoveRuleCount) {
            const MoveRule& r = moveRules[t.row];
            t.rule = MoveRuleRecord{r.keys,      r.running, r.finished,     r.firstFrame,
                                    r.lastFrame, r.chance,  r.nextSequence, r.action};
        }
        t.knockCount = knocks.count;
        for (int i = 0; i < knocks.count; ++i) {
            t.knockSide[i] = knocks.side[i];
            t.knockCell[i] = knocks.cell[i];
        }
        traceFrame(t);
    }

    playFrame();
    // applyOutcome has already read this action number as a hit; here the same number picks the
    // screen effect, once the frame is on the screen.
    if (input.action != -1) {
        playScreenEffect(gameState.scene.palette, input.action);
        if (input.action == RedFlash) {
            playScreenEffect(gameState.scene.palette, FadeBack);
        }
    }

    // Paces the fight, as playFrame does no waiting of its own while inFight is set. The count
    // goes back to 0 rather than down by one, so a frame that took several ticks is not followed
    // by a rush to catch up.
    while (frameTicks == 0)
        platform::waitForInterrupt();
    frameTicks = 0;

    // 18.2 rather than the exact rate: the clock shows 1 once 19 ticks have passed.
    int32_t ticks = int32_t(platform::tickCount()) - fightStartTicks;
    int32_t seconds = int32_t(double(ticks) / 18.2);
    // elapsedSeconds keeps the true time, which the results use; only the drawn value stops at the
    // limit.
    if (seconds != gameState.elapsedSeconds) {
        gameState.elapsedSeconds = seconds;
        drawClock(sceneImageOrNone(gameState.scene, fight::ClockDigitImage),
                  seconds < ClockLimit ? seconds : ClockLimit);
    }
}

} // namespace

bool runFight() {
    int32_t fightStartTicks = 0;
    setUpFight(fightStartTicks);
    while (gameState.keys.flags[KeyEsc] == 0 && gameState.opponentEnergy != 0 &&
           gameState.playerEnergy != 0)
        fightFrame(fightStartTicks);
    removeInputHandlers();
    gameState.inFight = false;
    drainKeys();
    // Esc outweighs the energy: if it is set in the frame that empties the opponent's bar, the
    // fight still counts as lost.
    return !(gameState.playerEnergy == 0 || gameState.keys.flags[KeyEsc] != 0);
}

void startFight() {
    for (;;) {
        if (runFight()) {
            if (!showResults())
                quitGame();
            continue; // the opponent's scene is loaded again: a fresh fight
        }
        // The opponent's scene is still loaded after a defeat, so a y goes straight round to
        // runFight.
        playSequence(fight::DefeatSequence, 0);
        if (lowerKey(platform::readKey()) != 'y')
            quitGame();
    }
}
