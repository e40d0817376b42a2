/*
 * Keeps a listed device's name and identifier; its destructor releases the opened output before
 * stopping the input.
 */
#include "engine/MidiDeviceListEntry.h"

MidiDeviceListEntry::MidiDeviceListEntry (const juce::String& name, const juce::String& identifier)
    : deviceInfoName (name)
    , deviceInfoIdentifier (identifier)
{
}

MidiDeviceListEntry::~MidiDeviceListEntry()
{
    openedOutput.reset();

    if (openedInput != nullptr)
    {
        openedInput->stop();
        openedInput.reset();
    }
}
