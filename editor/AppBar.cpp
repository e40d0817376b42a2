#include "editor/AppBar.h"

namespace
{
struct TabSpec
{
    AppBar::TabRole role;
    const char* text;
    int id; // the command the tab asks for
    int x, y, w, h; // home rectangle in the bar
};

constexpr TabSpec tabSpecs[] = {
    { AppBar::programTab, "PROGRAM", 301, 42, 12, 96, 33 },
    { AppBar::multiTab, "MULTI", 302, 143, 12, 96, 33 },
    { AppBar::mixerTab, "MIXER", 816, 252, 12, 90, 33 },
    { AppBar::controlsTab, "CONTROLS", 817, 347, 12, 90, 33 },
    { AppBar::midiTab, "MIDI", 77, 477, 12, 60, 33 },
    { AppBar::keysTab, "KEYS", 967, 542, 12, 60, 33 },
    { AppBar::aboutTab, "ABOUT", 888, 607, 12, 60, 33 },
};

constexpr int tabBoxHeight = 20;
constexpr float tabFontHeight = 12.0f;
constexpr juce::uint32 shadowColour = 0x6c000000;
} // namespace

AppBar::AppBar (MidiCntrState& owner)
    : engine (owner)
    , menuButton (owner)
{
    for (const auto& spec : tabSpecs)
    {
        auto tab = std::make_unique<StsBut> (spec.text, spec.id, true, tabBoxHeight, tabFontHeight);
        tab->homeBounds = { spec.x, spec.y, spec.w, spec.h };
        tab->setBounds (tab->homeBounds);
        tab->addListener (this);
        tabs[(size_t) spec.role] = std::move (tab);
    }

    for (auto& tab : tabs)
        addAndMakeVisible (*tab);

    menuButton.setBounds (0, 14, 36, 36);
    menuButton.addChangeListener (this);
    addAndMakeVisible (menuButton);

    // Kept as a child but never shown: it takes no input and draws nothing.
    addChildComponent (windowTools);

    setSize (1024, 64);
}

AppBar::~AppBar()
{
    menuButton.removeChangeListener (this);
}

void AppBar::paint (juce::Graphics& g)
{
    // A shadow 2 px right of and below each visible tab's box, at its home
    // place (the tabs are not moved in this editor).
    g.setColour (juce::Colour (shadowColour));
    for (const auto& tab : tabs)
    {
        if (! tab->isVisible())
            continue;

        const auto home = tab->homeBounds;
        const int boxTop = home.getY() + (home.getHeight() - tab->boxHeight) / 2;
        g.fillRoundedRectangle (juce::Rectangle<int> (home.getX() + 2, boxTop + 2, home.getWidth(), 23).toFloat(), 3.0f);
    }
}

void AppBar::resized()
{
    windowTools.setBounds (2, 1, 54, 22);
}

void AppBar::mouseDrag (const juce::MouseEvent&)
{
    announce (dragCommand);
}

void AppBar::stsbutClicked (StsBut*, int buttonId)
{
    announce (buttonId);
}

void AppBar::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &menuButton)
        announce (menuButton.value);
}

void AppBar::announce (int newCommand)
{
    command = newCommand;
    commandsNotTaken.push_back (newCommand);
    sendChangeMessage();
}
