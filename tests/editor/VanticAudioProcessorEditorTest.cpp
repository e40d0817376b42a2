/*
 * Tests the plugin editor against a processor built by the harness. It checks that the editor
 * opens at 1028 by 730 with the main content filling it and a 16-pixel resize corner at the bottom
 * right. It also checks the limits the constrainer puts on corner drags, the size the processor
 * keeps for the next opening, and the black background. Each test gets its own fixture and so its
 * own processor, which is why the third test can show that a second processor starts again at the
 * first size.
 */
#include "editor/VanticAudioProcessorEditor.h"
#include "editor/MainComp.h"
#include "plugin/VanticAudioProcessor.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class ProcessorEditor : public ::testing::Test
{
protected:
    ProcessorEditor() { harness.create(); }

    VanticAudioProcessor& processor() { return *harness.processor; }

    std::unique_ptr<VanticAudioProcessorEditor> open()
    {
        // The dynamic_cast gives null if createEditor returns another editor type, which the first
        // test's ASSERT_NE catches. The editor is a local of each test, so it is destroyed before
        // the fixture's harness.
        std::unique_ptr<VanticAudioProcessorEditor> editor (dynamic_cast<VanticAudioProcessorEditor*> (processor().createEditor()));
        return editor;
    }

    /** What a drag of the resize corner does: the constrainer decides the
        bounds the editor gets. */
    static void dragCornerTo (VanticAudioProcessorEditor& editor, int width, int height)
    {
        // The last four flags mark the drag as stretching the bottom and right edges only, so the
        // top-left stays put and only width and height go through the constrainer's limits.
        editor.getConstrainer().setBoundsForComponent (&editor, editor.getBounds().withSize (width, height), false, false, true, true);
    }

    ProcessorHarness harness;
};
} // namespace

TEST_F (ProcessorEditor, TheWindowOpensAtItsFirstSizeWithItsContentAndCorner)
{
    EXPECT_TRUE (processor().hasEditor());
    auto editor = open();
    ASSERT_NE (editor, nullptr);

    EXPECT_EQ (editor->getWidth(), 1028);
    EXPECT_EQ (editor->getHeight(), 730);
    EXPECT_EQ (editor->getMainComp().getBounds(), juce::Rectangle<int> (0, 0, 1028, 730));
    EXPECT_TRUE (editor->getMainComp().isVisible());
    // 1012 and 714 are 1028 and 730 less the corner's 16 pixels.
    EXPECT_EQ (editor->getResizeCorner().getBounds(), juce::Rectangle<int> (1012, 714, 16, 16));
    EXPECT_TRUE (editor->getResizeCorner().isVisible());
    // Only the corner resizes the window; the host is not told it may resize.
    EXPECT_FALSE (editor->isResizable()) << "the host is not offered a resizable window";
    EXPECT_TRUE (editor->getMainComp().isLayoutReady());
}

TEST_F (ProcessorEditor, TheCornerKeepsTheSizeWithinItsLimits)
{
    auto editor = open();

    // The rows show limits of 452 to 1233 wide and 150 to 1092 high. For example, 100 by 100 is
    // raised to 452 by 150, 5000 by 5000 is lowered to 1233 by 1092, and 451 by 149 is one below
    // each minimum. Sizes inside or on the limits pass unchanged.
    const struct
    {
        int width, height, expectedWidth, expectedHeight;
    } drags[] = {
        { 100, 100, 452, 150 },
        { 5000, 5000, 1233, 1092 },
        { 800, 600, 800, 600 },
        { 452, 1092, 452, 1092 },
        { 451, 149, 452, 150 },
    };

    for (const auto& d : drags)
    {
        dragCornerTo (*editor, d.width, d.height);
        EXPECT_EQ (editor->getWidth(), d.expectedWidth) << d.width;
        EXPECT_EQ (editor->getHeight(), d.expectedHeight) << d.height;
        // After every drag the main content refills the editor and the corner follows its
        // bottom-right.
        EXPECT_EQ (editor->getMainComp().getBounds(), editor->getLocalBounds());
        EXPECT_EQ (editor->getResizeCorner().getBounds(),
                   juce::Rectangle<int> (d.expectedWidth - 16, d.expectedHeight - 16, 16, 16));
    }
}

TEST_F (ProcessorEditor, TheProcessorRemembersTheLastSizeForTheNextOpening)
{
    {
        auto editor = open();
        dragCornerTo (*editor, 10, 10);
        // The processor holds the clamped size, not the requested 10 by 10, as soon as the drag is
        // made.
        EXPECT_EQ (processor().editorWidth, 452);
        EXPECT_EQ (processor().editorHeight, 150);
    }

    // The first editor was destroyed at the end of the block, so this opening reads the stored
    // size.
    auto reopened = open();
    EXPECT_EQ (reopened->getWidth(), 452);
    EXPECT_EQ (reopened->getHeight(), 150);

    // A new processor starts again at the first size.
    ProcessorHarness other;
    auto& fresh = other.create();
    std::unique_ptr<juce::AudioProcessorEditor> editor (fresh.createEditor());
    EXPECT_EQ (editor->getWidth(), 1028);
    EXPECT_EQ (editor->getHeight(), 730);
}

TEST_F (ProcessorEditor, TheWindowIsPaintedBlackUnderItsContent)
{
    auto editor = open();
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    juce::Graphics g (image);
    editor->paint (g);
    // The image was cleared to transparent (third argument true), so opaque black at its centre
    // shows that paint filled it.
    EXPECT_EQ (image.getPixelAt (20, 20), juce::Colour (0xff000000));
}
