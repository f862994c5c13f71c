// title_scene.h — start1.slf: the opening slide, the title, the panels, the story scroll,
// the menu and the how-to-play screen.
#pragma once

#include <cstdint>
#include <vector>

namespace gen {
std::vector<uint8_t> buildTitleScene();
}
