// left_pictures.h — the moments of a won session at which the game's flow leaves a finished
// picture behind and goes straight on to draw over it, read from the trace as it is written:
// the introduction's last step when the opponent's scene loads (the fight then clears the
// screen), the fight's last picture when the finale's scene loads, the finale's last step when
// the tune starts (the results screen covers it) and the typed name when the table is saved
// (the closing sequence follows). At each the screen still holds that picture, and a player must
// get to see it.
#pragma once

#include <cstring>
#include <string>

#include "common/scene_contract.h"
#include "support/e2e_run.h"

struct LeftPictureWatch {
    std::string scene; // the scene file loaded last

    // Whether the picture on the screen as this trace line is written is one the flow leaves.
    bool leaves(const std::string& line) {
        if (traceIs(line, "scene")) {
            std::string file = fileOf(line);
            bool left = scene == contract::start2::File || file == contract::fin::File;
            scene = file;
            return left;
        }
        if (traceIs(line, "music"))
            return scene == contract::fin::File && line.find("\"on\": true") != std::string::npos;
        return traceIs(line, "scoreSaved");
    }

  private:
    static std::string fileOf(const std::string& line) {
        const char* key = "\"file\": \"";
        size_t at = line.find(key);
        if (at == std::string::npos)
            return "";
        at += std::strlen(key);
        size_t end = line.find('"', at);
        return end == std::string::npos ? "" : line.substr(at, end - at);
    }
};
