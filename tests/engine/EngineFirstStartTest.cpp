#include "engine/LatencySettings.h"
#include "engine/PortNamesFile.h"
#include "engine/SettingsFile.h"

#include <gtest/gtest.h>

// The engine's files over a first start and its shut-down, in the order the
// engine runs them, in a folder that does not exist yet.
TEST (EngineFirstStart, CreatesTheFolderWithDefaultFilesAndSaves87Items)
{
    juce::TemporaryFile folderName;
    const auto folder = folderName.getFile().getChildFile ("Vantic Tamro");
    const auto settingsPath = folder.getChildFile ("tavriniptamro.dat");
    const auto portsPath = folder.getChildFile ("tamroports.dat");
    ASSERT_FALSE (folder.exists());

    SettingsFile settings;
    settings.load (settingsPath);
    EXPECT_EQ (settings.size(), 55);
    EXPECT_EQ (settings.getItems(), SettingsFile::defaultSettings());
    EXPECT_EQ (SettingsFile::splitSettings (settingsPath.loadFileAsString()).size(), 55);

    settings.appendStartUpItems();
    settings.normaliseChannelItem();

    PortNamesFile ports;
    ports.load (portsPath);
    juce::MemoryBlock portBytes;
    ASSERT_TRUE (portsPath.loadFileAsData (portBytes));
    EXPECT_EQ (portBytes, juce::MemoryBlock ("NONE\x0fNONE\x10NONE\x11", 15));

    // The engine's flags as a first start sets them.
    EXPECT_FALSE (settings.isOn (SettingsFile::sendClockItem));
    EXPECT_TRUE (settings.isOn (SettingsFile::forwardHostMidiItem));
    EXPECT_FALSE (settings.isOn (SettingsFile::copyInstrumentMidiToHostItem));
    EXPECT_TRUE (settings.isOn (SettingsFile::programChangeViaAutomationItem));

    LatencySettings latency;
    latency.initialise (settings, false);
    EXPECT_EQ (latency.getLatencyMode(), 0);

    ASSERT_TRUE (settings.save (settingsPath));

    const auto saved = SettingsFile::splitSettings (settingsPath.loadFileAsString());
    ASSERT_EQ (saved.size(), 87);
    EXPECT_EQ (saved[10], "333");
    EXPECT_EQ (saved[17], "402");
    EXPECT_EQ (saved[42], "1");
    for (int i = 55; i < 87; ++i)
        EXPECT_EQ (saved[i], "0");

    // The next start reads 55 of them and keeps the latency items.
    SettingsFile next;
    next.load (settingsPath);
    EXPECT_EQ (next.size(), 55);
    EXPECT_EQ (next.get (10), "333");
    EXPECT_EQ (next.get (17), "402");

    folderName.getFile().deleteRecursively();
}
