#include "Gallery.h"

#include "widgets/StsBut.h"

namespace Gallery
{
namespace
{
std::unique_ptr<juce::Component> button (const juce::String& text, bool lit, bool pressed)
{
    auto b = std::make_unique<StsBut> (text, 1, false, 20, 12.0f);
    b->setSize (90, 28);
    b->lit = lit;
    b->pressed = pressed;
    return b;
}
} // namespace

void addButtonCells (std::vector<Cell>& list)
{
    list.push_back ({ "StsBut plain", []
                      { return button ("PROGRAM", false, false); } });
    list.push_back ({ "StsBut lit", []
                      { return button ("MULTI", true, false); } });
    list.push_back ({ "StsBut pressed", []
                      { return button ("MIXER", false, true); } });
    list.push_back ({ "StsBut lit pressed", []
                      { return button ("KEYS", true, true); } });
}
} // namespace Gallery
