#include "pages/Lib_Manager_Comp.h"

#include "library/FileMan.h"
#include "model/UserDataFolder.h"
#include "pages/LibClass.h"
#include "pages/Plugin_Bank.h"
#include "plugin/VanticAudioProcessor.h"
#include "widgets/NativeFileDialog.h"

#include <utility>

namespace
{
constexpr int bandTop = 4;
constexpr int bandHeight = 20;
constexpr int dragBandBottom = 19;
constexpr int viewTop = 50;
constexpr int viewBottomGap = 92;
constexpr int builtViewWidth = 500;
constexpr int builtViewHeight = 600;
const juce::Rectangle<int> notePlayerBounds { 100, 4, 200, 20 };
const juce::Rectangle<int> windowToolsBounds { 2, 3, 54, 22 };

std::unique_ptr<FileDialog> screenDialogUnless (FileDialog* given)
{
    if (given != nullptr)
        return {};

    return std::make_unique<NativeFileDialog>();
}
} // namespace

Lib_Manager_Comp::Lib_Manager_Comp (VanticAudioProcessor& owner, FileDialog* dialog)
    : processor (owner)
    , ownDialog (screenDialogUnless (dialog))
    , fileDialog (dialog != nullptr ? *dialog : *ownDialog)
    , notePlayer (owner.engine)
{
    buttons[doneIndex] = std::make_unique<LibBut> ("DONE", doneId);
    buttons[presetBankIndex] = std::make_unique<LibBut> ("PRESET BANK", presetBankId);
    buttons[libraryIndex] = std::make_unique<LibBut> ("LIBRARY", libraryId);
    for (auto& b : buttons)
    {
        addAndMakeVisible (*b);
        b->addListener (this);
    }

    addAndMakeVisible (windowTools);
    windowTools.addListener (this);

    // DONE acts on its press; its release tells when the window may go.
    buttons[doneIndex]->addMouseListener (this, false);

    // Opens on the PRESET BANK view, as a click on its button would.
    buttons[presetBankIndex]->triggerClick();

    notePlayer.backgroundColour = juce::Colour (0x000a0a0a);
    notePlayer.textColour = juce::Colour (0xffffffff);
    addAndMakeVisible (notePlayer);
    notePlayer.setBounds (notePlayerBounds);
}

Lib_Manager_Comp::~Lib_Manager_Comp()
{
    for (auto i = buttons.size(); i-- > 0;)
        buttons[i].reset();

    // Going with the editor or the host, the LIBRARY view saves its list or
    // keeps it for the next view.
    libraryView.reset();
    presetBankView.reset();
}

juce::File Lib_Manager_Comp::libraryFile()
{
    return UserDataFolder::tamro().getChildFile ("Lib.tamroarrlib");
}

void Lib_Manager_Comp::libButClicked (LibBut*, int id)
{
    if (id == presetBankId)
        showPresetBankView();
    else if (id == libraryId)
        showLibraryView();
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
    // The LIBRARY view saves first: a list it could not save keeps the
    // window open, the user told why.
    if (libraryView != nullptr && ! libraryView->saveBeforeLeaving())
        return;

    result = finishedResult;

    // Gone while the button is still held, the window would take the
    // release with it: where the pointer rests on no window of the plug-in,
    // no window hears it, and the next press in the editor is taken for the
    // rest of this one and lost. The window goes once the button is up.
    if (juce::Desktop::getInstance().getNumDraggingMouseSources() > 0)
    {
        finishOnRelease = true;
        return;
    }

    sendChangeMessage();
}

void Lib_Manager_Comp::mouseUp (const juce::MouseEvent&)
{
    if (! std::exchange (finishOnRelease, false))
        return;

    sendChangeMessage();
}

void Lib_Manager_Comp::showPresetBankView()
{
    if (libraryView != nullptr && ! libraryView->saveBeforeLeaving())
        return;

    libraryView.reset();

    if (presetBankView != nullptr)
    {
        resized();
        return;
    }

    presetBankView = std::make_unique<Plugin_Bank> (processor, fileDialog);
    presetBankView->setSize (builtViewWidth, builtViewHeight);
    addAndMakeVisible (*presetBankView);
    viewName = "PRESET BANK";
    repaint();
    resized();
}

void Lib_Manager_Comp::showLibraryView()
{
    presetBankView.reset();

    if (libraryView != nullptr)
    {
        resized();
        return;
    }

    libraryView = std::make_unique<LibClass> (processor, libraryFile(), fileDialog);
    libraryView->setSize (builtViewWidth, builtViewHeight);
    addAndMakeVisible (*libraryView);
    viewName = "LIBRARY";
    repaint();
    resized();
}

juce::Component* Lib_Manager_Comp::currentView() const noexcept
{
    if (libraryView != nullptr)
        return libraryView.get();

    return presetBankView.get();
}

void Lib_Manager_Comp::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    windowTools.setBounds (windowToolsBounds);

    if (auto* view = currentView())
        view->setBounds (0, viewTop, w, h - viewBottomGap);

    const std::array<juce::Rectangle<int>, 3> places { { { w - 120, h - 40, 100, 34 }, { 20, 22, 100, 34 }, { 130, 22, 100, 34 } } };
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        buttons[i]->setBounds (places[i]);
        buttons[i]->repaint();
    }
}

void Lib_Manager_Comp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff373535));
    g.setColour (juce::Colour (0xff0a0a0a));
    g.fillRect (0, bandTop, getWidth(), bandHeight);

    g.setColour (juce::Colour (0xffede9e9));
    g.setFont (juce::Font (15.0f, juce::Font::plain));
    g.drawText ("Tamro CHANNELS ARRANGEMENTS: " + viewName, 0, bandTop, getWidth(), bandHeight, juce::Justification::centred, true);
}

bool Lib_Manager_Comp::isOnBand (const juce::MouseEvent& e) const
{
    // DONE's events come here too, for its release, and in DONE's own
    // coordinates: only the content's own lie on the band.
    return e.eventComponent == this && e.y <= dragBandBottom;
}

void Lib_Manager_Comp::mouseMove (const juce::MouseEvent& e)
{
    if (e.eventComponent == this)
        setMouseCursor (isOnBand (e) ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void Lib_Manager_Comp::mouseDown (const juce::MouseEvent& e)
{
    dragging = isOnBand (e);
    pressPosition = e.getPosition();
}

void Lib_Manager_Comp::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging && window != nullptr)
        window->setBounds (window->getBounds() + (e.getPosition() - pressPosition));
}
