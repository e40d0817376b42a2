#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Holds the factory program bank and the factory effect-chain bank. The bytes
    are constant data of the program, read in place. */
class Factory_Banks_Tamro : public juce::Component
{
public:
    Factory_Banks_Tamro();
    ~Factory_Banks_Tamro() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Size of each bank (0 when none is built in). */
    static size_t getProgramBankSize() noexcept;
    static size_t getFxChainBankSize() noexcept;

    /** The bytes themselves, which live as long as the program. */
    static const juce::uint8* getProgramBankData() noexcept;
    static const juce::uint8* getFxChainBankData() noexcept;

    /** Appends a copy of the bank to dest; returns the bytes appended. */
    size_t appendProgramBank (juce::MemoryBlock& dest) const;
    size_t appendFxChainBank (juce::MemoryBlock& dest) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Factory_Banks_Tamro)
};
