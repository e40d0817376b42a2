#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <climits>
#include <vector>

/** Builders of program, effect-chain and setup payloads in the instrument's
    byte layouts, for tests. Each builder records where it put the parts that
    the model finds by walking, so a test can compare. */
namespace RecordPayloads
{
using Bytes4 = std::array<juce::uint8, 4>;

//==============================================================================
struct ProgramSpec
{
    juce::String name = "Test Program";
    int category = 1;
    int layers = 1;

    /** Stored in byte 60 instead of layers when not -1 (the layers written
        still follow layers). */
    int layerByte = -1;

    struct Definition
    {
        int id;
        juce::String name;
    };

    std::vector<Definition> definitions;
    std::vector<Bytes4> assignments; // kind, id, value, controller
    int bytesAfterAssignments = 16;
};

struct BuiltProgram
{
    juce::MemoryBlock bytes;
    int effectBlock = 0;
    int effectBlockSize = 0;
    int assignmentBlock = 0;
    int assignmentBlockSize = 0;
};

BuiltProgram makeProgram (const ProgramSpec& spec);

//==============================================================================
struct ChainSpec
{
    juce::String name = "Test Chain";

    /** Position of the 0x14 of the block marker. */
    int markerPosition = 30;

    struct Effect
    {
        int id;
        int words;
    };

    std::vector<Effect> effects;

    /** Written as the effect-count byte instead of the number of effects when
        not -1. */
    int countByte = -1;

    std::vector<juce::String> parameterNames;
};

struct BuiltChain
{
    juce::MemoryBlock bytes;
    std::vector<int> effectOffsets;
    std::vector<int> effectLengths;
    int endOffset = 0;
};

BuiltChain makeChain (const ChainSpec& spec);

//==============================================================================
struct ZoneSpec
{
    int status = 2;
    int lowKey = 0;
    int highKey = 127;

    /** One flag per entry: true for a short entry. */
    std::vector<bool> listAShort = { false, true, false };
    std::vector<bool> listBShort = { true, false };

    /** Counts written instead of the list sizes when not INT_MIN. */
    int listACountOverride = INT_MIN;
    int listBCountOverride = INT_MIN;

    std::array<int, 8> itemKinds = { 0, 1, 0, 1, 2, 3, 4, 7 };
    bool alternativeForm = false;

    /** Content sizes of the four sized blocks. In the alternative form the
        fourth block's content is 0 or at least 4 bytes (its size byte lies
        inside it). */
    std::array<int, 4> sizedBlockContent = { 0, 5, 0, 12 };

    int program = 1;
    std::vector<Bytes4> tailEntries = { { 0, 7, 64, 255 }, { 0, 8, 10, 255 } };

    /** Written as the tail count instead of the number of entries when not -1. */
    int tailCountOverride = -1;
};

struct BuiltZone
{
    juce::MemoryBlock bytes;
    int listBStart = 0;
    int fixedPart = 0;
    int tail = 0;
    int programPosition = 0;
    int length = 0;
};

BuiltZone makeZone (const ZoneSpec& spec);

/** A setup payload: the 462-byte common block (name, "ZJQ", category 1, the
    zone count in byte 67 - the number of zones unless overridden - and the
    common bytes from commonFill), the zones one after the other, then
    trailing bytes. */
juce::MemoryBlock makeSetup (const juce::String& name, const std::vector<juce::MemoryBlock>& zones,
                             int trailingBytes = 1200, int zoneCountOverride = -1);

/** Reads a big-endian 16-bit number (for comparisons in tests). */
int readU16 (const juce::MemoryBlock& block, int position);
} // namespace RecordPayloads
