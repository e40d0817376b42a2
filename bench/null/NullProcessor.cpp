/*
 * A plug-in processor that does no audio or MIDI work but exposes stereo input and output buses,
 * MIDI in and out, 2314 legacy indexed parameters and 64 programs, so a host's cost for that shape
 * alone can be measured. Parameter values live in one float vector indexed by row. Every getter
 * and setter checks the row against numRows, so an out-of-range row reads as 0 and a write to it
 * is dropped. Saving and restoring state do nothing. createPluginFilter is the factory the JUCE
 * plug-in wrapper calls.
 */
#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace
{
/** What a plug-in with our shape costs a host by itself: the same buses,
    MIDI in and out, 2314 legacy parameters and 64 programs, and nothing
    else. The host benchmark loads it beside the real plug-in. */
class NullProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numRows = 2314;
    static constexpr int numPrograms = 64;

    NullProcessor()
        : AudioProcessor (BusesProperties()
                              .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                              .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
        , values ((size_t) numRows, 0.0f)
    {
    }

    const juce::String getName() const override { return "Tessarin Null"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    int getNumPrograms() override { return numPrograms; }
    int getCurrentProgram() override { return program; }
    // Clamps to 0..63, so 70 becomes 63 and -1 becomes 0.
    void setCurrentProgram (int index) override { program = juce::jlimit (0, numPrograms - 1, index); }
    // Names are one-based, so index 0 is "Program 1". The index is not checked, so any int yields
    // a name.
    const juce::String getProgramName (int index) override { return "Program " + juce::String (index + 1); }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    int getNumParameters() override { return numRows; }
    const juce::String getParameterName (int row) override { return "Parameter " + juce::String (row); }
    juce::String getParameterID (int row) override { return "row" + juce::String (row); }
    float getParameter (int row) override { return isRow (row) ? values[(size_t) row] : 0.0f; }
    // Scales the stored value to 0..127 and rounds it: 0.25 gives 31.75, shown as 32.
    const juce::String getParameterText (int row) override { return juce::String (juce::roundToInt (getParameter (row) * 127.0f)); }
    float getParameterDefaultValue (int) override { return 0.0f; }
    // Stores x as given, without clamping it to 0..1.
    void setParameter (int row, float x) override
    {
        if (isRow (row))
            values[(size_t) row] = x;
    }

private:
    // True only for rows 0..2313.
    static bool isRow (int row) noexcept { return juce::isPositiveAndBelow (row, numRows); }

    // Sized to numRows and zero-filled in the constructor, which matches the default value of 0.
    std::vector<float> values;
    int program = 0;
};
} // namespace

// The caller takes ownership of the returned processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new NullProcessor();
}
