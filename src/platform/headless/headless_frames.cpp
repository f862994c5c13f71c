// headless_frames.cpp — a bounded queue of pictures and the threads that write them as PNGs.
#include "platform/headless/headless_frames.h"

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/capture/png_write.h"
#include "platform/headless/headless_outputs.h"

namespace {

constexpr int QueueSlots = 32; // about 2 MB of pictures waiting at most
constexpr unsigned MaxWriters = 4;

struct Slot {
    char path[4096];
    pc::IndexedPicture picture;
};

// A ring of slots shared by the game and the writer threads: head is the oldest waiting picture,
// count how many wait. The lock guards the slots, head, count, ending and failed; threads is used
// only by the side that starts and joins them.
struct Writers {
    std::mutex lock;
    std::condition_variable queued, taken;
    Slot slots[QueueSlots];
    int head = 0, count = 0;
    bool ending = false;
    std::vector<std::thread> threads;
    std::vector<std::string> failed;
};

Writers* writers = nullptr;

void writeFrames(Writers& w) {
    // Each thread encodes from a slot of its own, so the queue's lock is held only to take one.
    Slot* mine = new Slot;
    std::unique_lock<std::mutex> hold(w.lock);
    for (;;) {
        // Waiting pictures come before ending, so a writer leaves only once the queue is empty.
        w.queued.wait(hold, [&] { return w.count > 0 || w.ending; });
        if (w.count == 0)
            break;
        // Copying the picture out frees its slot at once, so the game can refill it while this
        // thread encodes without the lock.
        std::memcpy(mine, &w.slots[w.head], sizeof *mine);
        w.head = (w.head + 1) % QueueSlots;
        --w.count;
        w.taken.notify_all();
        hold.unlock();
        bool ok = capture::writeIndexedPng(mine->path, platform::ScreenWidth,
                                           platform::ScreenHeight, mine->picture.indices,
                                           mine->picture.palette8, capture::FastPng);
        hold.lock();
        if (!ok)
            w.failed.emplace_back(mine->path);
    }
    delete mine;
}

void startFrameWriters() {
    if (writers)
        return;
    writers = new Writers;
    unsigned n = std::thread::hardware_concurrency();
    // Eight cores give 7, cut to 4; one core, or an unknown count of 0, gives one writer.
    n = n > 1 ? n - 1 : 1; // the game keeps a core of its own
    if (n > MaxWriters)
        n = MaxWriters;
    for (unsigned i = 0; i < n; ++i)
        writers->threads.emplace_back(writeFrames, std::ref(*writers));
}

} // namespace

namespace headless {

// Meant for a single calling thread, because the writers pointer is tested and set without a lock.
void queueFrame(const char* path, const pc::IndexedPicture& picture) {
    startFrameWriters();
    Writers& w = *writers;
    std::unique_lock<std::mutex> hold(w.lock);
    w.taken.wait(hold, [&] { return w.count < QueueSlots; });
    // The first free slot follows the waiting ones: head 30 with count 5 gives slot 3.
    Slot& slot = w.slots[(w.head + w.count) % QueueSlots];
    std::snprintf(slot.path, sizeof slot.path, "%s", path);
    std::memcpy(&slot.picture, &picture, sizeof picture);
    ++w.count;
    w.queued.notify_one();
}

void finishFrameWriters() {
    if (!writers)
        return;
    {
        // Set under the lock, so a writer between testing its condition and falling asleep can't
        // miss the wake-up.
        std::lock_guard<std::mutex> hold(writers->lock);
        writers->ending = true;
    }
    writers->queued.notify_all();
    for (std::thread& t : writers->threads)
        t.join();
    // Reported after the joins, from this thread alone, since outputFailed takes no lock.
    for (const std::string& path : writers->failed)
        outputFailed(path);
    delete writers;
    writers = nullptr;
}

} // namespace headless
