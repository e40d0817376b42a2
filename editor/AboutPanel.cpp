/*
 * Provides a translucent overlay over the editor. paint fills the layer, draws the About picture
 * centred horizontally and draws the credit lines indented from the picture's left edge, while a
 * child label shows the version. The panel never closes itself. A click, or the timer's tick when
 * a positive delay was given, stops the timer and sends a change message, and the owner then calls
 * closeAndDelete. timerRunning tracks whether the timer is armed and is cleared on every path that
 * stops it.
 */
#include "editor/AboutPanel.h"

#include "engine/SettingsFile.h"
#include "widgets/FontResolver.h"
#include "widgets/SkinImages.h"

namespace
{
constexpr juce::uint32 layerColour = 0xdd000000;
constexpr juce::uint32 creditColour = 0xffdddddd;
constexpr juce::uint32 versionColour = 0xfffffbfb;
constexpr int creditIndent = 10;
// Holds one baseline per credit line. paint indexes this by line number, so it needs as many
// entries as creditLines has.
constexpr int creditBaselines[] = { 596, 612, 628 };
} // namespace

AboutPanel::AboutPanel (MidiCntrState& owner, int closeAfterMs)
    : engine (owner)
{
    // Not opaque: the layer is translucent and the editor shows through it.
    setOpaque (false);

    versionLabel.setText (versionText(), juce::dontSendNotification);
    versionLabel.setFont (FontResolver::arial (15.0f, juce::Font::plain));
    versionLabel.setJustificationType (juce::Justification::centredLeft);
    versionLabel.setEditable (false, false, false);
    versionLabel.setColour (juce::Label::textColourId, juce::Colour (versionColour));
    versionLabel.setBounds (50, 32, 150, 24);
    addAndMakeVisible (versionLabel);

    // A zero or negative delay leaves the timer off, so only a click asks for closing.
    if (closeAfterMs > 0)
    {
        timerRunning = true;
        startTimer (closeAfterMs);
    }
}

AboutPanel::~AboutPanel()
{
    stopTimer();
}

juce::String AboutPanel::versionText()
{
    // The program's version is the settings file's first default item.
    return "Version: " + SettingsFile::defaultSettings()[SettingsFile::versionItem];
}

const juce::StringArray& AboutPanel::creditLines()
{
    // Built once on first use and shared by every panel.
    static const juce::StringArray lines {
        "Sound editor for the Tamro stage keyboard.",
        "Programs, multis, mixer and controls, edited live over MIDI.",
        "Thanks to everyone who plays, tests and reports.",
    };
    return lines;
}

void AboutPanel::closeAndDelete (std::unique_ptr<AboutPanel>& panel)
{
    if (panel == nullptr)
        return;

    // Stops the timer first so no tick can send a message for a panel that is being deleted.
    // Hiding it and leaving the modal state come before the reset.
    panel->holdOpen();
    panel->setVisible (false);

    if (panel->isCurrentlyModal (false))
        panel->exitModalState (0);

    panel.reset();
}

void AboutPanel::paint (juce::Graphics& g)
{
    // Loaded on first paint and kept, then reloaded only while it is invalid.
    if (! picture.isValid())
        picture = skinImage (SkinGeometry::ImageId::aboutPicture);

    // Centres the picture: for example, a width of 1024 and a picture 600 wide give x0 = 212.
    const int x0 = (getWidth() - SkinGeometry::specOf (SkinGeometry::ImageId::aboutPicture).width) / 2;

    g.fillAll (juce::Colour (layerColour));

    g.setOpacity (1.0f);
    g.drawImageAt (picture, x0, SkinGeometry::aboutPictureTop);

    g.setColour (juce::Colour (creditColour));
    g.setFont (FontResolver::arial (13.0f, juce::Font::plain));
    for (int i = 0; i < creditLines().size(); ++i)
        g.drawSingleLineText (creditLines()[i], x0 + creditIndent, creditBaselines[i]);
}

void AboutPanel::mouseDown (const juce::MouseEvent&)
{
    // A click closes the panel, so its time can no longer run out: the timer
    // stops here rather than waiting for the owner to get the message.
    timerRunning = false;
    stopTimer();
    sendChangeMessage();
}

void AboutPanel::holdOpen()
{
    timerRunning = false;
    stopTimer();
}

void AboutPanel::timerCallback()
{
    // Stops after one tick, so each arming sends at most one close request.
    timerRunning = false;
    stopTimer();
    sendChangeMessage();
}
