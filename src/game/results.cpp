// results.cpp — the finale, the results screen, the name entry and saving the table.
#include "game/results.h"

#include <cstring>

#include "common/scene_contract.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "game/score_save.h"
#include "game/trace.h"
#include "gfx/screen_draw.h"
#include "platform/platform.h"

namespace {

namespace fin = contract::fin;

constexpr uint32_t BlinkMillis = 400;

// The table as read from the file, before this fight's result went into it: the save compares it
// with the file to notice another game's save.
uint8_t tableAtLoad[ScoreTableBytes];

int16_t columnX(int row) {
    return int16_t(fin::NameX + fin::ColumnStep * row);
}

// The fight's damage: the cells the player lost.
int16_t fightDamage() {
    return int16_t(EnergyCells - gameState.playerEnergy);
}

// Shows 0 to 99; a time of 100 minutes or more shows as 99.
int16_t clampTwoDigits(int32_t v) {
    return int16_t(v < 0 ? 0 : v > 99 ? 99 : v);
}

// A wait that counts as waiting for a key: the blinking cursor is the game asking for one.
void blinkWait() {
    uint64_t end = platform::nowMicros() + uint64_t(BlinkMillis) * 1000;
    for (;;) {
        uint64_t now = platform::nowMicros();
        // Stops when a tick or less is left, since another halt could last past the end.
        // waitUntilMicros covers the rest.
        if (now >= end || end - now <= platform::tickMicros(1))
            break;
        // Looks at the key buffer, then halts until the next tick or key: while it is empty the
        // game waits for a key. Once a key waits it no longer does; it only finishes the cycle.
        platform::keyWaiting();
        platform::waitForInterrupt();
    }
    platform::waitUntilMicros(end);
}

} // namespace

int16_t ScoreEntry::seconds() const {
    return slf::readS16(fields);
}
int16_t ScoreEntry::damage() const {
    return slf::readS16(fields + 2);
}
void ScoreEntry::setSeconds(int16_t s) {
    slf::write16(fields, uint16_t(s));
}
void ScoreEntry::setDamage(int16_t d) {
    slf::write16(fields + 2, uint16_t(d));
}

// Points entry into the data of an image in the loaded scene, where the table is kept, so a write
// through it changes the scene that is later saved. The pointers hold only until another scene is
// loaded. False means the row is out of range, or the image is absent or too small for the table.
bool scoreTableRow(int row, ScoreEntry& entry) {
    const Scene& scene = gameState.scene;
    if (row < 0 || row >= fin::ScoreRows || scene.imageCount <= ScoreImage)
        return false;
    Image carrier = sceneImage(scene, ScoreImage);
    if (uint32_t(carrier.width()) * carrier.height() < uint32_t(ScoreTableBytes))
        return false;
    uint8_t* table = scene.area + imageFilePosition(scene, ScoreImage) + slf::ImageHeaderBytes;
    entry.name = reinterpret_cast<char*>(table + row * ScoreEntryBytes);
    entry.fields = table + row * ScoreEntryBytes + fin::ScoreSecondsAt;
    return true;
}

bool recordResult() {
    ScoreEntry row;
    if (!scoreTableRow(gameState.menuChoice, row))
        return false;
    // Going back menuChoice rows from this row's name gives the start of the table. The copy must
    // be taken before the row is changed below, or it would already hold this fight's result.
    std::memcpy(tableAtLoad, row.name - gameState.menuChoice * ScoreEntryBytes, ScoreTableBytes);
    int32_t t = gameState.elapsedSeconds;
    int16_t d = fightDamage();
    if (!fightTakesRow(row.seconds(), row.damage(), t, d))
        return false;
    // Drops the old holder's name; showScoreTable draws the row before enterName fills it.
    row.name[0] = 0;
    row.setSeconds(int16_t(t));
    row.setDamage(d);
    return true;
}

void showScoreTable() {
    const Scene& scene = gameState.scene;
    for (int j = 0; j < fin::ScoreRows; ++j) {
        ScoreEntry row;
        if (!scoreTableRow(j, row))
            break;
        int16_t x = columnX(j);
        char blank[fin::ScoreNameBytes] = "            ";
        drawName(sceneImageOrNone(scene, fin::LetterImage), blank, x, fin::NameY);
        drawName(sceneImageOrNone(scene, fin::LetterImage), row.name, x,
                 fin::NameY); // upper-cased and cut in place, and so saved
        // 754 seconds show as 12 minutes and 34 seconds.
        int16_t s = row.seconds();
        Image digits = sceneImageOrNone(scene, fin::DigitImage);
        drawTwoDigits(digits, clampTwoDigits(s / 60), int16_t(fin::MinutesX + fin::ColumnStep * j),
                      fin::TimeY);
        drawTwoDigits(digits, int16_t(s % 60), int16_t(fin::SecondsX + fin::ColumnStep * j),
                      fin::TimeY);
        drawTwoDigits(digits, clampTwoDigits(row.damage()),
                      int16_t(fin::DamageX + fin::ColumnStep * j), fin::DamageY);
    }
    Image digits = sceneImageOrNone(scene, fin::DigitImage);
    int32_t t = gameState.elapsedSeconds;
    drawTwoDigits(digits, clampTwoDigits(t / 60), fin::FightMinutesX, fin::FightY);
    drawTwoDigits(digits, int16_t(t % 60), fin::FightSecondsX, fin::FightY);
    drawTwoDigits(digits, fightDamage(), fin::FightDamageX, fin::FightY);
}

void enterName() {
    ScoreEntry row;
    if (!scoreTableRow(gameState.menuChoice, row))
        return;
    const Scene& scene = gameState.scene;
    int16_t x = columnX(gameState.menuChoice);
    // Blinks until a key waits but does not read it, so the key that ends the blinking is also the
    // first one the loop below takes.
    while (!platform::keyWaiting()) {
        drawSceneImage(fin::CursorImage, int16_t(x + fin::CursorDx), fin::NameY);
        blinkWait();
        char blank[fin::ScoreNameBytes] = "            ";
        drawName(sceneImageOrNone(scene, fin::LetterImage), blank, x, fin::NameY);
        blinkWait();
    }
    // Unused letters are spaces from the start and backspace puts the space back, so count alone
    // marks where the next letter goes.
    std::memset(row.name, ' ', fin::NameLetters);
    int count = 0;
    for (;;) {
        uint8_t k = platform::readKey();
        if (k == 13)
            break;
        // A 0 announces a key that comes in two parts. The second is read here even when it is not
        // 31, or the next round could take it for a typed letter.
        if (k == 0) {
            if (platform::readKey() == 31)
                stopMusicOnce();
        } else if (((k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z') || k == ' ') &&
                   count < fin::NameLetters) {
            row.name[count++] = char(k);
        } else if (k == 8 && count > 0) {
            row.name[--count] = ' ';
        }
        drawName(sceneImageOrNone(scene, fin::LetterImage), row.name, x, fin::NameY);
    }
    // Reached by Enter with nothing typed or everything deleted; a name of typed spaces has a
    // count and is kept. The ten bytes are nine characters and the closing zero.
    if (count == 0) {
        std::memcpy(row.name, "SOME HERO", 10);
        drawName(sceneImageOrNone(scene, fin::LetterImage), row.name, x, fin::NameY);
    }
}

bool saveScoreTable() {
    ScoreSaveResult saved =
        saveScoreRecord(fin::File, gameState.scene, tableAtLoad, gameState.menuChoice);
    traceScoreSaved(saved.ok, saved.reason);
    return saved.ok;
}

bool showResults() {
    Scene& scene = gameState.scene;
    // The last scene's background is carried over in the work buffer: loading the finale replaces
    // the scene, and freezeBackground then gives the picture to the new one.
    std::memcpy(gameState.player.workBuffer, scene.background, contract::WorkBytes);
    loadGameScene(fin::File);
    freezeBackground();
    playSequence(fin::FinaleSequence, 0);
    startTune();
    if (fin::ResultsImage < scene.imageCount) {
        Image results = sceneImage(scene, fin::ResultsImage);
        // Brings in the results picture in four interleaved passes: columns 0, 4, 8 and so on,
        // then 1, 5, 9, up to the pass that starts at 3.
        for (int pass = 0; pass < 4; ++pass) {
            for (int16_t x = int16_t(pass); x < contract::ScreenWidth; x = int16_t(x + 4))
                drawCell(results, x, 0, x, 1);
        }
    }
    drainKeys();
    // Must come before showScoreTable, so that the table is drawn with the new result in it.
    bool record = recordResult();
    showScoreTable();
    if (!record) {
        platform::readKey();
        drainKeys();
    } else {
        // A key left waiting would skip the blinking cursor and go into the name.
        drainKeys();
        enterName();
        saveScoreTable();
        drainKeys();
    }
    std::memcpy(scene.background, platform::screen() + contract::ViewOffset, contract::WorkBytes);
    stopMusicOnce();
    playSequence(fin::AgainSequences[gameState.menuChoice], 0);
    if (lowerKey(platform::readKey()) != 'y')
        return false;
    // startFight goes straight into the next fight, which needs the opponent's scene that the
    // finale replaced.
    loadGameScene(contract::fight::Files[gameState.menuChoice]);
    return true;
}
