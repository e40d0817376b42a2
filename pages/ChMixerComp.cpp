/*
 * Builds the channel mixer page: a header of program slots above a row of strips, each strip
 * holding one channel's controls. The page picture (panel, outlined strip templates and a light
 * gradient) is rendered once and cut into per-strip backgrounds; under the embedded skin these
 * images are shared by every editor. Control edits arrive through stsContChanged, are shown on the
 * page and passed on to the processor. Header slot events and strip-touch words are collected in
 * events and announced with a change message. showProgram and showParameter refresh shown values
 * from the parameter table.
 */
#include "pages/ChMixerComp.h"

#include "model/PanelEventWord.h"
#include "model/ProgramCategory.h"
#include "params/ParameterTable.h"
#include "plugin/VanticAudioProcessor.h"
#include "widgets/FeelAndLook.h"
#include "widgets/FontResolver.h"
#include "widgets/SkinImages.h"

namespace
{
// The strip template: the outlines of the strip and its four boxes, and the
// two captions that belong to no control.
const juce::Colour mixerOutlineColour { 0xff5b5b5b };
const juce::Colour mixerCaptionColour { 0xffbbbbbb };
constexpr float mixerStripCorner = 4.0f;
// Box outlines in strip coordinates, drawn over the strip's rounded outline.
const juce::Rectangle<int> mixerStripBoxes[] = { { 0, 0, 58, 56 }, { 0, 78, 58, 108 }, { 0, 185, 58, 108 }, { 0, 292, 58, 83 } };

struct MixerCaption
{
    const char* text;
    juce::Rectangle<int> area;
};

const MixerCaption mixerStripCaptions[] = { { "Output", { 12, 26, 34, 16 } }, { "Alloc.", { 2, 61, 34, 16 } } };

// The page picture: the panel, then a light falling from the top left over
// the strips.
const juce::Colour mixerPanelShade { 0x44000000 };
const juce::Colour mixerLightFrom { 0x1ac3c3c3 };
const juce::Colour mixerLightTo { 0x68030403 };
// The gradient runs from the start point to the end point and fills only the page area.
const juce::Point<float> mixerLightStart { 40.0f, 232.0f };
const juce::Point<float> mixerLightEnd { 1168.0f, 616.0f };
const juce::Rectangle<int> mixerLightArea { 0, 0, 976, 626 };

// Program numbers show at least this many digits.
constexpr int mixerNumberDigits = 4;

// Program record bytes: the name, and the category byte behind it.
constexpr int mixerNameLength = 20;
// The name takes record bytes 0 to 19; the category is the signed byte at 30.
constexpr int mixerCategoryByte = 30;

// The rows a program refresh repeats: all shown rows but the program itself.
constexpr int mixerRefreshedRows[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, MixerRow::solo, MixerRow::mute };

// Rows 0 to 13 carry a control that reports to the page.
constexpr int mixerReportingRows = MixerRow::mute + 1;

// Touching one of these three rows also queues a strip-touch event, in addition to the edit.
bool isChainRow (int row)
{
    return row == MixerRow::insertChain || row == MixerRow::aux1Chain || row == MixerRow::aux2Chain;
}

// The pictures depend on nothing but the skin, so every editor of every
// instance under the program's own skin draws the same ones: rendering them
// per editor cost most of an editor's first paint. Message thread.
struct MixerSharedPictures
{
    juce::Image page;
    std::array<juce::Image, ChMixerComp::numStrips> strips;
};

// Returns null for any skin other than the embedded one, so such editors render and keep their own
// pictures. The static is created on the first call made under the embedded skin.
MixerSharedPictures* mixerSharedPictures()
{
    if (&SkinImages::current() != &SkinImages::embedded())
        return nullptr;
    static MixerSharedPictures shared;
    return &shared;
}
} // namespace

ChMixerComp::ChMixerComp (VanticAudioProcessor& owner)
    : processor (owner)
{
    // The gaps between the strips belong to the editor below.
    setInterceptsMouseClicks (false, true);

    addAndMakeVisible (header);
    // The page listens to every header slot so that it can forward the slot's events as its own.
    for (int i = 0; i < MixButt::numSlots; ++i)
        header.slot (i).addChangeListener (this);

    const auto& table = processor.engine.parameterTable;

    for (int k = 0; k < numStrips; ++k)
    {
        auto& s = strips[(size_t) k];
        // Each strip gets its background from stripBackground with its own index, which the lambda
        // captures by value.
        s = std::make_unique<Mixer_Channel> (processor.engine, k, [this, k]
                                             { return stripBackground (k); });
        addAndMakeVisible (*s);

        // Only the reporting rows are wired; each control carries its row as id, its channel as
        // index, and the group of its parameter-table row.
        for (int l = 0; l < mixerReportingRows; ++l)
        {
            auto& c = s->control (l);
            c.addListener (this);
            c.id = l;
            c.index = k;
            c.group = table.group (ParameterTable::mixerRowOf (k, l));
            c.setVisible (true);
        }
    }

    setSize (MixButt::rowWidth, pictureHeight);
}

ChMixerComp::~ChMixerComp() = default;

//==============================================================================
juce::Image ChMixerComp::renderStripTemplate()
{
    // A transparent ARGB image, so the panel shows through everywhere except the outlines and
    // captions.
    juce::Image strip (juce::Image::ARGB, stripWidth, stripHeight, true);
    juce::Graphics g (strip);

    g.setColour (mixerOutlineColour);
    g.drawRoundedRectangle (0.0f, 0.0f, (float) stripWidth, (float) stripHeight, mixerStripCorner, 1.0f);
    for (const auto& box : mixerStripBoxes)
        g.drawRect (box, 1);

    g.setColour (mixerCaptionColour);
    g.setFont (FontResolver::arial (11.0f));
    for (const auto& caption : mixerStripCaptions)
        g.drawText (caption.text, caption.area, juce::Justification::centred, false);

    return strip;
}

juce::Image ChMixerComp::renderPicture (FeelAndLook& skin)
{
    juce::Image page (juce::Image::RGB, pictureWidth, pictureHeight, true);
    juce::Graphics g (page);

    skin.drawPanel (g, pictureWidth, pictureHeight, mixerPanelShade);

    const auto strip = renderStripTemplate();
    // Strip i is drawn at x = stripPitch * i; cutStripBackground later reads from the same
    // positions.
    for (int i = 0; i < numStrips; ++i)
        g.drawImageAt (strip, stripPitch * i, stripTop);

    g.setGradientFill (juce::ColourGradient (mixerLightFrom, mixerLightStart, mixerLightTo, mixerLightEnd, false));
    g.fillRect (mixerLightArea);

    return page;
}

const juce::Image& ChMixerComp::picture()
{
    // The picture is made once per page. It is taken from the shared store when present, otherwise
    // rendered, and then stored back so later editors reuse it.
    if (! pagePicture.isValid())
    {
        auto* shared = mixerSharedPictures();
        if (shared != nullptr && shared->page.isValid())
            pagePicture = shared->page;
        else
            pagePicture = renderPicture (FeelAndLook::of (processor.engine));

        if (shared != nullptr)
            shared->page = pagePicture;
    }
    return pagePicture;
}

juce::Image ChMixerComp::stripBackground (int channel)
{
    auto* shared = mixerSharedPictures();
    // For another skin or a channel out of range the background is cut again on every call and
    // never cached.
    if (shared == nullptr || ! juce::isPositiveAndBelow (channel, numStrips))
        return cutStripBackground (picture(), channel);

    auto& strip = shared->strips[(size_t) channel];
    // Each channel's background is cut once and then shared across editors.
    if (! strip.isValid())
        strip = cutStripBackground (picture(), channel);
    return strip;
}

juce::Image ChMixerComp::cutStripBackground (const juce::Image& source, int channel)
{
    juce::Image background (juce::Image::RGB, stripWidth, stripHeight, true);
    juce::Graphics g (background);
    // The negative offset places strip channel's area of the page picture at the image origin.
    g.drawImageAt (source, -stripPitch * channel, -stripTop);
    return background;
}

//==============================================================================
void ChMixerComp::setPageBounds (int x, int y, int w, int h)
{
    setBounds (x, y, w, h);

    // The header and the strips share the same left edge, computed from the page width.
    const int x0 = firstStripX (w);
    header.setBounds (x0, 0, w, MixButt::rowHeight);
    for (int i = 0; i < numStrips; ++i)
        strips[(size_t) i]->setBounds (x0 + stripPitch * i, stripTop, stripWidth, stripHeight);
}

void ChMixerComp::paint (juce::Graphics&) {}

//==============================================================================
void ChMixerComp::showProgram (int row, int value)
{
    const auto& table = processor.engine.parameterTable;
    // Only mixer rows whose index lies within the strip's rows are shown.
    if (! table.contains (row) || table.group (row) != ParameterGroup::mixer || table.paramIndex (row) > Mixer_Channel::rowLimit)
        return;

    const int c = table.channel (row);
    if (c < 0 || c >= numStrips)
        return;

    // Pads with zeros to four digits: 7 shows as 0007, while 12345 stays as it is.
    auto number = juce::String (value);
    while (number.length() < mixerNumberDigits)
        number = "0" + number;
    header.slot (c).setNumberText (number);

    // The channel's own copy of its program record: a short one gives no
    // name characters and no category for what it lacks.
    juce::MemoryBlock record;
    // With no program edit for the channel the record stays empty, which gives an empty name and
    // category 0.
    if (auto* edit = processor.engine.model.programEdits[c])
        record = edit->getProgramBytes();

    const auto* bytes = static_cast<const juce::uint8*> (record.getData());
    const int size = (int) record.getSize();

    juce::String name;
    // Only bytes 1 to 127 become characters; any other byte is skipped rather than replaced, so
    // zero padding shortens the name.
    for (int i = 0; i < juce::jmin (mixerNameLength, size); ++i)
        if (bytes[i] >= 1 && bytes[i] <= 127)
            name += juce::String::charToString ((juce::juce_wchar) bytes[i]);
    header.slot (c).setName (name);

    // A record of 30 bytes or fewer has no category byte and shows category 0.
    const int category = size > mixerCategoryByte ? (int) (juce::int8) bytes[mixerCategoryByte] : 0;
    strip (c).categorySlot().setCategoryText (programCategoryName (category));

    // After a program change, each listed row shows its current table value again.
    for (const int k : mixerRefreshedRows)
    {
        const int refreshed = ParameterTable::mixerRowOf (c, k);
        showParameter (refreshed, table.value (refreshed));
    }
}

void ChMixerComp::showParameter (int row, int value)
{
    const auto& table = processor.engine.parameterTable;
    if (! table.contains (row) || table.group (row) != ParameterGroup::mixer)
        return;

    const int index = table.paramIndex (row);
    const int c = table.channel (row);
    if (index < 0 || index > Mixer_Channel::rowLimit || c < 0 || c >= numStrips)
        return;

    strip (c).control (index).setValue (value, processor.engine.model.formatValue (table.formatCode (row), value));
}

void ChMixerComp::handleEvent (juce::uint64 word, bool send)
{
    // Only dragged or stepped events that are being sent are handled.
    const int code = PanelEventWord::code (word);
    if (! send || (code != StsCont::draggedCode && code != StsCont::steppedCode))
        return;

    // A row past the strip's controls would reach into the next channel's
    // rows, or past the mixer into the controller rows.
    const int row = PanelEventWord::id (word);
    if (row > Mixer_Channel::rowLimit)
        return;

    const int id = ParameterTable::mixerRowOf (PanelEventWord::channel (word), row);
    const int value = PanelEventWord::value (word);

    if (row == MixerRow::program)
        showProgram (id, value);
    else
        showParameter (id, value);

    // The edit reaches the processor after it has been shown on the page.
    processor.applyParameterEdit (id, value);
}

void ChMixerComp::queueStripTouch (int type, int channel)
{
    // Type and channel share one field: type 3 on channel 5 gives 3 * 16 + 5 = 53.
    events.push_back (PanelEventWord::make (stripTouchCode, 0, type * 16 + channel, 0));
    sendChangeMessage();
}

int ChMixerComp::stripControlCount (int channel) const
{
    // Every valid channel has the same number of controls; any other channel has none.
    return channel >= 0 && channel < numStrips ? Mixer_Channel::numControls : 0;
}

//==============================================================================
void ChMixerComp::stsContChanged (StsCont* source, juce::uint64 word)
{
    // The source is found by comparing pointers over the reporting rows; a source that matches
    // none is ignored.
    for (int i = 0; i < numStrips; ++i)
        for (int j = 0; j < mixerReportingRows; ++j)
            if (&strips[(size_t) i]->control (j) == source)
            {
                handleEvent (word, true);
                if (isChainRow (j))
                    queueStripTouch (j, i);
                return;
            }
}

void ChMixerComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (int i = 0; i < MixButt::numSlots; ++i)
    {
        auto& slot = header.slot (i);
        if (source != &slot)
            continue;

        // std::exchange empties the slot's list as it takes it, so each word is forwarded only
        // once.
        for (const auto word : std::exchange (slot.events, {}))
            events.push_back (word);
        sendChangeMessage();
        return;
    }
}
