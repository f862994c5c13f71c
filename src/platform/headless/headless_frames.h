// headless_frames.h — the runner's --frames files, encoded on threads beside the game.
//
// Turning a picture into a PNG is most of what a run with --frames costs; the game only copies
// each picture into a queue and goes on, and a few writer threads encode and write the files.
// Every file and its bytes are the same as when they were written one by one in order.
#pragma once

#include "platform/pc/picture.h"

namespace headless {

// Hands one picture to the writers (started with the run's first), to be written as `path`;
// waits while the queue is full.
void queueFrame(const char* path, const pc::IndexedPicture& picture);
// Waits until every queued frame is written, ends the writers and counts each failed write as
// a failed output.
void finishFrameWriters();

} // namespace headless
