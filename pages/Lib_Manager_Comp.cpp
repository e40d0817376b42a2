#include "pages/Lib_Manager_Comp.h"

#include "plugin/VanticAudioProcessor.h"
#include "widgets/FontResolver.h"

namespace
{
constexpr int bandTop = 4;
constexpr int bandHeight = 20;
constexpr int dragBandBottom = 19;
constexpr int viewTop = 50;
constexpr int viewBottomGap = 92;
const juce::Rectangle<int> notePlayerBounds { 100, 4, 200, 20 };
const juce::Rectangle<int> windowToolsBounds { 2, 3, 54, 22 };
} // namespace

Lib_Manager_Comp::Lib_Manager_Comp (VanticAudioProcessor& owner)
    : processor (owner)
    , notePlayer (owner.engine)
{
    buttons[0] = std::make_unique<LibBut> ("DONE", doneId);
    buttons[1] = std::make_unique<LibBut> ("PRESET BANK", presetBankId);
    buttons[2] = std::make_unique<LibBut> ("LIBRARY", libraryId);
    for (auto& b : buttons)
    {
        addAndMakeVisible (*b);
        b->addListener (this);
    }

    addAndMakeVisible (windowTools);
    windowTools.addListener (this);

    // Opens on the PRESET BANK view, as a click on its button would.
    buttons[1]->triggerClick();

    notePlayer.backgroundColour = juce::Colour (0x000a0a0a);
    notePlayer.textColour = juce::Colour (0xffffffff);
    addAndMakeVisible (notePlayer);
    notePlayer.setBounds (notePlayerBounds);
}

Lib_Manager_Comp::~Lib_Manager_Comp() = default;

void Lib_Manager_Comp::libButClicked (LibBut*, int id)
{
    if (id == presetBankId)
        showView ("PRESET BANK");
    else if (id == libraryId)
        showView ("LIBRARY");
    else if (id == doneId)
        finish();
}

void Lib_Manager_Comp::windowToolClicked (int code)
{
    if (code == WinMovCan::closeTool)
        finish();
}

void Lib_Manager_Comp::finish()
{
    result = finishedResult;
    sendChangeMessage();
}

void Lib_Manager_Comp::showView (const juce::String& name)
{
    if (viewName != name)
    {
        viewName = name;
        repaint();
    }
    resized();
}

void Lib_Manager_Comp::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    windowTools.setBounds (windowToolsBounds);
    buttons[1]->setBounds (20, 22, 100, 34);
    buttons[2]->setBounds (130, 22, 100, 34);
    buttons[0]->setBounds (w - 120, h - 40, 100, 34);
}

void Lib_Manager_Comp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff373535));
    g.setColour (juce::Colour (0xff0a0a0a));
    g.fillRect (0, bandTop, getWidth(), bandHeight);

    g.setColour (juce::Colour (0xffede9e9));
    g.setFont (FontResolver::arial (15.0f, juce::Font::plain));
    g.drawText ("Tamro CHANNELS ARRANGEMENTS: " + viewName, 0, bandTop, getWidth(), bandHeight, juce::Justification::centred, true);

    // Where the chosen view will stand.
    const auto view = juce::Rectangle<int> (0, viewTop, getWidth(), juce::jmax (0, getHeight() - viewBottomGap));
    g.setColour (juce::Colour (0xff5a5a5a));
    g.setFont (FontResolver::arial (28.0f, juce::Font::bold));
    g.drawText (viewName, view, juce::Justification::centred, false);
}

void Lib_Manager_Comp::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (e.y <= dragBandBottom ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void Lib_Manager_Comp::mouseDown (const juce::MouseEvent& e)
{
    dragging = e.y <= dragBandBottom;
    pressPosition = e.getPosition();
}

void Lib_Manager_Comp::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging && window != nullptr)
        window->setTopLeftPosition (window->getPosition() + e.getPosition() - pressPosition);
}
