#include "pages/ZonesArray.h"

#include "widgets/FontResolver.h"
#include "widgets/SkinImages.h"

namespace
{
/** One value control of a zone row; y is the offset from the row's top
    (28 px per row). */
struct ZoneRowControl
{
    TovkCont ZonesArray::Row::*control;
    const char* caption;
    int kind;
    int formatCode;
    int minimum, maximum, startValue;
    int x, y, w, h;
    int fieldCode;
    int addressField;
};

// Status lies left of the rows and is never shown: it only holds the zone's
// status, which decides the overlay.
const ZoneRowControl zoneRowControls[] = {
    { &ZonesArray::Row::programAssign, "Program Assign", TovkCont::programField, 2100, 0, 8191, 0, 25, 9, 140, 22, 93, ZonesArray::programField },
    { &ZonesArray::Row::keyLow, "Key Zone Low", TovkCont::stepperField, 777, 0, 127, 0, 168, 10, 36, 18, 17, ZonesArray::lowKeyField },
    { &ZonesArray::Row::keyHigh, "Key Zone High", TovkCont::stepperField, 777, 0, 127, 0, 552, 10, 36, 18, 18, ZonesArray::highKeyField },
    { &ZonesArray::Row::status, "Status", TovkCont::dropDownBox, 327, 1, 2, 1, -100, 9, 80, 18, 2, 0 },
};

constexpr juce::uint8 zoneEditKind = 5;
constexpr juce::int16 zoneGroup = 43;
constexpr float keyDragStep = 3.0f;

constexpr int stripLeft = 206;
constexpr int stripTop = 11;
constexpr int stripWidth = 341;
constexpr int stripHeight = 14;

constexpr int labelWidth = 18;
} // namespace

ZonesArray::Row::Row (MidiCntrState& engine)
    : keyLow (engine)
    , keyHigh (engine)
    , programAssign (engine)
    , status (engine)
{
}

ZonesArray::ZonesArray (MidiCntrState& engine)
{
    for (int i = 0; i < numRows; ++i)
    {
        rows[(size_t) i] = std::make_unique<Row> (engine);
        setUpRow (i);
    }
}

ZonesArray::~ZonesArray() = default;

void ZonesArray::setUpRow (int i)
{
    auto& r = row (i);
    const int top = rowPitch * i;

    addChildComponent (r.veil);
    r.veil.setBounds (0, 0, 0, 0);

    for (const auto& desc : zoneRowControls)
    {
        auto& c = r.*(desc.control);
        c.sendKind = zoneEditKind;
        c.group = zoneGroup;
        c.index = 0;
        c.channel = 0;
        c.allChannels = false;
        c.address1 = (juce::uint8) i;
        c.address2 = 0;
        c.address3 = 0;
        c.address4 = desc.addressField;
        c.fieldCode = (juce::uint8) desc.fieldCode;
        c.id = desc.fieldCode;
        c.caption = desc.caption;
        c.formatCode = desc.formatCode;
        c.minimum = desc.minimum;
        c.maximum = desc.maximum;
        c.value = desc.startValue;
        c.setKind (desc.x, top + desc.y, desc.w, desc.h, desc.kind);
        addChildComponent (c);
    }

    r.keyLow.dragSensitivity = keyDragStep;
    r.keyHigh.dragSensitivity = keyDragStep;
    r.programAssign.valueColour = juce::Colour (0xffffffff);
    r.programAssign.valueFontStyle = 1;
    r.programAssign.valueJustification = juce::Justification::centred;

    r.strip.setBounds (stripLeft, top + stripTop, stripWidth, stripHeight);
    addChildComponent (r.strip);

    for (juce::ChangeBroadcaster* source : { (juce::ChangeBroadcaster*) &r.veil, (juce::ChangeBroadcaster*) &r.keyLow,
                                             (juce::ChangeBroadcaster*) &r.keyHigh, (juce::ChangeBroadcaster*) &r.programAssign,
                                             (juce::ChangeBroadcaster*) &r.strip })
        source->addChangeListener (this);

    r.programAssign.setVisible (true);
    r.keyLow.setVisible (true);
    r.keyHigh.setVisible (true);
    r.strip.setVisible (true);
}

//==============================================================================
void ZonesArray::paint (juce::Graphics& g)
{
    // Program Assign sits on the rows' own field picture in place of its
    // kind's bar. Taken here, before the fields' first paint, and not when
    // the rows are built: a host that only scans the plug-in decodes nothing.
    if (! programFieldLoaded)
    {
        const auto field = skinImage (SkinGeometry::ImageId::zoneProgramField);
        for (auto& r : rows)
            r->programAssign.bodyImage = field;
        programFieldLoaded = true;
    }

    g.fillAll (juce::Colour (0xff161616));
    g.setColour (juce::Colour (0xffdddddd));
    g.setFont (FontResolver::arial (11.0f, juce::Font::plain));
    for (int k = 1; k <= rowsInUse(); ++k)
        g.drawText (juce::String (k) + ".", 0, firstRowTop + rowPitch * (k - 1), labelWidth, rowPitch, juce::Justification::centredRight, false);
}

//==============================================================================
void ZonesArray::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Nothing reads the controls' value words (17) or pick-list requests
    // (18): Program Assign opens no list. Emptied here so they cannot pile up.
    emptyControlQueues();

    for (int i = 0; i < numRows; ++i)
    {
        auto& r = row (i);

        // The partner key moves only when it must, and is then sent too, so
        // the instrument holds the range the row shows; an equal pair sends
        // nothing more, so the two never answer each other.
        if (source == &r.keyLow)
        {
            if (r.keyLow.value > r.keyHigh.value)
                r.keyHigh.setValueAndNotify (r.keyLow.value);
            followKeys (r);
            return;
        }

        if (source == &r.keyHigh)
        {
            if (r.keyLow.value > r.keyHigh.value)
                r.keyLow.setValueAndNotify (r.keyHigh.value);
            followKeys (r);
            return;
        }

        if (source == &r.strip)
        {
            // Both are sent even when unchanged: a click resends the zone.
            r.keyLow.setValueAndNotify (r.strip.lowKey);
            r.keyHigh.setValueAndNotify (r.strip.highKey);
            return;
        }

        if (source == &r.veil)
        {
            touchedRow = i;
            sendChangeMessage();
            return;
        }
    }
}

void ZonesArray::emptyControlQueues()
{
    for (auto& r : rows)
        for (auto* c : { &r->programAssign, &r->keyLow, &r->keyHigh, &r->status })
            c->takeEvents();
}

void ZonesArray::followKeys (Row& r)
{
    r.strip.lowKey = r.keyLow.value;
    r.strip.highKey = r.keyHigh.value;
    r.strip.repaint();
}
