#include "engine/JuceMidiBackend.h"
#include "engine/MIDI_PORTS_Control.h"

#include <gtest/gtest.h>

// The plug-in's own backend, on a machine without a sound system: it starts,
// finds no device, opens nothing and drops every send quietly.
TEST (JuceMidiBackend, StartsWithEmptyDeviceListsWithoutASoundSystem)
{
    if (juce::File ("/dev/snd/seq").exists())
        GTEST_SKIP() << "this machine has a MIDI sequencer";

    JuceMidiBackend backend;
    EXPECT_TRUE (backend.getAvailableInputs().isEmpty());
    EXPECT_TRUE (backend.getAvailableOutputs().isEmpty());
    EXPECT_EQ (backend.openOutput ("no such device"), nullptr);

    MIDI_PORTS_Control ports (backend);
    ports.updateDeviceList (true);
    ports.updateDeviceList (false);
    EXPECT_TRUE (ports.getDeviceList (true).isEmpty());
    EXPECT_TRUE (ports.getDeviceList (false).isEmpty());

    ports.openOutput (0);
    EXPECT_FALSE (ports.isOutputOpen());
    EXPECT_EQ (ports.getSelectedOutput(), -1);
    EXPECT_TRUE (ports.getOutputNames().isEmpty());

    ports.sendNow (InstrumentProtocol::identityRequest.data(), 6);
    ports.sendProgramSelect (0, 5);
    ports.timerCallback();
    EXPECT_EQ (ports.getDroppedSendCount(), 0u);
}
