#pragma once

#include "engine/MidiBackend.h"

#include <juce_core/juce_core.h>

#include <memory>

/** One MIDI device of a direction as the operating system lists it, with
    what the ports have opened on it. Shared by the device lists: an entry
    that leaves the lists with its last reference closes what it had open. */
class MidiDeviceListEntry : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<MidiDeviceListEntry>;

    MidiDeviceListEntry (const juce::String& name, const juce::String& identifier);

    /** Closes the output first (which stops its sending thread), then stops
        and deletes the input. */
    ~MidiDeviceListEntry() override;

    const juce::String deviceInfoName;
    const juce::String deviceInfoIdentifier;

    std::unique_ptr<MidiInputPort> openedInput;
    std::unique_ptr<MidiOutputPort> openedOutput;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiDeviceListEntry)
};
