/*
 * Checks that createPopupMenuLookAndFeel fixes the five popup menu colours, matches a default
 * LookAndFeel_V2 for colours outside the menu, and returns a new object on each call.
 */
#include "widgets/PopupMenuLook.h"

#include <gtest/gtest.h>

TEST (PopupMenuLook, SetsTheFiveMenuColoursAndLeavesTheRest)
{
    const auto look = createPopupMenuLookAndFeel();
    // The later checks dereference the look, so a null result stops the test here.
    ASSERT_NE (look, nullptr);

    EXPECT_EQ (look->findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xff000000u);
    EXPECT_EQ (look->findColour (juce::PopupMenu::textColourId).getARGB(), 0xffffffffu);
    EXPECT_EQ (look->findColour (juce::PopupMenu::headerTextColourId).getARGB(), 0xffffffffu);
    EXPECT_EQ (look->findColour (juce::PopupMenu::highlightedBackgroundColourId).getARGB(), 0xff808080u);
    EXPECT_EQ (look->findColour (juce::PopupMenu::highlightedTextColourId).getARGB(), 0xffffffffu);

    // Four ids from other widgets stand in for the colours the look does not set.
    const juce::LookAndFeel_V2 plain;
    for (auto id : { (int) juce::TextButton::buttonColourId, (int) juce::Label::textColourId,
                     (int) juce::ScrollBar::thumbColourId, (int) juce::TextEditor::backgroundColourId })
        EXPECT_EQ (look->findColour (id), plain.findColour (id)) << std::hex << id;

    // A fresh object each time: the caller owns it.
    const auto other = createPopupMenuLookAndFeel();
    EXPECT_NE (look.get(), other.get());
}
