// finale_scene.h — fin.slf: the victory, the results screen with the high-score table and
// the closing before the play-again question.
#pragma once

#include <cstdint>
#include <vector>

namespace gen {
std::vector<uint8_t> buildFinaleScene();
}
