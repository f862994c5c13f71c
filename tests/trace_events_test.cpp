// The flow events of the trace come from where the game decides them: a sequence is traced when
// the player starts it, an effect when it plays, and a refused start or an effect that does
// nothing leaves no line.
#include <string>
#include <vector>

#include "common/trace.h"
#include "gfx/video.h"
#include "scene/sequence_player.h"
#include "sound/sound_effects.h"
#include "support/machine_reset.h"
#include "support/test_scene.h"

namespace {

std::vector<std::string>* lines = nullptr;

void keepLine(const char* line) {
    lines->push_back(line);
}

uint64_t noClock() {
    return 0;
}

class TraceEvents : public FreshMachine {
  protected:
    std::vector<std::string> traced;
    void SetUp() override {
        FreshMachine::SetUp();
        lines = &traced;
        traceHooks = TraceHooks{};
        traceHooks.writeLine = keepLine;
        traceHooks.clockMicros = noClock;
    }
    void TearDown() override {
        traceHooks = TraceHooks{};
        lines = nullptr;
        FreshMachine::TearDown();
    }
};

TEST_F(TraceEvents, OnlyTheSequencesThatStartAreTraced) {
    SceneWriter w = oneImageScene(4, 4, 1);
    for (int i = 0; i < 5; ++i)
        addSequence(w, 0, 1); // sequences 1..5 besides the scene's own 0
    auto loaded = loadBytes(buildScene(w));
    Scene& scene = *loaded->scene;
    SequencePlayer player{};
    startSequence(player, scene, -1, 0, 0, 0);                  // outside the table
    startSequence(player, scene, scene.sequenceCount, 0, 0, 0); // outside the table
    startSequence(player, scene, 1, 0, 0, 0);
    startSequence(player, scene, 1, 0, 0, 0); // running
    for (int16_t n = 2; n <= 5; ++n)
        startSequence(player, scene, n, 0, 0, 0); // the fifth has no slot
    const std::vector<std::string> want = {
        "{\"event\": \"sequence\", \"number\": 1, \"ms\": 0}",
        "{\"event\": \"sequence\", \"number\": 2, \"ms\": 0}",
        "{\"event\": \"sequence\", \"number\": 3, \"ms\": 0}",
        "{\"event\": \"sequence\", \"number\": 4, \"ms\": 0}",
    };
    EXPECT_EQ(traced, want);
}

TEST_F(TraceEvents, OnlyTheEffectsThatPlayAreTraced) {
    playSoundEffect(1, 3);  // sound effects switched off
    playSoundEffect(0, 0);  // no such effect
    playSoundEffect(0, 14); // no such effect
    playSoundEffect(0, 6);
    uint8_t palette[768] = {};
    playScreenEffect(palette, 0);
    playScreenEffect(palette, 5);
    playScreenEffect(palette, -1);
    playScreenEffect(palette, Shake);
    const std::vector<std::string> want = {
        "{\"event\": \"effect\", \"number\": 6, \"ms\": 0}",
        "{\"event\": \"screenEffect\", \"number\": 2, \"ms\": 0}",
    };
    EXPECT_EQ(traced, want);
}

} // namespace
