/*
 * Checks, byte for byte, what the real editor sends to an emulated instrument when MIXER and
 * CONTROLS controls are used, and what the instrument's own wheel messages do to the CONTROLS
 * page. The fixture builds the processor over a virtual MIDI backend, opens the instrument ports
 * and joins an InstrumentEmulator to them. Each test calls build to make a MainComp in a given
 * playing mode and waits out the opening handshake. It then acts on a control, either directly or
 * through synthetic mouse events, and compares the drained list of outgoing messages with the
 * exact list it expects.
 */
#include "editor/MainComp.h"

#include "engine/MidiCntrState.h"
#include "model/PanelEventWord.h"
#include "plugin/VanticAudioProcessor.h"
#include "standins/VirtualMidiBackend.h"
#include "tests/support/EnginePorts.h"
#include "tests/support/InstrumentEmulator.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// What reaches the instrument, byte for byte, when the MIXER and CONTROLS
// pages are used inside the real editor, and what the instrument's own
// wheels do to the pages.
namespace
{
using InstrumentBytesList = std::vector<std::vector<uint8_t>>;

// Global parameter row of the playing mode; build writes it together with the model's mode so that
// the table and the model agree.
constexpr int instrumentBytesModeRow = ParameterTable::firstGlobalRow + GlobalRow::playingMode;

class MainCompInstrumentBytes : public ::testing::Test
{
protected:
    // The harness is created over the virtual backend so that every port the engine opens goes
    // through it; the ports are opened before any editor exists.
    MainCompInstrumentBytes()
    {
        harness.create (&backend);
        openVirtualInstrumentPorts (backend, engine());
        engine().editorOpenedBefore = true; // no About over the pages
    }

    // Resetting comp in the destructor body destroys the editor before any member it uses,
    // including the harness, backend and emulator.
    ~MainCompInstrumentBytes() override { comp.reset(); }

    MidiCntrState& engine() { return harness.processor->engine; }
    ParameterTable& table() { return engine().parameterTable; }

    // The mode must be in the model and the table before MainComp is constructed, because the
    // editor opens in the mode it finds then.
    void build (int mode)
    {
        engine().model.instrumentMode = mode;
        table().setValue (instrumentBytesModeRow, mode);
        comp = std::make_unique<MainComp> (*harness.processor);
        engine().addStateListener (comp.get());
        comp->setSize (MainComp::defaultWidth, MainComp::defaultHeight);
        // Runs, without a message loop, the update work that the editor's opening queued.
        comp->handleAsyncUpdate();

        // The instrument's answer to the editor's identity request brings
        // the editor-present handshake; it must be out of the way first.
        EXPECT_TRUE (pumpMessagesUntil ([this]
                                        { return comp->getFooter()->getText().endsWith ("ON-LINE"); }));
        // Waits until the backend has nothing left in flight, so that no late opening bytes reach
        // a test's own comparison.
        EXPECT_TRUE (settleSends (backend, engine()));
        // Drains and discards everything sent so far, so each test sees only the bytes its own
        // actions produce.
        sent();
    }

    ChMixerComp& mixer() { return *comp->getMixerPage(); }
    StsCont& mixerControl (int strip, int row) { return mixer().strip (strip).control (row); }

    /** A control's own report, as its drag or click would make it. */
    void report (StsCont& control, int code, int channel, int row, int value)
    {
        // Builds the event word a drag or click would build (code, row, mixer group, strip, value)
        // and hands it straight to the mixer page's handler, bypassing the mouse.
        mixer().stsContChanged (&control, PanelEventWord::make (code, row, ParameterGroup::mixer, channel, value));
    }

    // Takes every message the emulator has received since the last call; a call with nothing
    // pending yields an empty list.
    InstrumentBytesList sent() { return takeSentToInstrument (backend, instrument); }

    VirtualMidiBackend backend;
    ProcessorHarness harness;
    // Joins the emulator to the two virtual ports by name; it is declared after the backend, which
    // it needs at construction.
    InstrumentEmulator instrument { backend, "tamro-out", "tamro-in" };
    std::unique_ptr<MainComp> comp;
};
} // namespace

TEST_F (MainCompInstrumentBytes, AProgramSlotClickInProgramModeSelectsItsChannelAndOpensItsProgram)
{
    build (1);
    // Switching pages may itself send bytes, so the sent() call after it clears them.
    comp->runTopBarCommand (MainComp::mixerCommand);
    sent();

    auto& slot = mixer().headerRow().slot (4);
    slot.mouseDown (WidgetEvents::mouseAt (slot, 5.0f, 5.0f));
    slot.mouseUp (WidgetEvents::mouseAt (slot, 5.0f, 5.0f));
    ASSERT_TRUE (pumpMessagesUntil ([this]
                                    { return comp->isProgramShown(); }));

    // The slot index is 0-based while currentChannel is 1-based: slot 4 makes channel 5.
    EXPECT_EQ (engine().currentChannel.load(), 5);
    EXPECT_EQ (comp->getProgramPage()->getShownChannel(), 4);
    // Exactly one channel-select message, compared with the byte sequence the test spells out.
    EXPECT_EQ (sent(), (InstrumentBytesList { { 0xF0, 0x07, 0x46, 0x03, 0x00, 0x40, 0x04, 0xF7 } }));
}

TEST_F (MainCompInstrumentBytes, MixerEditsReachTheInstrumentAsTheirControllers)
{
    build (2);
    comp->runTopBarCommand (MainComp::mixerCommand);
    sent();

    // Strip 3's level to -10: the addressed edit, its value 8192 - 10.
    report (mixerControl (2, MixerRow::level), StsCont::draggedCode, 2, MixerRow::level, -10);
    // The last two bytes carry 8192 - 10 = 8182 in two 7-bit halves: 8182 / 128 = 63 (0x3F) and
    // 8182 % 128 = 118 (0x76). 0xB2 is a MIDI control change on the third channel, strip 2.
    EXPECT_EQ (sent(), (InstrumentBytesList { { 0xB2, 0x6E, 0x01 }, { 0xB2, 0x6F, 0x00 }, { 0xB2, 0x70, 0x01 }, { 0xB2, 0x71, 0x00 }, { 0xB2, 0x72, 0x14 }, { 0xB2, 0x76, 0x3F }, { 0xB2, 0x77, 0x76 } }));
    EXPECT_EQ (table().value (ParameterTable::mixerRowOf (2, MixerRow::level)), -10);

    // Strip 1's pan from 0 to 1 by the wheel: the pan controller, then the
    // addressed edit ending in 8192 + 1.
    mixer().showParameter (ParameterTable::mixerRowOf (0, MixerRow::pan), 0);
    auto& pan = mixerControl (0, MixerRow::pan);
    // One wheel step on a pan showing 0 moves it to 1.
    pan.mouseWheelMove (WidgetEvents::mouseAt (pan, 20.0f, 30.0f), WidgetEvents::wheel (1.0f));
    const auto panBytes = sent();
    // Only the first message and the last three are fixed here; at least four must be present for
    // both slices to exist.
    ASSERT_GE (panBytes.size(), 4u);
    EXPECT_EQ (panBytes.front(), (std::vector<uint8_t> { 0xB0, 0x0A, 0x40 }));
    // 8192 + 1 = 8193 = 64 * 128 + 1, hence 0x40 then 0x01 in the closing pair.
    EXPECT_EQ (InstrumentBytesList (panBytes.end() - 3, panBytes.end()), (InstrumentBytesList { { 0xB0, 0x72, 0x16 }, { 0xB0, 0x76, 0x40 }, { 0xB0, 0x77, 0x01 } }));
    EXPECT_EQ (table().value (ParameterTable::mixerRowOf (0, MixerRow::pan)), 1);
}

TEST_F (MainCompInstrumentBytes, TheLampOutSwitchesAndChainsSendNothing)
{
    build (2);
    comp->runTopBarCommand (MainComp::mixerCommand);
    sent();

    HostRecorder host;
    harness.processor->addListener (&host);

    // The lamp's press is not acted on; everything else changes the table
    // and tells the host, but nothing goes to the instrument.
    const struct
    {
        // strip and row pick the control; click or wheel picks the gesture; held is the value set
        // beforehand and expected the value it must have afterwards.
        int strip, row;
        bool click;
        float wheel;
        int held, expected;
    } cases[] = {
        { 1, MixerRow::fxAlloc, true, 0.0f, 0, 0 },
        { 1, MixerRow::fxAlloc, false, 1.0f, 0, 1 },
        { 6, MixerRow::aux1Out, true, 0.0f, 0, 1 },
        { 6, MixerRow::aux2Out, true, 0.0f, 1, 0 },
        { 0, MixerRow::insertChain, false, 1.0f, 12, 13 },
        { 3, MixerRow::aux1Chain, false, -1.0f, 12, 11 },
        { 9, MixerRow::aux2Chain, false, 1.0f, 40, 41 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("strip " + juce::String (c.strip + 1) + " row " + juce::String (c.row));
        const int row = ParameterTable::mixerRowOf (c.strip, c.row);
        // Writing the table and showing the value on the page gives the control a known starting
        // point for each case.
        table().setValue (row, c.held);
        mixer().showParameter (row, c.held);
        // Drains the host calls made by the setup, so only the gesture's own call is counted
        // below.
        host.take();

        auto& control = mixerControl (c.strip, c.row);
        if (c.click)
        {
            control.mouseDown (WidgetEvents::mouseAt (control, 5.0f, 5.0f));
            control.mouseUp (WidgetEvents::mouseAt (control, 5.0f, 5.0f));
        }
        else
        {
            control.mouseWheelMove (WidgetEvents::mouseAt (control, 5.0f, 5.0f), WidgetEvents::wheel (c.wheel));
        }
        // Runs the queued messages so any bytes the gesture triggers have been sent before the
        // empty-list check.
        pumpMessages (20);

        EXPECT_EQ (sent(), InstrumentBytesList {});
        EXPECT_EQ (table().value (row), c.expected);
        EXPECT_EQ (control.getValue(), c.expected);
        const auto told = host.callsOf (HostRecorder::Kind::value);
        // The host hears of a change only when the value moves; in the first case the lamp press
        // leaves 0 at 0, so no call is expected.
        EXPECT_EQ (told.size(), c.expected == c.held ? 0u : 1u);
        if (! told.empty())
        {
            EXPECT_EQ (told.front().row, row);
        }
    }
    harness.processor->removeListener (&host);
}

TEST_F (MainCompInstrumentBytes, TheInstrumentsWheelsOnAChannelMoveThatStripsMarkersOnControls)
{
    build (2);
    comp->runTopBarCommand (MainComp::controlsCommand);
    auto& strip = comp->getControlsPage()->getStripPicture (2);

    const struct
    {
        std::vector<uint8_t> message;
        int element, value;
    } cases[] = {
        { { 0xB2, 0x01, 90 }, ChannelCntrClass::modWheelElement, 90 },
        { { 0xB2, 0x01, 0 }, ChannelCntrClass::modWheelElement, 0 },
        { { 0xE2, 0x7F, 0x50 }, ChannelCntrClass::pitchWheelElement, 0x50 },
        { { 0xE2, 0x00, 0x7F }, ChannelCntrClass::pitchWheelElement, 127 },
    };
    for (const auto& c : cases)
    {
        // Traces the case by its message bytes in hex.
        SCOPED_TRACE (juce::String::toHexString (c.message.data(), (int) c.message.size()));
        ASSERT_TRUE (instrument.sendToPlugin (c.message));
        // 0xE2 is a MIDI pitch bend on the third channel; the strip shows the third byte, 0x50 for
        // the first bend and 127 for the second.
        EXPECT_TRUE (pumpMessagesUntil ([&]
                                        { return strip.getValue (c.element) == c.value; }));
    }
    // The other fifteen strips must keep their resting values, 0 for the mod wheel and 64 for the
    // pitch wheel.
    for (int other = 0; other < 16; ++other)
        if (other != 2)
        {
            EXPECT_EQ (comp->getControlsPage()->getStripPicture (other).getValue (ChannelCntrClass::modWheelElement), 0) << other;
            EXPECT_EQ (comp->getControlsPage()->getStripPicture (other).getValue (ChannelCntrClass::pitchWheelElement), 64) << other;
        }
    EXPECT_TRUE (sent().empty()) << "a wheel shown is not sent back";
}

TEST_F (MainCompInstrumentBytes, TheKeyboardsModWheelSendsOneControllerWithControlsOpen)
{
    build (2);
    comp->runTopBarCommand (MainComp::controlsCommand);
    // currentChannel is 1-based, so channel 3 makes the outgoing status 0xB2.
    engine().currentChannel = 3;
    sent();

    auto& wheel = comp->getKeyboard()->getModWheel();
    wheel.value = 70.0f;
    // Delivers the change message at once, without going through the message queue.
    wheel.sendSynchronousChangeMessage();
    pumpMessages (20);

    // One mod-wheel controller (number 1) on the current channel carrying the wheel's value of 70.
    EXPECT_EQ (sent(), (InstrumentBytesList { { 0xB2, 0x01, 70 } }));
}
