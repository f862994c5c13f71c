// game_needs.h — what the game asks of each of its six scene files: the image and sequence
// numbers it uses, and where it draws pictures straight onto the screen.
#pragma once

#include <string>
#include <vector>

#include "scene/scene.h"

struct NeedsReport {
    std::vector<std::string> problems; // the game would misbehave or draw out of place
    std::vector<std::string> notes;    // works, but probably not what was meant
};

// Values the game cannot mean in any scene: palette components above 63, sound effects above 13.
void checkGameValues(const Scene& scene, NeedsReport& report);
// Checks the loaded scene against the needs of the file the game opens by this name
// ("start1.slf", ..., "fin.slf"). Returns false for a name the game does not open.
bool checkGameNeeds(const std::string& name, const Scene& scene, NeedsReport& report);
