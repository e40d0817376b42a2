#pragma once

#include <array>
#include <cstdint>

/** Per channel, the controller numbers that the channel's program assigns,
    in assignment order, one list per source: the program itself, its Insert
    chain, its AUX 1 chain and its AUX 2 chain. A controller stands in at most
    one of a channel's lists, and 0 and 32 (bank select) never do.

    Channel c's list of a source is controllers[c * 128 + 0 .. count[c] - 1];
    entries past the count mean nothing. Written only by the engine's
    controller rebuild, under the object model's lock; readers on another
    thread take the same lock. */
struct ChannelControllerLists
{
    static constexpr int numChannels = 16;
    static constexpr int entriesPerChannel = 128;

    using Counts = std::array<int8_t, numChannels>;
    using Controllers = std::array<uint8_t, numChannels * entriesPerChannel>;

    Counts programCounts {};
    Counts insertCounts {};
    Counts aux1Counts {};
    Counts aux2Counts {};

    Controllers programControllers {};
    Controllers insertControllers {};
    Controllers aux1Controllers {};
    Controllers aux2Controllers {};
};
