#include "pages/ObjectSelectorPage.h"

#include "engine/MidiCntrState.h"
#include "widgets/FontResolver.h"

namespace
{
constexpr int gridLeft = 30;
constexpr int gridTop = 132;
constexpr int gridWidth = 274;
constexpr int gridHeight = 476;
} // namespace

ObjectSelectorPage::ObjectSelectorPage (MidiCntrState& owner, const Member& m)
    : engine (owner)
    , member (m)
{
    setOpaque (true);
}

ObjectSelectorPage::~ObjectSelectorPage() = default;

void ObjectSelectorPage::open (int channel, int number)
{
    listMode = member.pageObjectType;

    if (grid != nullptr)
        removeChildComponent (grid.get());
    grid.reset();

    const auto* store = member.storeType != 0 ? engine.model.bankForType (member.storeType) : nullptr;
    if (store == nullptr)
        return;

    grid = std::make_unique<StsGrid> (store);
    grid->setColumnWidths ({ 50, 180, 0, 0 });
    grid->columnCount = 2;
    addAndMakeVisible (*grid);
    grid->addChangeListener (this);
    grid->subId = channel;
    grid->gridId = listMode;
    grid->setContent (GridListType::notEmpty, 0);
    grid->selectByKey (number, false);
}

void ObjectSelectorPage::showPage (int x, int y, int w, int h)
{
    shown = true;
    setAlwaysOnTop (false);
    setAlwaysOnTop (true);
    setVisible (shown);
    engine.setCurrentPage (member.pageId);

    const int boxLeft = (w - boxWidth) / 2;
    if (grid != nullptr)
        grid->setBounds (boxLeft + gridLeft, gridTop, gridWidth, gridHeight);

    setBounds (x, y, w, h);
    repaint();
}

void ObjectSelectorPage::close()
{
    savedBounds = getBounds();
    shown = false;
    setVisible (false);
    setBounds (member.parkingX, parkingY, 50, 50);
}

void ObjectSelectorPage::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff191919));
    if (! shown)
        return;

    g.setColour (juce::Colour (0xff5a5a5a));
    g.setFont (FontResolver::arial (28.0f, juce::Font::bold));
    g.drawText (member.name, getLocalBounds(), juce::Justification::centred, false);
}

void ObjectSelectorPage::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (grid == nullptr || source != grid.get())
        return;

    for (const auto word : grid->takeEvents())
        events.push_back (word);
    sendChangeMessage();
}
