#pragma once

#include "model/UserDataFolder.h"

#include <juce_core/juce_core.h>

class ParameterTable;
class PlugBank;

/** The two files in which the plug-in keeps its arrangements between
    sessions, both in the engine's data folder: the arrangement bank file,
    read at construction and written at destruction, and the
    current-arrangement file, written at destruction and never read.

    Files are written through a temporary file renamed over the old one, so a
    crash or a full disk never leaves a half-written bank behind. */
struct ArrangementFiles
{
    /** "preset bank.tamroarrbank" in the folder. */
    static juce::File bankFile (const juce::File& folder = UserDataFolder::tamro());

    /** "preset.tamroarr" in the folder. */
    static juce::File currentArrangementFile (const juce::File& folder = UserDataFolder::tamro());

    /** Fills the bank from the bank file when it holds a whole bank (the
        bank chunk's name part and at least 19,227 bytes; anything beyond the
        64th record is not even read). A missing file, a folder of that name,
        an unreadable, foreign or short file gives EDM, Hip Hop, Rock and 61
        blank arrangements instead. Returns true when the file was used. */
    static bool loadBank (PlugBank& bank, const juce::File& folder = UserDataFolder::tamro());

    /** Writes the bank chunk to the bank file, creating the folder when
        needed. False when the file could not be written (the old one then
        stays as it was). */
    static bool saveBank (const PlugBank& bank, const juce::File& folder = UserDataFolder::tamro());

    /** Writes the arrangement chunk of the current values under the name of
        record `currentIndex` to the current-arrangement file; like the host's
        current-program state, this makes the built record the bank's current
        record. False when the file could not be written. */
    static bool saveCurrentArrangement (PlugBank& bank, const ParameterTable& values, int currentIndex,
                                        const juce::File& folder = UserDataFolder::tamro());
};
