#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class ObjProgramBankClass;

/** The preview of one stored arrangement beside a librarian list: a title
    and a row per MIDI channel with the program's category picture, the
    channel label, the program number and the program's name in the program
    bank. Built blank and invisible; its user places it. Message thread
    only. */
class LibPreview : public juce::Component
{
public:
    static constexpr int numChannels = 16;
    using ProgramNumbers = std::array<int, numChannels>;

    explicit LibPreview (const ObjProgramBankClass& programBank);
    ~LibPreview() override;

    /** Fills the preview from an arrangement's 16 channel programs and shows
        it: the numbers' texts, the bank's names, and each program record's
        category (byte 30) and subtype (byte 31), 0 for a program the bank
        cannot give. */
    void showPrograms (const juce::String& titleText, const ProgramNumbers& programs);

    /** The 16 channel programs an arrangement record holds from `bytes` on,
        each a big-endian 16-bit number. */
    static ProgramNumbers programsAt (const juce::uint8* bytes);

    /** A program number as shown: four digits below 1000, else its own. */
    static juce::String numberText (int programNumber);

    /** The category atlas cell (column, row) of a category and subtype; a
        cell may lie outside the atlas, and then nothing is drawn. */
    static juce::Point<int> atlasCell (int category, int subtype) noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::String title;
    std::array<juce::String, numChannels> channelLabels;
    std::array<juce::String, numChannels> programNumbers;
    std::array<juce::String, numChannels> programNames;
    std::array<int, numChannels> categories {};
    std::array<int, numChannels> subtypes {};
    /** A blank preview paints only its background. */
    bool isBlank = true;

private:
    const ObjProgramBankClass& programBank;
    juce::Image categoryAtlas;
    bool atlasLoaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibPreview)
};
