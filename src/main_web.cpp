// main_web.cpp — shiftfight in the browser: the game on the web backend, with the page's clock,
// keyboard and Web Audio. The six scene files are preloaded into /game; the page carries the
// high-score table the browser kept into fin.slf before the game starts (web/index.html,
// platform/web/web_scores.cpp). When the game ends the page says so; reloading starts it again.
#include <emscripten.h>
#include <unistd.h>

#include "game/game_state.h"
#include "game/program.h"
#include "game/trace.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"

namespace {

// The page can ask for the game's trace (index.html?trace): one JSON line a call to
// Module.webTrace, for the browser test and for anyone curious.
EM_JS(int, web_traceWanted, (), { return Module.webTrace ? 1 : 0; });
EM_JS(void, web_traceLine, (const char* line), { Module.webTrace(UTF8ToString(line)); });
EM_JS(void, web_gameEnded, (int status), {
    if (Module.webPage)
        Module.webPage.ended(status);
});
EM_JS(void, web_scoreSaved, (int ok, const char* reason), {
    if (Module.webPage)
        Module.webPage.scoreSaved(!!ok, UTF8ToString(reason));
});

// Every save of the table: a failed one is told in the page's status line (a won record the
// game could not write is otherwise lost without a word).
void onScoreSaved(bool ok, const char* reason) {
    web_scoreSaved(ok ? 1 : 0, reason);
}

} // namespace

// The sequence the player's fighter is in, for the test's fighter that watches the trace.
extern "C" EMSCRIPTEN_KEEPALIVE int web_playerSequence() {
    return gameState.player.activeList[0].sequence;
}

int main() {
    if (chdir("/game") != 0)
        return 1;
    if (web_traceWanted()) {
        traceHooks.writeLine = web_traceLine;
        traceHooks.clockMicros = pc::machineMicros;
    }
    traceHooks.scoreSaved = onScoreSaved;
    if (!platform::init())
        return 1;
    int status = runGame();
    platform::shutdown();
    web_gameEnded(status);
    return status;
}
