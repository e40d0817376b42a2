/*
 * Tests the engine's first start in a data folder that does not yet exist. Construction creates
 * the folder with the default settings file and port-name file and sets the engine's flags.
 * Destroying the engine saves 87 settings items, and the next start reads them back. The test is
 * skipped in builds without factory banks.
 */
#include "engine/MidiCntrState.h"
#include "standins/VirtualMidiBackend.h"
#include "support/FactoryModel.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

// A first start of the engine in a data folder that does not exist yet, its
// shut-down, and the next start.
TEST (EngineFirstStart, CreatesTheFolderWithDefaultFilesAndSaves87Items)
{
    if (! FactoryModel::factoryBanksBuiltIn())
        GTEST_SKIP() << "no factory banks in this build";

    TemporaryFolder parent;
    const auto folder = parent.getFolder().getChildFile ("Vantic Tamro");
    const auto settingsPath = folder.getChildFile (SettingsFile::fileName);
    const auto portsPath = folder.getChildFile (PortNamesFile::fileName);
    VirtualMidiBackend devices;

    const auto start = [&]
    {
        // Each start builds an engine on the same folder and virtual MIDI backend, with a function
        // that always returns 1000 and a fixed host path.
        return std::make_unique<MidiCntrState> (
            folder, &devices, []
            { return juce::uint32 (1000); },
            juce::File ("/usr/bin/tamrohost"));
    };

    ASSERT_FALSE (folder.exists());
    auto engine = start();

    // Right after the first start the file holds just the 55 defaults, though the engine already
    // keeps 87 items.
    EXPECT_EQ (SettingsFile::splitSettings (settingsPath.loadFileAsString()), SettingsFile::defaultSettings());
    EXPECT_EQ (SettingsFile::defaultSettings().size(), 55);
    juce::MemoryBlock portBytes;
    ASSERT_TRUE (portsPath.loadFileAsData (portBytes));
    EXPECT_EQ (portBytes, juce::MemoryBlock ("NONE\x0fNONE\x10NONE\x11", 15));

    // The engine's flags as a first start sets them.
    EXPECT_FALSE (engine->sendClock.load());
    EXPECT_TRUE (engine->forwardHostMidi.load());
    EXPECT_FALSE (engine->copyInstrumentMidiToHost.load());
    EXPECT_TRUE (engine->programChangeViaAutomation.load());
    EXPECT_EQ (engine->latency.getLatencyMode(), 0);
    EXPECT_EQ (engine->settings.size(), 87);

    // Destroying the engine is what saves the settings, so the 87-item file exists only after
    // this.
    engine.reset();

    const auto saved = SettingsFile::splitSettings (settingsPath.loadFileAsString());
    ASSERT_EQ (saved.size(), 87);
    EXPECT_EQ (saved[SettingsFile::latencyMarkerItem], "333");
    EXPECT_EQ (saved[SettingsFile::logicLatencyModeItem], "402");
    EXPECT_EQ (saved[SettingsFile::channelItem], "1");
    // Items 55 to 86, past the defaults, are saved as "0".
    for (int i = 55; i < 87; ++i)
        EXPECT_EQ (saved[i], "0") << i;

    // The next start reads them back, the latency items included.
    engine = start();
    // The second start reads all 87 items back unchanged, the latency items included.
    EXPECT_EQ (engine->settings.getItems(), saved);
    EXPECT_EQ (engine->latency.getLatencyMode(), 0);
}
