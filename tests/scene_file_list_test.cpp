// The build names the six scene files once (src/sources.cmake) for slfgen's outputs, the install
// and the page's preload; the game names them in its contract. The two lists must be one.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/scene_contract.h"

namespace {

TEST(SceneFileList, TheBuildsListIsTheContracts) {
    std::vector<std::string> build;
    std::stringstream list(SHIFTFIGHT_SCENE_FILES); // "start1.slf,start2.slf,..."
    for (std::string name; std::getline(list, name, ',');)
        build.push_back(name);
    ASSERT_EQ(build.size(), size_t(contract::SceneFileCount));
    for (int i = 0; i < contract::SceneFileCount; ++i)
        EXPECT_EQ(build[size_t(i)], contract::SceneFiles[i]) << i;
}

} // namespace
