#include "pages/StpSelClass.h"

#include "engine/MidiCntrState.h"
#include "widgets/FontResolver.h"

namespace
{
constexpr int setupBankType = 155;
constexpr int gridLeft = 20;
constexpr int gridTop = 190;
constexpr int gridWidth = 274;
constexpr int gridHeight = 442;
constexpr int displayLeft = 20;
constexpr int displayTop = 20;
constexpr int zonesLeft = 340;
constexpr int zonesTop = 190;
constexpr int zonesWidth = 600;
constexpr int zonesHeight = 150;
} // namespace

StpSelClass::StpSelClass (MidiCntrState& owner)
    : engine (owner)
    , grid (owner.model.bankForType (setupBankType))
    , zones (owner)
{
    grid.setColumnWidths ({ 50, 180, 0, 0 });
    grid.columnCount = 2;
    addAndMakeVisible (grid);
    addAndMakeVisible (display);
    addAndMakeVisible (zones);
    grid.addChangeListener (this);
}

StpSelClass::~StpSelClass() = default;

void StpSelClass::addListener (StpSelListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

void StpSelClass::showPage (int x, int y, int w, int h)
{
    shown = true;
    toFront (false);
    setBounds (x, y, w, h);

    const int left = boxLeft();
    display.setTopLeftPosition (left + displayLeft, displayTop);
    zones.setBounds (left + zonesLeft, zonesTop, zonesWidth, zonesHeight);
    grid.setBounds (left + gridLeft, gridTop, gridWidth, juce::jmin (gridHeight, juce::jmax (0, h - gridTop)));
    setVisible (true);
}

void StpSelClass::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff5a5a5a));
    g.setFont (FontResolver::arial (28.0f, juce::Font::bold));
    g.drawText ("MULTI", getLocalBounds().withTrimmedLeft (boxLeft() + gridLeft + gridWidth).withTrimmedTop (zonesTop + zonesHeight), juce::Justification::centred, false);
}

void StpSelClass::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // A listener may open or close pages: it is called with the lock
    // released and on a copy of the list.
    for (const auto word : grid.takeEvents())
    {
        juce::Array<StpSelListener*> toTell;
        {
            const juce::ScopedLock sl (listenerLock);
            toTell = listeners;
        }
        for (auto* listener : toTell)
            listener->setupSelectorEvent (word);
    }
}
