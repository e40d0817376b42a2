#pragma once

#include <juce_core/juce_core.h>

/** The saved names of the MIDI ports and their file "tamroports.dat".

    The file holds the input port's name followed by the byte 0x0F, the output
    port's name followed by 0x10 and a third name, kept but never used,
    followed by 0x11. Names are written as UTF-8, so plain ASCII names give one
    byte per character; the three separator bytes cannot occur inside a UTF-8
    encoded name. A name that is not valid UTF-8 (an older file) is read one
    byte per character.

    Lives on the message thread only. */
class PortNamesFile
{
public:
    static constexpr juce::uint8 afterInput = 0x0F;
    static constexpr juce::uint8 afterOutput = 0x10;
    static constexpr juce::uint8 afterThird = 0x11;

    PortNamesFile();

    /** The file's name in the engine's folder. */
    static constexpr const char* fileName = "tamroports.dat";

    /** Gives the list three "NONE" entries when it holds two or fewer. */
    void addDefaultsWhenShort();

    enum class ReadResult
    {
        namesRead,
        namesKept, // no usable separators: the names stay as they were
        tooShort // fewer than 3 bytes, or the file could not be read
    };

    /** Reads the input and output names from the file; the third name is
        never read. */
    ReadResult read (const juce::File& file);

    /** Writes the file from the list as it is; an absent entry counts as empty. */
    bool write (const juce::File& file) const;

    /** The file's bytes for a list of names. */
    static juce::MemoryBlock encode (const juce::StringArray& names);

    /** Bytes of one name as text: UTF-8 when they are valid UTF-8, otherwise
        one character per byte. Stops at a zero byte. */
    static juce::String decodeName (const juce::uint8* bytes, size_t numBytes);

    juce::String getInputName() const { return names[0]; }
    juce::String getOutputName() const { return names[1]; }

    /** Replaces entry 0 (input), 1 (output) or 2, appending entries when the
        list is shorter. */
    void setName (int index, const juce::String& name);

    const juce::StringArray& getNames() const noexcept { return names; }

private:
    juce::StringArray names;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PortNamesFile)
};
