#include "pages/kontrols.h"

#include "widgets/FontResolver.h"

namespace
{
constexpr juce::uint32 pageColour = 0xff191919;
constexpr int pictureWidth = 52;
constexpr int pictureHeight = 40;
constexpr int picturePitch = 58;
constexpr int picturesTop = 520;
constexpr int wheelsTop = 60;
} // namespace

kontrols::kontrols (VanticAudioProcessor& owner)
    : processor (owner)
{
    addAndMakeVisible (pitchWheel);
    addAndMakeVisible (modWheel);
    for (auto& picture : stripPictures)
    {
        picture = std::make_unique<ChannelCntrClass>();
        addAndMakeVisible (*picture);
    }
}

kontrols::~kontrols() = default;

void kontrols::selectChannel (int channel)
{
    if (channel < 0 || channel >= (int) stripPictures.size())
        return;

    shownChannel = channel;
    repaint();
}

void kontrols::setPageBounds (int x, int y, int w, int h)
{
    setBounds (x, y, w, h);

    const int left = panelLeft();
    pitchWheel.setBounds (left + 20, panelTop + wheelsTop, pitchWheel.drawWidth, pitchWheel.drawHeight);
    modWheel.setBounds (left + 80, panelTop + wheelsTop, modWheel.drawWidth, modWheel.drawHeight);
    for (int c = 0; c < (int) stripPictures.size(); ++c)
        stripPictures[(size_t) c]->setBounds (left + 10 + c * picturePitch, panelTop + picturesTop, pictureWidth, pictureHeight);
}

void kontrols::refreshAll() {}

void kontrols::parameterChanged (int, int) {}

void kontrols::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (pageColour));

    g.setColour (juce::Colour (0xff5a5a5a));
    g.setFont (FontResolver::arial (28.0f, juce::Font::bold));
    g.drawText ("CONTROLS", getLocalBounds(), juce::Justification::centred, false);

    g.setColour (juce::Colour (0xff8a8a8a));
    g.setFont (FontResolver::arial (14.0f, juce::Font::plain));
    g.drawText ("CHANNEL " + juce::String (shownChannel + 1), panelLeft(), panelTop, panelWidth, 24, juce::Justification::centred, false);
}
