// trace.h — an optional record of what the game did, one JSON object a line: every fight frame
// once its rules have been applied (game/trace.h), and every flow event (scenes, sequences, the
// tune, sound and screen effects, the saved table, the exit). The headless runner turns it on
// with --trace to let tests and curious players check a run, the window for --trace and the page
// for index.html?trace; the training display (F9, every backend) listens to the frames' records.
//
// An event is traced where it is decided: a sequence where it starts, an effect where it plays.
#pragma once

#include <cstdint>

// One fight frame once its rules have been applied, as a record: the trace writes it as a line,
// and a listener (the window's training display, the sparring bot, the tests' fight bot) takes it
// as it is, without reading the line back.
// A move rule as a frame's record names it: the keys, the running and the finished sequence and
// the frames it asks for, its chance in percent, the sequence it starts and its action.
struct MoveRuleRecord {
    int8_t keys, running, finished, firstFrame, lastFrame, chance;
    int8_t nextSequence, action;
};

struct FightFrameRecord {
    uint32_t frame;     // counted from 0 in each fight
    uint32_t rngBefore; // the random generator's state when the frame began
    int8_t keys, running, finished;
    int16_t currentFrame; // the playing sequence's frame when the rules looked, -1 none
    int16_t row;          // the move rule the frame matched, -1 none
    int8_t nextSequence, action;
    int knockCount;
    int8_t knockSide[4]; // 0 player, 1 opponent
    int8_t knockCell[4];
    int16_t playerEnergy, opponentEnergy; // after the frame
    // For a display of the fight (the training display): the sequence playing when the rules
    // looked (-1 none) and its length in frames, and the matched rule's conditions and outcome
    // (when row >= 0; -1 in a condition means any).
    int16_t sequence, sequenceFrames;
    MoveRuleRecord rule;
};

struct TraceHooks {
    void (*writeLine)(const char* line); // null: no trace
    uint64_t (*clockMicros)();           // the clock to stamp lines with, read without waiting
    // Told of every save of the high-score table, traced or not, so that a backend can tell the
    // player when a record could not be kept (reason: empty when ok, else a few words).
    void (*scoreSaved)(bool ok, const char* reason); // null: nobody listens
    // Every fight frame as a record, traced or not. null: nobody listens.
    void (*fightFrame)(const FightFrameRecord& record);
};

extern TraceHooks traceHooks;

inline bool tracing() {
    return traceHooks.writeLine != nullptr;
}
// Someone wants the fight's frames: the trace or a listener of its records.
inline bool tracingFrames() {
    return traceHooks.writeLine != nullptr || traceHooks.fightFrame != nullptr;
}

// The time to stamp a line with, in whole milliseconds.
unsigned long long traceMillis();

void traceScene(const char* file);
void traceSequence(int16_t number);
void traceMusic(bool on);
void traceEffect(int16_t number);
void traceScreenEffect(int16_t number);
void traceScoreSaved(bool ok, const char* reason);
void traceExit(int status);
