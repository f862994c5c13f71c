// fight_bot.cpp — the fight bot: a player that reads the trace (and the game's state, in the
// same process) and answers with keys, for the tests of whole games.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/game_state.h"
#include "platform/headless/headless_script.h"
#include "platform/pc/machine.h"
#include "support/e2e_run.h"

long traceNumber(const std::string& line, const char* field, long fallback) {
    std::string key = std::string("\"") + field + "\": ";
    size_t at = line.find(key);
    if (at == std::string::npos)
        return fallback;
    return std::strtol(line.c_str() + at + key.size(), nullptr, 10);
}

bool traceIs(const std::string& line, const char* event) {
    return line.find(std::string("\"event\": \"") + event + "\"") != std::string::npos;
}

// ---- The bot ------------------------------------------------------------------------------

void FightBot::send(uint64_t micros, const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) {
        fightBotSend(micros, b);
        typed.push_back({micros, b});
    }
}

// The bot's keys land a microsecond after what it reacts to: everything the game does at one
// virtual instant happens before them, in this run and in a replay of its script alike.
uint64_t soon() {
    return pc::machineMicros() + 1;
}

void FightBot::key(const char* name, bool down) {
    std::vector<uint8_t> bytes;
    headless::keyBytes(name, down, bytes);
    send(soon(), bytes);
}

void FightBot::typeKey(const char* name, uint64_t micros) {
    std::vector<uint8_t> bytes;
    headless::keyBytes(name, true, bytes);
    headless::keyBytes(name, false, bytes);
    send(micros, bytes);
}

void FightBot::answer() {
    char a = answered < answers.size() ? answers[answered] : 'n';
    if (style == Style::Random)
        a = 'y';
    ++answered;
    char name[2] = {a, 0};
    typeKey(name, soon());
}

std::string FightBot::script() const {
    std::string s = "# typed by the fight bot\n";
    char line[64];
    for (const Byte& b : typed) {
        std::snprintf(line, sizeof line, "%llu.%03llu byte %02x\n",
                      static_cast<unsigned long long>(b.micros / 1000),
                      static_cast<unsigned long long>(b.micros % 1000), b.byte);
        s += line;
    }
    return s;
}

uint32_t FightBot::nextRandomKey() {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
}

// Space and the Shift keys go down and up at random, now and then Alt; Esc very rarely.
void FightBot::randomFrame(const FightFrameRecord& frame) {
    bool over = frame.playerEnergy == 0 || frame.opponentEnergy == 0;
    uint32_t r = nextRandomKey();
    if (r % 5 == 0)
        key("space", space = !space);
    if ((r >> 4) % 5 == 0)
        key("lshift", left = !left);
    if ((r >> 8) % 5 == 0)
        key("rshift", right = !right);
    if ((r >> 12) % 97 == 0 || alt)
        key("alt", alt = !alt);
    if (!over && (r >> 20) % 4001 == 0) {
        key("esc", true);
        key("esc", false);
    }
}

void FightBot::watch(GameRun& run) {
    run.onFrame = [this](const FightFrameRecord& frame) { onFrame(frame); };
}

void FightBot::onFrame(const FightFrameRecord& frame) {
    if (style == Style::Random) {
        randomFrame(frame);
        return;
    }
    bool over = frame.playerEnergy == 0 || frame.opponentEnergy == 0;
    bool wantLeft = false, wantSpace = false, wantEsc = false;
    if (!over && style == Style::Win) {
        // Strike from idle or guard and keep the key down until the strike lands; let go in the
        // exchange that follows, which returns to idle safely; block the opponent's attacks.
        int16_t current = gameState.player.activeList[0].sequence;
        switch (current) {
        case 9:
        case 12:
        case 0:
        case 11:
            wantLeft = true;
            break;
        case 4:
        case 5:
            wantSpace = true;
            break;
        default:
            break;
        }
    }
    if (!over && style == Style::GiveUp)
        wantEsc = true;
    if (wantLeft != left)
        key("lshift", left = wantLeft);
    if (wantSpace != space)
        key("space", space = wantSpace);
    if (wantEsc) {
        key("esc", true);
        key("esc", false);
        style = Style::StandStill;
    }
}

void FightBot::onTrace(const std::string& line) {
    if (line.rfind("{\"frame\"", 0) == 0)
        return;
    long number = traceNumber(line, "number");
    if (traceIs(line, "music") && line.find("true") != std::string::npos) {
        if (!scrollSkipped) {
            scrollSkipped = true;
            typeKey("space", soon());
        } else if (inFinale && !nameTyped) {
            // The results come next, with no wait: the name is typed a moment later, when the
            // cursor blinks (or the screen waits for a key if there is no record).
            nameTyped = true;
            uint64_t at = pc::machineMicros() + 1000;
            for (char c : name) {
                char k[2] = {c, 0};
                typeKey(c == ' ' ? "space" : k, at);
            }
            typeKey("enter", at);
        }
    } else if (traceIs(line, "sequence")) {
        if (!menuDone && number == 5) {
            menuDone = true;
            for (int i = 0; i < opponent; ++i)
                typeKey("down", soon());
            typeKey("enter", soon());
        } else if (number == 13 && !inFinale) {
            ++defeats;
            answer();
        } else if (inFinale && number >= 1 && number <= 3) {
            answer();
            inFinale = false;
        }
    } else if (traceIs(line, "scene")) {
        if (line.find("fin.slf") != std::string::npos) {
            ++wins;
            inFinale = true;
            nameTyped = false;
        }
    }
}
