#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>

/** The host test's words to the test variant's driver of the PRESET BANK
    view (PresetBankDriver), sent as system-exclusive messages in the host's
    MIDI:
        F0 7D 'T' 'B' 'R' <slot> <name ...> F7: the row of slot pressed,
            RENAME, the name typed into the prompt, OK;
        F0 7D 'T' 'B' 'L' <path ...> F7: LOAD BANK, the file at path chosen.
    Header only: the host test does not link the driver. */
namespace PresetBankWords
{
inline constexpr juce::uint8 header[] = { 0x7D, 'T', 'B' };

inline juce::MidiMessage word (juce::uint8 command, const void* rest, size_t restSize)
{
    juce::MemoryBlock data (header, sizeof (header));
    data.append (&command, 1);
    data.append (rest, restSize);
    return juce::MidiMessage::createSysExMessage (data.getData(), (int) data.getSize());
}

inline juce::MidiMessage rename (int slot, const juce::String& name)
{
    juce::MemoryBlock rest;
    const auto slotByte = (juce::uint8) slot;
    rest.append (&slotByte, 1);
    rest.append (name.toRawUTF8(), name.getNumBytesAsUTF8());
    return word ('R', rest.getData(), rest.getSize());
}

inline juce::MidiMessage loadBank (const juce::File& bank)
{
    const auto path = bank.getFullPathName();
    return word ('L', path.toRawUTF8(), path.getNumBytesAsUTF8());
}

/** Whether a message is one of these words; its command follows the header. */
inline bool isWord (const juce::MidiMessage& message)
{
    return message.isSysEx() && message.getSysExDataSize() > (int) sizeof (header)
           && std::memcmp (message.getSysExData(), header, sizeof (header)) == 0;
}
} // namespace PresetBankWords
