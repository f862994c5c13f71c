// builder.cpp — storing sprites and laying out the image table.
#include "builder.h"

#include <cstdio>
#include <cstdlib>

#include "palette.h"
#include "scene/scene_format.h"

namespace gen {

// Scene content gathers in a Builder: pictures go into the writer at once and only their offsets
// are kept, numbered ones in a map and the others in a list. Placements, frames and sequences then
// refer to those offsets and to indices. beginScene must come first, since it replaces the whole
// Builder, and finishScene last, since only there do the offsets become the image table.
void beginScene(Builder& b, bool withBackground) {
    b = Builder();
    makePalette(b.w.palette);
    b.withBackground = withBackground;
}

void setBackground(Builder& b, const Canvas& view) {
    b.w.background = view.px;
}

Sprite addSprite(Builder& b, const Canvas& c, int anchorX, int anchorY) {
    Sprite s;
    s.offset = addImage(b.w, uint16_t(c.w), uint16_t(c.h), c.px.data());
    s.w = c.w, s.h = c.h, s.ax = anchorX, s.ay = anchorY;
    b.loose.push_back(s.offset);
    return s;
}

Sprite addNumbered(Builder& b, int number, const Canvas& c) {
    Sprite s;
    s.offset = addImage(b.w, uint16_t(c.w), uint16_t(c.h), c.px.data());
    s.w = c.w, s.h = c.h;
    // A number used twice keeps only the later offset, so the earlier picture gets no table entry.
    b.numbered[number] = s.offset;
    return s;
}

WriterPlacement place(const Sprite& s, int x, int y, int depth, int sizeChange, int mirrored) {
    WriterPlacement p;
    p.image = s.offset;
    p.x = int16_t(x - s.ax);
    p.y = int16_t(y - s.ay);
    p.depth = int16_t(depth);
    p.sizeChange = int16_t(sizeChange);
    p.mirrored = int16_t(mirrored);
    return p;
}

int frame(Builder& b, const std::vector<WriterPlacement>& items, int sound) {
    return addFrame(b.w, items, uint8_t(sound));
}

int sequence(Builder& b, int firstFrame, int count) {
    return addSequence(b.w, firstFrame, int16_t(count));
}

int expectSequence(int made, int number) {
    if (made != number) {
        std::fprintf(stderr, "slfgen: sequence %d was made as number %d\n", number, made);
        std::exit(1);
    }
    return made;
}

std::vector<uint8_t> finishScene(Builder& b) {
    int highest = b.numbered.empty() ? -1 : b.numbered.rbegin()->first;
    size_t next = 0;
    // Loose pictures also fill holes between numbers: with numbers 0 and 2 and loose A and B, the
    // entries are 0, A, 2, B.
    for (int n = 0; n <= highest || next < b.loose.size(); ++n) {
        auto it = b.numbered.find(n);
        if (it != b.numbered.end()) {
            addImageEntry(b.w, it->second);
        } else if (next < b.loose.size()) {
            addImageEntry(b.w, b.loose[next++]);
        } else {
            addImageEntry(b.w, b.numbered.begin()->second); // a gap below a numbered picture
        }
    }
    return buildScene(b.w);
}

} // namespace gen
