/*
 * Holds the button, list-look and shadow helpers shared by selector pages, all static and
 * stateless.
 */
#include "pages/SelectorPageKit.h"

#include "widgets/SkinDrawing.h"
#include "widgets/StsBut.h"
#include "widgets/StsGrid.h"

namespace
{
constexpr int selectorKitBoxHeight = 20;
} // namespace

std::unique_ptr<StsBut> SelectorPageKit::makeButton (const ButtonRow& desc)
{
    auto button = std::make_unique<StsBut> (desc.text, desc.id, true, selectorKitBoxHeight, desc.font);
    button->homeBounds = { desc.x, desc.y, desc.w, desc.h };
    button->setBounds (button->homeBounds);
    return button;
}

// This sets only these fields, so a page can change others afterwards; ProgPanel sets
// selectedCategoryColour after calling it.
void SelectorPageKit::styleList (StsGrid& list)
{
    list.columnCount = 2;
    list.rowHeight = 34;
    list.numberFontHeight = 14;
    list.nameFontHeight = 15;
    list.categoryFontHeight = 11;
    list.rowFill = juce::Colours::transparentBlack;
    list.numberColour = juce::Colour (0xffaaaaaa);
    list.nameColour = juce::Colour (0xffcccccc);
    list.categoryColour = juce::Colour (0xffbbbbbb);
    list.selectedRowFill = juce::Colour (0x22606060);
    list.selectedNumberColour = juce::Colour (0xffeeeeee);
    list.selectedNameColour = juce::Colour (0xffffffff);
}

// The search follows group order, then button order, and returns the first exact text match.
StsBut* SelectorPageKit::findButton (const juce::String& text, std::initializer_list<const ButtonGroup*> groups)
{
    for (const auto* group : groups)
        for (const auto& button : *group)
            if (button->getText() == text)
                return button.get();
    return nullptr;
}

void SelectorPageKit::paintShadows (juce::Graphics& g, std::initializer_list<const ButtonGroup*> groups)
{
    g.setColour (juce::Colour (0x6c000000));
    for (const auto* group : groups)
        for (const auto& button : *group)
            if (button->isVisible())
                drawButtonShadow (g, button->getBounds(), selectorKitBoxHeight);
}
