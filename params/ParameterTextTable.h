#pragma once

/** The shared list of short texts that the value texts, the global parameter
    names and the host's parameter names read by index.

    Runs of entries belong together (note names 0 to 11, each ending in a
    space; beat modes 12 to 22; curve shapes 23 to 31; off/linear/n-of-m
    choices 32 to 44; MIDI routings 45 to 51; effect parameter names 52 to 94;
    global parameter names 95 to 105; play modes 106 to 115; arpeggiator orders
    116 to 124; reset and polarity modes 125 to 131; velocity choices 132 to
    155). Several entries hold the same text.

    There is no terminator: every reader bounds its index before it reads. */
constexpr int parameterTextCount = 156;

extern const char* const ParameterTextTable[parameterTextCount];
