// builder.h — a thin layer over SceneWriter for the content files: sprites stored once with
// their anchor, placements made from anchor positions, frames built from placement lists, and
// an image table that puts the pictures the program asks for by number in their slots.
#pragma once

#include <map>
#include <vector>

#include "canvas.h"
#include "scene/scene_writer.h"

namespace gen {

struct Sprite {
    uint32_t offset = 0;
    int w = 0, h = 0;
    int ax = 0, ay = 0; // the anchor: placements name where this point goes
};

struct Builder {
    SceneWriter w;
    std::vector<uint32_t> loose;      // pictures listed after the numbered ones
    std::map<int, uint32_t> numbered; // image number -> picture
    bool withBackground = false;
};

void beginScene(Builder& b, bool withBackground);
void setBackground(Builder& b, const Canvas& view);
// Stores a picture; it is listed in the image table too, after the numbered ones.
Sprite addSprite(Builder& b, const Canvas& c, int anchorX = 0, int anchorY = 0);
// Stores a picture as image `number`.
Sprite addNumbered(Builder& b, int number, const Canvas& c);
// A placement with the sprite's anchor at (x, y).
WriterPlacement place(const Sprite& s, int x, int y, int depth, int sizeChange = 0,
                      int mirrored = 0);
// Appends frames and a sequence; sequences must be made in number order.
int frame(Builder& b, const std::vector<WriterPlacement>& items, int sound = 0);
int sequence(Builder& b, int firstFrame, int count);
// Returns made, or stops slfgen when a sequence came out under another number than the one the
// game plays it by (common/scene_contract.h).
int expectSequence(int made, int number);
// Lays out the image table and returns the file's bytes.
std::vector<uint8_t> finishScene(Builder& b);

} // namespace gen
