/*
 * Builds the mixer cells: program and category name slots, the row of mix buttons and two channel
 * strips. Slot cells use emptySlot as their blank, a fresh NameSlot of the same kind sized to the
 * widget, so only what is written on a slot stands over it. The strip cells share one
 * MixerGalleryEngine, which renders the mixer picture on first use and gives each strip a cut of
 * it as its background. Each strip's rows are set from MixerStripValues, with their text formatted
 * by the engine's model.
 */
#include "Gallery.h"

#include "engine/MidiCntrState.h"
#include "pages/ChMixerComp.h"
#include "pages/MixButt.h"
#include "pages/Mixer_Channel.h"
#include "pages/NameSlot.h"
#include "params/ParameterTable.h"
#include "standins/VirtualMidiBackend.h"
#include "widgets/FeelAndLook.h"

namespace Gallery
{
namespace
{
// The strips' controls borrow the engine's images and format their values
// with its model; one engine with no MIDI devices serves the mixer's cells.
struct MixerGalleryEngine
{
    VirtualMidiBackend noDevices;
    MidiCntrState engine { UserDataFolder::tamro(), &noDevices };
    // The picture stays empty until the first strip factory runs, and is kept from then on.
    juce::Image picture;
};

using SharedMixerEngine = std::shared_ptr<MixerGalleryEngine>;

// This builds a left-button press the same way as the controls' pressAt, so NameSlot's own
// mouseDown takes its pressed path.
juce::MouseEvent mixerPressAt (juce::Component& component, float x, float y)
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> position (x, y);
    const auto now = juce::Time::getCurrentTime();
    return { source, position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, position, now, 1, false };
}

juce::String mixerFilledName (const char* name)
{
    // Names are padded with spaces on the right to at least 20 characters, so "Pub Piano" (9
    // characters) gains 11. Longer names are left whole.
    return juce::String (name).paddedRight (' ', 20);
}

/** A slot painted empty: its ground and face, with nothing written on it. */
Blank emptySlot (NameSlotKind kind)
{
    return [kind] (const juce::Component& widget)
    {
        auto s = std::make_unique<NameSlot> (kind, 0);
        // The slot takes its size from the widget it stands behind, so one blank fits either slot
        // height.
        s->setSize (widget.getWidth(), widget.getHeight());
        return s;
    };
}

Cell programSlot (const char* caption, const char* number, const char* name, bool pressed)
{
    return { caption, [=]
             {
                 auto s = std::make_unique<NameSlot> (NameSlotKind::program, 0);
                 s->setSize (NameSlot::width, NameSlot::programHeight);
                 s->setNumberText (number);
                 s->setName (mixerFilledName (name));
                 if (pressed)
                     s->mouseDown (mixerPressAt (*s, 10.0f, 10.0f));
                 return s;
             },
             emptySlot (NameSlotKind::program) };
}

Cell categorySlot (const char* text)
{
    return { juce::String ("category ") + text, [text]
             {
                 auto s = std::make_unique<NameSlot> (NameSlotKind::category, 0);
                 s->setSize (NameSlot::width, NameSlot::categoryHeight);
                 s->setCategoryText (text);
                 return s;
             },
             emptySlot (NameSlotKind::category) };
}

/** A strip's row values, in MixerRow order up to the level. */
struct MixerStripValues
{
    // The rows are indexed from 0 up to and including MixerRow::level, which is why the array has
    // level + 1 entries.
    int rows[MixerRow::level + 1];
    int meter;
    const char* category;
};

Cell strip (SharedMixerEngine shared, int channel, const char* caption, MixerStripValues values)
{
    return { caption, [=]
             {
                 auto& engine = shared->engine;
                 // The picture is rendered only by the first strip made; later strips and later
                 // sizes reuse it.
                 if (! shared->picture.isValid())
                     shared->picture = ChMixerComp::renderPicture (FeelAndLook::of (engine));

                 // The juce::Image copy is a shared handle, captured so the strip can cut its
                 // channel's background whenever it asks.
                 const auto picture = shared->picture;
                 auto s = std::make_unique<Mixer_Channel> (engine, channel, [picture, channel]
                                                           { return ChMixerComp::cutStripBackground (picture, channel); });
                 for (int row = 0; row <= MixerRow::level; ++row)
                 {
                     // mixerRowOf gives the parameter id for this channel and row, and its format
                     // code decides how the value is written.
                     const int id = ParameterTable::mixerRowOf (channel, row);
                     auto& control = s->control (row);
                     // Each control is made visible explicitly before its value and text are set.
                     control.setVisible (true);
                     control.setValue (values.rows[row], engine.model.formatValue (engine.parameterTable.formatCode (id), values.rows[row]));
                 }
                 s->meter().level = values.meter;
                 s->categorySlot().setCategoryText (values.category);
                 return s;
             } };
}
} // namespace

void addMixerCells (std::vector<Cell>& list)
{
    list.push_back (programSlot ("program slot", "0042", "Concert Piano", false));
    list.push_back (programSlot ("program slot pressed", "0042", "Concert Piano", true));
    list.push_back (programSlot ("program slot long", "8191", "Rich Grand 7ft", false));
    list.push_back (categorySlot ("PIANO"));
    list.push_back (categorySlot ("STRINGS/PAD"));
    list.push_back (categorySlot ("-----------"));

    list.push_back ({ "MixButt", []
                      {
                          auto row = std::make_unique<MixButt>();
                          // As wide as the strips below it, as the page places it.
                          row->setSize (ChMixerComp::stripPitch * 15 + ChMixerComp::stripWidth, MixButt::rowHeight);
                          const char* names[] = { "Concert Piano", "Rich Grand 7ft", "Pub Piano", "Warm Pad" };
                          // The names cycle every four slots, so slot 4 shows "Concert Piano"
                          // again. Numbers count from 1 and are zero-padded to four digits, so
                          // slot 0 shows "0001".
                          for (int i = 0; i < MixButt::numSlots; ++i)
                          {
                              row->slot (i).setNumberText (juce::String (i + 1).paddedLeft ('0', 4));
                              row->slot (i).setName (mixerFilledName (names[i % 4]));
                          }
                          return row;
                      } });

    // The engine is made only after the slot cells, and only the two strip cells hold it.
    const auto shared = std::make_shared<MixerGalleryEngine>();
    list.push_back (strip (shared, 0, "Mixer_Channel 1", { { 12, 1, 1, 3, 50, 0, 1, 120, 1, -20, 0 }, 90, "E. PIANO" }));
    list.push_back (strip (shared, 15, "Mixer_Channel 16", { { 1, 0, 0, 2048, 0, 1, 7, 0, 0, 64, -96 }, 0, "STRINGS/PAD" }));
}
} // namespace Gallery
