// music.h — the background tune, played from the user timer tick (1Ch).
#pragma once

#include <cstdint>

// The tune: 91 frequencies in Hz (0 a rest) and 92 durations in ticks (0 at entry 91 ends it).
extern const uint16_t tuneFrequencies[91];
extern const uint16_t tuneDurations[92];

// Starts the tune from entry 0 on the next tick; hooks the tick once, however often it is called.
void startMusic(const uint16_t* frequencies, const uint16_t* durations);
// Unhooks the tick (putting back exactly the saved handler) and switches the speaker off at once.
void stopMusic();
void musicTickHandler();
// Whether musicTickHandler is hooked into the tick now.
bool musicHooked();
