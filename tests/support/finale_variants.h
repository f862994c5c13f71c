// finale_variants.h — stand-in fin.slf files whose image 16 (the high-score table) the game can
// read but must never write back: its record reaches out of the data section or shares bytes
// with another picture. Each still passes the loader's checks.
#pragma once

#include <cstdint>
#include <vector>

#include "common/scene_contract.h"
#include "scene/scene_check.h"
#include "scene/scene_format.h"
#include "support/game_scenes.h"

struct FinaleVariant {
    const char* what;
    std::vector<uint8_t> bytes;
};

inline uint32_t finaleEntryOffset(const std::vector<uint8_t>& bytes, int image) {
    SceneLayout l = sceneLayout(bytes.data());
    return slf::read32(bytes.data() + l.imageTable + image * slf::ImageEntryBytes +
                       slf::ImageEntryImage);
}

inline std::vector<FinaleVariant> unsaveableFinales() {
    std::vector<FinaleVariant> out;
    const std::vector<uint8_t> base = fixtureScene(FixtureKind::Finale);
    SceneLayout l = sceneLayout(base.data());
    const int score = contract::fin::ScoreImage, cursor = contract::fin::CursorImage;
    uint32_t table = finaleEntryOffset(base, score);
    {
        // Image 16 is the last picture of the data section: one more row reaches into the frames.
        std::vector<uint8_t> b = base;
        slf::write16(b.data() + l.data + table + 2, 2);
        out.push_back({"its record runs into the frame table", b});
    }
    {
        // Image 15 points into the table's bytes (their zeros read as a 0 x 0 picture).
        std::vector<uint8_t> b = base;
        slf::write32(b.data() + l.imageTable + cursor * slf::ImageEntryBytes + slf::ImageEntryImage,
                     table + 8);
        out.push_back({"image 15 lies inside it", b});
    }
    {
        std::vector<uint8_t> b = base;
        slf::write32(b.data() + l.placementTable + slf::PlacementImage, table + 8);
        out.push_back({"a placement's picture lies inside it", b});
    }
    {
        // A copy of the record behind the tables, outside the data section.
        std::vector<uint8_t> b = base;
        uint32_t at = uint32_t(b.size() - l.data);
        b.insert(b.end(), base.begin() + long(l.data + table),
                 base.begin() + long(l.data + table + 4 + 60));
        slf::write32(b.data() + l.imageTable + score * slf::ImageEntryBytes + slf::ImageEntryImage,
                     at);
        slf::write32(b.data(), uint32_t(b.size()));
        out.push_back({"it lies behind the tables", b});
    }
    return out;
}
