#include "editor/VanticAudioProcessorEditor.h"
#include "support/HostXErrors.h"
#include "support/LeftoverChildren.h"
#include "support/SkipWordPrinter.h"
#include "support/SkippedExitCode.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// JUCE needs its message manager and fonts set up before any component or
// timer exists; one initialiser lives for the whole test process.
int main (int argc, char** argv)
{
    tolerateXErrorsAsAHostDoes();
    ::testing::InitGoogleTest (&argc, argv);
    printSkipsWithOwnWord();
    juce::ScopedJuceInitialiser_GUI juce;
    // Processors open the plug-in's own editor, as in the plug-in.
    VanticAudioProcessorEditor::install();
    const auto result = RUN_ALL_TESTS();
    endLeftoverChildren();
    return exitCodeOfTestRun (result);
}
