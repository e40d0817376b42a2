#include "pages/FxcSelClass.h"

#include "engine/MidiCntrState.h"
#include "widgets/FontResolver.h"

namespace
{
constexpr int fxChainBankType = 156;
constexpr int boxWidth = 950;
constexpr int gridLeft = 30;
constexpr int gridTop = 132;
constexpr int gridWidth = 274;
constexpr int gridHeight = 476;
} // namespace

FxcSelClass::FxcSelClass (MidiCntrState& owner)
    : engine (owner)
{
    setOpaque (true);
}

FxcSelClass::~FxcSelClass() = default;

void FxcSelClass::makeList (int newChannel, int newSlotKind)
{
    listMode = newSlotKind;

    if (grid != nullptr)
        removeChildComponent (grid.get());

    grid = std::make_unique<StsGrid> (engine.model.bankForType (fxChainBankType));
    grid->setColumnWidths ({ 50, 180 });
    grid->columnCount = 2;
    addAndMakeVisible (*grid);
    grid->addChangeListener (this);
    grid->subId = newChannel;
    grid->gridId = newSlotKind;
    grid->setContent (GridListType::notEmpty, 0);
}

void FxcSelClass::showPage (int newChannel, int newSlotKind, int x, int y, int w, int h, int chainId)
{
    channel = newChannel;
    slotKind = newSlotKind;
    chain = chainId;
    shown = true;
    engine.setCurrentPage (pageId);

    if (grid != nullptr)
        grid->setBounds ((w - boxWidth) / 2 + gridLeft, gridTop, gridWidth, gridHeight);

    showChain (newChannel, newSlotKind, chainId);
    setAlwaysOnTop (false);
    setAlwaysOnTop (true);
    setBounds (x, y, w, h);
    setVisible (true);
}

void FxcSelClass::showChain (int forChannel, int forSlotKind, int chainId)
{
    if (forChannel != channel || forSlotKind != slotKind)
        return;

    chain = chainId;
    repaint();
}

void FxcSelClass::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff191919));
    g.setColour (juce::Colour (0xff5a5a5a));
    g.setFont (FontResolver::arial (28.0f, juce::Font::bold));
    g.drawText ("FX CHAIN " + juce::String (chain), getLocalBounds(), juce::Justification::centred, false);
}

void FxcSelClass::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (grid == nullptr || source != grid.get())
        return;

    for (const auto word : grid->takeEvents())
        events.push_back (word);
    sendChangeMessage();
}
