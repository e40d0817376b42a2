#pragma once

#include "engine/ArrangementBankChunk.h"
#include "engine/ArrangementChunk.h"

#include <juce_core/juce_core.h>

class PlugBank;

namespace juce
{
class AudioProcessor;
}

/** Exchanges arrangements with other hosts and other instances through VST
    program files (".fxp", one arrangement slot) and VST bank files (".fxb",
    all 64 slots), in their opaque-chunk form. No dialog and no view is
    involved: the callers choose the file and repaint.

    Exports are copies of FxpTemplate and FxbTemplate with the arrangement
    data written in. Imports ignore the VST header altogether: they look for
    the chunk's name part near the start of the file and take the data from
    there, so a bare arrangement chunk or bank chunk imports as well. A file
    is read only as far as a chunk could reach, whatever its size.

    The bank is reached only through PlugBank's locked copies and the
    processor's state calls; no file is touched while the bank is locked. */
struct VstPresetFiles
{
    /** The name a save dialog proposes for a slot's program file: its stored
        name without the blanks at either end, each path separator and each
        character no file name may hold replaced by "-", and no dot at
        either end. */
    static juce::String defaultProgramName (const PlugBank& bank, int slot);

    //==============================================================================
    /** The program file of a record (389 bytes): the template with the first
        23 name bytes and the 300 record bytes written in. Empty when the
        record is shorter than 300 bytes. */
    static juce::MemoryBlock programFile (const juce::MemoryBlock& record);

    /** The 300-byte record inside a program file's bytes: the one after an
        arrangement chunk's name part found at positions 0..299. Empty when
        there is none or the record would run past the end. */
    static juce::MemoryBlock recordInProgramFile (const juce::MemoryBlock& data);

    /** Writes slot `slot` as a program file (through a temporary file renamed
        over the target). A failure, with any old file left as it was, when
        the slot does not exist or the file could not be written; it says
        why. */
    static juce::Result exportProgram (const PlugBank& bank, int slot, const juce::File& file);

    /** Stores the record of a program file in slot `slot`, and nothing else:
        it is neither made current, nor applied, nor sent. False, with the
        bank unchanged, when the file is missing, a folder, unreadable or holds
        no whole arrangement chunk near its start, or the slot does not exist. */
    static bool importProgram (PlugBank& bank, int slot, const juce::File& file);

    //==============================================================================
    /** The bank file of a bank chunk (19,387 bytes): the template with the
        chunk's 64 records written in. Empty when the bytes are not a whole
        bank chunk. */
    static juce::MemoryBlock bankFile (const juce::MemoryBlock& bankChunk);

    /** The 19,227-byte bank chunk inside a bank file's bytes: the one whose
        name part stands at positions 0..199. Empty when there is none or the
        chunk would run past the end. */
    static juce::MemoryBlock bankChunkInBankFile (const juce::MemoryBlock& data);

    /** Writes the processor's 64 arrangements (its state) as a bank file.
        A failure, with any old file left as it was, when it could not be
        written; it says why. */
    static juce::Result exportBank (juce::AudioProcessor& processor, const juce::File& file);

    /** Hands the bank chunk of a bank file to the processor's
        setStateInformation(), which replaces the 64 arrangements and applies
        and sends nothing. False, with the bank unchanged, when the file is
        missing, a folder, unreadable or holds no whole bank chunk near its
        start. */
    static bool importBank (juce::AudioProcessor& processor, const juce::File& file);

    //==============================================================================
    /** How far an import reads: the furthest a chunk can end, its name part
        starting at the last position searched. */
    static constexpr int programScanLength = 300;
    static constexpr int bankScanLength = 200;
    static constexpr size_t programReadLimit = programScanLength - 1 + ArrangementChunk::size; // 628
    static constexpr size_t bankReadLimit = bankScanLength - 1 + ArrangementBankChunk::size; // 19,426
};
