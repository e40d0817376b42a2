#include "pages/PrgSelClass.h"

#include "plugin/VanticAudioProcessor.h"
#include "widgets/FontResolver.h"

namespace
{
const juce::Rectangle<int> listParking { -2000, -100, 50, 50 };
constexpr int listLeft = 20;
} // namespace

PrgSelClass::PrgSelClass (VanticAudioProcessor& owner)
    : processor (owner)
    , programList (owner.engine)
{
    // The list stays hidden and parked until the page opens it.
    addChildComponent (programList);
    programList.setBounds (listParking);
    programList.getGrid().addChangeListener (this);
}

PrgSelClass::~PrgSelClass()
{
    stopTimer();
}

void PrgSelClass::addListener (PrgSelListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

void PrgSelClass::showPage (int channel, int x, int y, int w, int h)
{
    shownChannel = channel;
    shown = true;
    toFront (false);
    setVisible (true);
    setBounds (x, y, w, h);

    // Until the page has the program display that opens and closes it, the
    // list stays open over the page; showing it makes the page current.
    programList.showPage (channel, w, h);
}

void PrgSelClass::parameterChanged (int, int) {}

void PrgSelClass::requestReload (int channel, int program)
{
    reloadChannel = channel;
    reloadProgram = program;
    stopTimer();
    reloadDeadline.restart (*this, reloadDelayMs);
}

void PrgSelClass::timerCallback()
{
    if (! reloadDeadline.hasPassed (*this))
        return;

    stopTimer();
    reload (reloadChannel, reloadProgram);
}

void PrgSelClass::reload (int, int) {}

void PrgSelClass::resized()
{
    if (programList.shown)
        programList.setBounds (getLocalBounds());
}

void PrgSelClass::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff5a5a5a));
    g.setFont (FontResolver::arial (28.0f, juce::Font::bold));
    g.drawText ("PROGRAM  " + juce::String (shownChannel + 1), getLocalBounds().withTrimmedLeft (listLeft + ProgPanel::listWidth), juce::Justification::centred, false);
}

void PrgSelClass::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // A listener may open or close pages: it is called with the lock
    // released and on a copy of the list.
    for (const auto word : programList.getGrid().takeEvents())
    {
        juce::Array<PrgSelListener*> toTell;
        {
            const juce::ScopedLock sl (listenerLock);
            toTell = listeners;
        }
        for (auto* listener : toTell)
            listener->programSelectorEvent (word);
    }
}
