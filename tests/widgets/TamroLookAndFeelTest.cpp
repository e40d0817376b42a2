/*
 * Checks that TamroLookAndFeel, as the editor uses it, draws a label in the family that
 * FontResolver picks for the font the label asks for. It also checks that the look is set on the
 * editor and its main component without replacing the process-wide default. Labels are compared by
 * full snapshots, one drawn under the look and one under no look.
 */
#include "widgets/TamroLookAndFeel.h"
#include "editor/MainComp.h"
#include "editor/VanticAudioProcessorEditor.h"
#include "plugin/VanticAudioProcessor.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/WidgetEvents.h"
#include "widgets/FontResolver.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
/** A label drawn alone, as a window under the given look (or none) would. */
juce::Image tamroLabelSnapshot (juce::LookAndFeel* look, const juce::Font& font)
{
    juce::Component window;
    window.setSize (200, 30);
    // A null look leaves the window on the default look.
    window.setLookAndFeel (look);

    juce::Label label ({}, "Tessarin Tamro");
    label.setFont (font);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setBounds (window.getLocalBounds());
    window.addAndMakeVisible (label);

    const auto image = WidgetEvents::snapshot (window);
    // The look is detached before the window is destroyed, so nothing still refers to it
    // afterwards.
    window.setLookAndFeel (nullptr);
    return image;
}
} // namespace

TEST (TamroLookAndFeel, LabelAskingForArialDrawsInTheResolvedFace)
{
    TamroLookAndFeel look;
    const auto resolvedFont = juce::Font (FontResolver::resolveFamily ("Arial"), 12.0f, juce::Font::plain);

    const auto underLook = tamroLabelSnapshot (&look, juce::Font ("Arial", 12.0f, juce::Font::plain));
    const auto resolved = tamroLabelSnapshot (nullptr, resolvedFont);

    // differing counts the pixels that differ between the two snapshots; inked must exceed 50
    // strongly opaque pixels, so two blank images cannot pass as equal.
    int differing = 0, inked = 0;
    for (int y = 0; y < underLook.getHeight(); ++y)
        for (int x = 0; x < underLook.getWidth(); ++x)
        {
            differing += underLook.getPixelAt (x, y) != resolved.getPixelAt (x, y) ? 1 : 0;
            inked += underLook.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
        }

    EXPECT_EQ (differing, 0);
    EXPECT_GT (inked, 50);
}

TEST (TamroLookAndFeel, EditorWindowUsesItWithoutChangingTheDefault)
{
    ProcessorHarness harness;
    std::unique_ptr<juce::AudioProcessorEditor> editor (harness.create().createEditor());
    ASSERT_NE (editor, nullptr);

    EXPECT_NE (dynamic_cast<TamroLookAndFeel*> (&editor->getLookAndFeel()), nullptr);
    EXPECT_NE (dynamic_cast<TamroLookAndFeel*> (&dynamic_cast<VanticAudioProcessorEditor&> (*editor).getMainComp().getLookAndFeel()), nullptr);
    // Only the editor's components carry the look; the process-wide default is not a
    // TamroLookAndFeel.
    EXPECT_EQ (dynamic_cast<TamroLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}
