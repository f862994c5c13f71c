// Timer channel 2 and the speaker bits, checked on the edges they give, in timer clocks.
#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/pit_speaker.h"

namespace {

using pc::PitSpeaker;
using pc::SpeakerEdge;

struct PortWrite {
    uint64_t clock;
    uint16_t port;
    uint8_t value;
};

// Plays the writes into a fresh channel and returns every edge before until. capacity is the
// size of the buffer the edges are fetched through.
std::vector<SpeakerEdge> edgesOf(const std::vector<PortWrite>& writes, uint64_t until,
                                 uint32_t fastBelow = 0, int capacity = 64) {
    PitSpeaker pit{};
    pit.fastBelowClocks = fastBelow;
    pc::pitReset(pit);
    std::vector<SpeakerEdge> all;
    std::vector<SpeakerEdge> buf(static_cast<size_t>(capacity));
    auto drain = [&](uint64_t t) {
        int n;
        do {
            n = pc::pitEdgesUntil(pit, t, buf.data(), capacity);
            all.insert(all.end(), buf.begin(), buf.begin() + n);
        } while (n == capacity);
    };
    for (const PortWrite& w : writes) {
        drain(w.clock);
        pc::pitWrite(pit, w.clock, w.port, w.value);
    }
    drain(until);
    return all;
}

// The writes the game makes for a tone: command B6h, the divisor low byte first, speaker on.
std::vector<PortWrite> tone(uint64_t clock, uint32_t divisor) {
    return {{clock, 0x43, 0xB6},
            {clock, 0x42, uint8_t(divisor)},
            {clock, 0x42, uint8_t(divisor >> 8)},
            {clock, 0x61, 0x33}};
}

std::vector<PortWrite> operator+(std::vector<PortWrite> a, const std::vector<PortWrite>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void expectEdges(const std::vector<SpeakerEdge>& got, const std::vector<SpeakerEdge>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].clock, want[i].clock) << "edge " << i;
        EXPECT_FLOAT_EQ(got[i].level, want[i].level) << "edge " << i;
    }
}

TEST(SpeakerPit, SquareWaveHalvesFollowTheDivisor) {
    struct Case {
        uint32_t divisor;
        uint64_t high, low;
    };
    const Case cases[] = {
        {5, 3, 2},         {6, 3, 3}, {2, 1, 1}, {3395, 1698, 1697}, {65535, 32768, 32767},
        {0, 32768, 32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divisor);
        uint64_t period = c.high + c.low;
        auto edges = edgesOf(tone(100, c.divisor), 100 + 3 * period);
        ASSERT_EQ(edges.size(), 6u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(edges[2 * k].clock, 100 + k * period);
            EXPECT_EQ(edges[2 * k].level, 1.0f);
            EXPECT_EQ(edges[2 * k + 1].clock, 100 + k * period + c.high);
            EXPECT_EQ(edges[2 * k + 1].level, -1.0f);
        }
    }
}

TEST(SpeakerPit, NewDivisorWaitsForTheRunningHalfWave) {
    // 300 runs from clock 0 (high until 150); 600 is written at 50, a third into the half-wave.
    auto edges =
        edgesOf(tone(0, 300) + std::vector<PortWrite>{{50, 0x42, 0x58}, {50, 0x42, 0x02}}, 1100);
    expectEdges(edges, {{0, 1}, {150, -1}, {450, 1}, {750, -1}, {1050, 1}});
}

TEST(SpeakerPit, LowByteAloneChangesNothing) {
    // Only the low byte of a new count: the old count runs on; the high byte completes it.
    auto edges =
        edgesOf(tone(0, 300) + std::vector<PortWrite>{{50, 0x42, 0x64}, {400, 0x42, 0x00}}, 800);
    expectEdges(edges, {{0, 1},
                        {150, -1},
                        {300, 1},
                        {450, -1},
                        {500, 1},
                        {550, -1},
                        {600, 1},
                        {650, -1},
                        {700, 1},
                        {750, -1}});
}

TEST(SpeakerPit, CommandRestartsTheOutputHigh) {
    // In the low half of 300 (150..300) a command holds the output high until a count arrives.
    auto edges = edgesOf(
        tone(0, 300) + std::vector<PortWrite>{{200, 0x43, 0xB6}, {250, 0x42, 100}, {250, 0x42, 0}},
        420);
    expectEdges(edges, {{0, 1}, {150, -1}, {200, 1}, {300, -1}, {350, 1}, {400, -1}});
}

TEST(SpeakerPit, GateStopsAndRestartsTheCount) {
    // Gate low at 200 (in the low half): output high, no edges; the rising gate at 1000 restarts
    // the count with its high half, taking up the count written while the gate was low.
    auto edges = edgesOf(tone(0, 300) + std::vector<PortWrite>{{200, 0x61, 0x32},
                                                               {500, 0x42, 100},
                                                               {500, 0x42, 0},
                                                               {1000, 0x61, 0x33}},
                         1220);
    expectEdges(edges, {{0, 1}, {150, -1}, {200, 1}, {1050, -1}, {1100, 1}, {1150, -1}, {1200, 1}});
}

TEST(SpeakerPit, SpeakerBitAloneMovesTheConeWhileTheGateIsLow) {
    auto edges =
        edgesOf({{10, 0x61, 0x02}, {30, 0x61, 0x00}, {35, 0x61, 0x02}, {90, 0x61, 0x30}}, 200);
    expectEdges(edges, {{10, 1}, {30, 0}, {35, 1}, {90, 0}});
}

TEST(SpeakerPit, SpeakerOffSilencesARunningCount) {
    // Data bit off at 100 keeps the counter running silently; on again at 200 in the low half.
    auto edges =
        edgesOf(tone(0, 300) + std::vector<PortWrite>{{100, 0x61, 0x31}, {200, 0x61, 0x33}}, 460);
    expectEdges(edges, {{0, 1}, {100, 0}, {200, -1}, {300, 1}, {450, -1}});
}

TEST(SpeakerPit, FastWaveSoundsAsItsMeanAndHandsOverOnABoundary) {
    // 41 with half-waves under 25 clocks: one step to the mean 2*21/41 - 1. The count 300 written
    // at 1000 starts at the first boundary after it: boundaries fall at 41k and 41k + 21.
    auto edges = edgesOf(
        tone(0, 41) + std::vector<PortWrite>{{1000, 0x42, 0x2C}, {1000, 0x42, 0x01}}, 1500, 25);
    // 1000 lies in the period from 984 (high) to 1025; its high half ends at 1005.
    expectEdges(edges,
                {{0, float(2.0 * 21 / 41 - 1)}, {1005, -1}, {1155, 1}, {1305, -1}, {1455, 1}});
}

TEST(SpeakerPit, SmallBufferGivesTheSameEdges) {
    auto writes =
        tone(0, 77) + std::vector<PortWrite>{{1000, 0x42, 13}, {1000, 0x42, 0}, {3000, 0x61, 0x30}};
    auto big = edgesOf(writes, 4000, 0, 4096);
    auto small = edgesOf(writes, 4000, 0, 1);
    ASSERT_EQ(big.size(), small.size());
    for (size_t i = 0; i < big.size(); ++i) {
        EXPECT_EQ(big[i].clock, small[i].clock);
        EXPECT_EQ(big[i].level, small[i].level);
    }
}

TEST(SpeakerPit, OtherChannelsAndLatchesLeaveChannelTwoAlone) {
    auto edges =
        edgesOf(tone(0, 300) + std::vector<PortWrite>{{100, 0x43, 0x36}, {120, 0x43, 0x80}}, 460);
    expectEdges(edges, {{0, 1}, {150, -1}, {300, 1}, {450, -1}});
}

} // namespace
