#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
struct Format
{
    const char* name;
    juce::File bundle;
};

juce::File vst3Bundle()
{
    // .../Tessarin VST.vst3/Contents/x86_64-linux/Tessarin VST.so
    return juce::File (TAMRO_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

juce::File lv2Bundle()
{
    return juce::File (TAMRO_LV2_BINARY).getParentDirectory();
}

class PluginHost : public ::testing::TestWithParam<const char*>
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        const juce::String format (GetParam());
        std::unique_ptr<juce::AudioPluginFormat> pluginFormat;
        juce::File bundle;

        if (format == "VST3")
        {
            pluginFormat = std::make_unique<juce::VST3PluginFormat>();
            bundle = vst3Bundle();
        }
        else
        {
            pluginFormat = std::make_unique<juce::LV2PluginFormat>();
            bundle = lv2Bundle();
        }

        EXPECT_TRUE (bundle.exists()) << bundle.getFullPathName();

        juce::OwnedArray<juce::PluginDescription> found;
        juce::String identifier = bundle.getFullPathName();

        if (format == "LV2")
        {
            // LV2 plug-ins are found by URI once the bundle's folder is searched.
            for (const auto& id : pluginFormat->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), true, false))
                if (id.isNotEmpty())
                    pluginFormat->findAllTypesForFile (found, id);
        }
        else
        {
            pluginFormat->findAllTypesForFile (found, identifier);
        }

        EXPECT_EQ (found.size(), 1);
        if (found.isEmpty())
            return {};

        description = *found[0];
        juce::String error;
        auto instance = pluginFormat->createInstanceFromDescription (description, 48000.0, 512, error);
        EXPECT_TRUE (instance != nullptr) << error;
        return instance;
    }

    juce::PluginDescription description;
};
} // namespace

TEST_P (PluginHost, LoadsAsAStereoEffectWithMidiInAndOut)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (description.name, "Tessarin VST");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_TRUE (plugin->producesMidi());
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
}

TEST_P (PluginHost, PassesAudioThroughUnchanged)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    plugin->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            buffer.setSample (ch, i, std::sin (0.01f * (float) i + (float) ch));

    const auto original = buffer;
    juce::MidiBuffer midi;
    plugin->processBlock (buffer, midi);
    plugin->releaseResources();

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), original.getSample (ch, i));
}

INSTANTIATE_TEST_SUITE_P (Formats, PluginHost, ::testing::Values ("VST3", "LV2"));
