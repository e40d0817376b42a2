#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Holds the first piece of the factory setup bank, which begins with the bank open marker. The
    setup bank exists only as the two pieces joined, A directly followed by
    B; neither is a bank by itself. Constant data of the program, read in place. */
class Factory_Multi_A_Tamro : public juce::Component
{
public:
    Factory_Multi_A_Tamro();
    ~Factory_Multi_A_Tamro() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Size of the piece (0 when none is built in). */
    static size_t getPieceSize() noexcept;

    /** The bytes themselves, which live as long as the program. */
    static const juce::uint8* getPieceData() noexcept;

    /** Appends a copy of the piece to dest; returns the bytes appended. */
    size_t appendPiece (juce::MemoryBlock& dest) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Factory_Multi_A_Tamro)
};
