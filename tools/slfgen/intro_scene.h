// intro_scene.h — start2.slf: the introduction of each opponent and the call to fight.
#pragma once

#include <cstdint>
#include <vector>

namespace gen {
std::vector<uint8_t> buildIntroScene();
}
