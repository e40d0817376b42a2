/*
 * Checks the receive panel: its CLOSE button and three object-type buttons, the modal receive
 * dialog a type button opens, and the ways that dialog ends. Picking a type turns the engine's
 * bulk mode on and hides CLOSE; CANCEL or a finished run starts the panel's timer, and the dialog
 * goes once the close delay has run, after which bulk mode is off, CLOSE shows again and no modal
 * component is left. Destroying the panel also ends bulk mode. The last test runs a whole receive
 * over virtual MIDI ports against an emulated instrument.
 */
#include "editor/RecTrn.h"

#include "engine/MidiCntrState.h"
#include "engine/ObjectTypeName.h"
#include "standins/VirtualMidiBackend.h"
#include "support/EmulatorObjectStore.h"
#include "support/EnginePorts.h"
#include "support/InstrumentEmulator.h"
#include "support/MessagePump.h"
#include "support/TemporaryFolder.h"
#include "support/TestSkinImages.h"
#include "support/TransferFixture.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using WidgetEvents::ChangeCounter;
using WidgetEvents::mouseAt;

struct RecTrnTest : public ::testing::Test
{
    RecTrnTest()
    {
        // The panel's place below a 64-px top bar; closeRequests counts the change messages by
        // which the panel asks its owner to close it.
        panel->setBounds (0, 64, 1028, 666);
        panel->addChangeListener (&closeRequests);
    }

    ~RecTrnTest() override
    {
        // The panel goes first so its dialog and bulk mode end before the wait; the wait lets the
        // backend's "tamro-in" input settle, within the hang limit, before the engine and then the
        // backend are destroyed.
        panel.reset();
        backend.waitUntilInputIdle ("tamro-in", hangLimitMilliseconds);
    }

    void press (StsBut& button)
    {
        // A click as the mouse makes it, sent straight to the button with no message loop.
        button.mouseDown (mouseAt (button, 10.0f, 10.0f));
        button.mouseUp (mouseAt (button, 10.0f, 10.0f));
    }

    /** The dialog's state once it has gone, as the panel leaves it. */
    void expectNoDialog()
    {
        EXPECT_EQ (panel->dialog, nullptr);
        EXPECT_FALSE (engine.bulkMode.load());
        EXPECT_TRUE (panel->getCloseButton().isVisible());
        EXPECT_FALSE (panel->isTimerRunning());
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }

    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    TemporaryFolder folder;
    VirtualMidiBackend backend;
    // Members are built in declaration order: the skin override before any widget, the folder and
    // backend before the engine that uses them, and the panel from that engine; they are destroyed
    // in reverse.
    MidiCntrState engine { folder.getFolder(), &backend };
    std::unique_ptr<RecTrn> panel = std::make_unique<RecTrn> (engine);
    ChangeCounter closeRequests;
};
} // namespace

TEST_F (RecTrnTest, OffersTheThreeTypesAndCloseOnItsDarkGround)
{
    struct Expected
    {
        const char* text;
        int id;
        juce::Rectangle<int> bounds;
    };

    const Expected expected[] = {
        { "CLOSE", 1111, { 400, 110, 100, 20 } },
        { "Programs", 138, { 100, 30, 140, 20 } },
        { "Multi", 155, { 100, 70, 140, 20 } },
        { "FX Chains", 156, { 100, 110, 140, 20 } },
    };

    // panelButtons holds CLOSE first, then the types in the order shown, and getButton finds each
    // by its id.
    ASSERT_EQ (panel->panelButtons.size(), std::size (expected));
    for (size_t i = 0; i < std::size (expected); ++i)
    {
        const auto& button = *panel->panelButtons[i];
        EXPECT_EQ (button.getText(), expected[i].text);
        EXPECT_EQ (button.getButtonId(), expected[i].id);
        EXPECT_EQ (button.getBounds(), expected[i].bounds) << expected[i].text;
        EXPECT_TRUE (button.isVisible());
        EXPECT_EQ (button.boxHeight, 20);
        EXPECT_EQ (button.fontHeight, 12.0f);
        EXPECT_FALSE (button.noPressedLook);
        EXPECT_EQ (panel->getButton (expected[i].id), &button);
    }

    // Four children: the buttons alone, with no dialog before a type is picked.
    EXPECT_EQ (panel->getNumChildComponents(), 4);
    EXPECT_EQ (panel->direction, 2012);
    EXPECT_EQ (panel->result, 0);
    EXPECT_EQ (WidgetEvents::argbAt (WidgetEvents::snapshot (*panel), 600, 400), 0xff191919u);
}

TEST_F (RecTrnTest, ATypeOpensTheModalDialogInBulkModeWithCloseHidden)
{
    const std::pair<int, const char*> types[] = { { 138, "Programs" }, { 155, "Multi" }, { 156, "FX Chains" } };

    for (const auto& [type, text] : types)
    {
        SCOPED_TRACE (text);
        // A fresh panel per type, so each dialog opens on a panel that has none.
        panel = std::make_unique<RecTrn> (engine);
        panel->setBounds (0, 64, 1028, 666);
        press (*panel->getButton (type));

        ASSERT_NE (panel->dialog, nullptr);
        auto& dialog = *panel->dialog;
        EXPECT_EQ (dialog.getParentComponent(), panel.get());
        EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 0, 1028, 666));
        EXPECT_TRUE (dialog.isVisible());
        EXPECT_TRUE (dialog.isCurrentlyModal());
        EXPECT_TRUE (dialog.isAlwaysOnTop());
        // The bar fill starts 1 px wide at the bar's origin.
        EXPECT_EQ (dialog.barFill->getBounds(), juce::Rectangle<int> (ProgBar::barX, ProgBar::barY, 1, 24));
        EXPECT_EQ (dialog.titleLabel->getText(), "Receive " + objectTypeName (type));
        EXPECT_TRUE (engine.bulkMode.load());
        EXPECT_FALSE (panel->getCloseButton().isVisible());

        // The panel's own buttons are behind the modal dialog.
        EXPECT_TRUE (panel->getButton (138)->isCurrentlyBlockedByAnotherModalComponent());
        EXPECT_FALSE (dialog.cancelButton->isCurrentlyBlockedByAnotherModalComponent());

        // Destroying the panel with the dialog open is enough to turn bulk mode off.
        panel.reset();
        EXPECT_FALSE (engine.bulkMode.load());
    }
}

TEST_F (RecTrnTest, CancelClosesTheDialogAfterTheDelayCountedAnewByAnotherCancel)
{
    press (*panel->getButton (RecTrn::programsId));
    auto* dialog = panel->dialog.get();
    ASSERT_NE (dialog, nullptr);

    // No message runs between the two, so the first delay cannot end
    // before the second CANCEL counts it anew.
    double lastCancel = 0.0;
    for (int cancel = 0; cancel < 2; ++cancel)
    {
        // The 120 ms sleep puts the second CANCEL inside the first delay, so the close must come
        // from the delay counted anew.
        if (cancel > 0)
            juce::Thread::sleep (120);
        // Taken before the press: however long the press takes, the delay
        // it counts anew runs from no sooner than this.
        lastCancel = juce::Time::getMillisecondCounterHiRes();
        press (*dialog->cancelButton);
        EXPECT_TRUE (panel->isTimerRunning());
        EXPECT_EQ (panel->dialog.get(), dialog); // still handling replies
        EXPECT_TRUE (engine.bulkMode.load());
    }

    ASSERT_TRUE (pumpMessagesUntil ([this]
                                    { return panel->dialog == nullptr; }));
    // 5 ms of slack for timer granularity.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - lastCancel, RecTrn::transferCloseDelayMs - 5.0);
    expectNoDialog();
    // CANCEL closes only the dialog; it does not ask the owner to close the panel.
    EXPECT_EQ (closeRequests.count, 0);

    // A type may be picked again at once.
    press (*panel->getButton (RecTrn::multiId));
    ASSERT_NE (panel->dialog, nullptr);
    EXPECT_TRUE (panel->dialog->isCurrentlyModal());
    EXPECT_TRUE (engine.bulkMode.load());
}

TEST_F (RecTrnTest, CancelOutsideBulkModeStartsNothing)
{
    press (*panel->getButton (RecTrn::fxChainsId));
    // Bulk mode turned off behind the dialog: CANCEL then starts no timer and the dialog stays.
    engine.setBulkMode (false);
    press (*panel->dialog->cancelButton);
    EXPECT_FALSE (panel->isTimerRunning());
    EXPECT_NE (panel->dialog, nullptr);
}

TEST_F (RecTrnTest, CloseAsksTheOwnerByAChangeMessage)
{
    press (panel->getCloseButton());
    EXPECT_EQ (panel->result, RecTrn::closeResult);
    // The close request is a change message, so it only arrives once messages are pumped.
    pumpMessages (20);
    EXPECT_EQ (closeRequests.count, 1);
    EXPECT_EQ (panel->dialog, nullptr);
}

TEST_F (RecTrnTest, GoingAwayWithTheDialogOpenLeavesBulkMode)
{
    for (bool closing : { false, true })
    {
        panel = std::make_unique<RecTrn> (engine);
        press (*panel->getButton (RecTrn::programsId));
        if (closing)
            press (*panel->dialog->cancelButton);

        ASSERT_TRUE (engine.bulkMode.load());
        panel.reset();
        EXPECT_FALSE (engine.bulkMode.load()) << closing;
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }
}

TEST_F (RecTrnTest, HoweverTheDialogGoesBulkModeEndsAndCloseComesBack)
{
    struct Way
    {
        const char* what;
        std::function<void (RecTrn&)> end;
    };

    const Way ways[] = {
        { "CANCEL", [] (RecTrn& p)
          { p.dialog->cancelButton->triggerClick(); } },
        { "Escape", [] (RecTrn& p)
          { p.dialog->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); } },
        { "its modal state ended by another", [] (RecTrn&)
          { juce::ModalComponentManager::getInstance()->cancelAllModalComponents(); } },
    };

    // One panel serves every way, so each also shows that a type opens again after the dialog has
    // gone.
    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.what);
        press (*panel->getButton (RecTrn::programsId));
        ASSERT_TRUE (engine.bulkMode.load());

        way.end (*panel);
        ASSERT_TRUE (pumpMessagesUntil ([this]
                                        { return panel->dialog == nullptr; }));
        expectNoDialog();
    }
}

TEST_F (RecTrnTest, EscapeWithoutADialogIsClose)
{
    EXPECT_TRUE (panel->getWantsKeyboardFocus());
    // Escape is consumed and sets the close result; any other key is left unhandled.
    EXPECT_TRUE (panel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (panel->result, RecTrn::closeResult);
    EXPECT_FALSE (panel->keyPressed (juce::KeyPress ('a')));
}

TEST_F (RecTrnTest, ASmallPanelKeepsEveryButtonInsideAndApart)
{
    // The panel below the top bar of the smallest and of a low editor.
    const juce::Rectangle<int> sizes[] = { { 452, 86 }, { 1028, 316 }, { 600, 120 } };

    for (const auto& size : sizes)
    {
        SCOPED_TRACE (size.toString());
        panel->setSize (size.getWidth(), size.getHeight());

        for (size_t i = 0; i < panel->panelButtons.size(); ++i)
        {
            const auto& button = *panel->panelButtons[i];
            EXPECT_TRUE (panel->getLocalBounds().contains (button.getBounds())) << button.getText() << " " << button.getBounds().toString();
            for (size_t j = i + 1; j < panel->panelButtons.size(); ++j)
                EXPECT_FALSE (button.getBounds().intersects (panel->panelButtons[j]->getBounds())) << button.getText();
        }

        EXPECT_EQ (panel->getCloseButton().getY(), panel->getButton (RecTrn::fxChainsId)->getY()) << "CLOSE stays level with the last type";
    }

    // Back at a size that holds them, every button is at home.
    panel->setSize (1028, 666);
    // Shrinking leaves no trace: at full size CLOSE and Programs are back at their home bounds.
    EXPECT_EQ (panel->getCloseButton().getBounds(), juce::Rectangle<int> (400, 110, 100, 20));
    EXPECT_EQ (panel->getButton (RecTrn::programsId)->getBounds(), juce::Rectangle<int> (100, 30, 140, 20));
}

// The whole road over the virtual ports: the emulated instrument answers,
// the run ends by itself, and the panel closes the dialog.
TEST_F (RecTrnTest, ARunThatEndsByItselfClosesTheDialogAfterTheDelay)
{
    openVirtualInstrumentPorts (backend, engine);
    TransferBanks banks;
    banks.buildInto (engine.model);
    InstrumentEmulator instrument { backend, "tamro-out", "tamro-in" };
    EmulatorObjectStore store;
    // Each 0x5A request the instrument receives is answered with the store's replies, each sent
    // after its own delay.
    instrument.setCommandHandler (0x5A, [&instrument, &store] (const std::vector<uint8_t>& request)
                                  {
                                      for (const auto& reply : store.answer (request.data(), request.size()))
                                          instrument.sendToPlugin (reply.bytes, reply.delayMs); });

    // Five programs, ids 4096 to 4100, 300 bytes each, matching the range typed below.
    for (int id = 4096; id <= 4100; ++id)
        store.setObject (RecTrn::programsId, id, objectBytes (id, 300), "Program " + juce::String (id));

    press (*panel->getButton (RecTrn::programsId));
    auto& dialog = *panel->dialog;
    dialog.fromField->setText ("4096");
    dialog.toField->setText ("4100");
    press (*dialog.startButton);

    // The timer starting marks the run's end: the close delay now counts.
    ASSERT_TRUE (pumpMessagesUntil ([this]
                                    { return panel->isTimerRunning(); }));
    const auto runEnded = juce::Time::getMillisecondCounterHiRes();
    // The progress line names 4100, the end of the range.
    EXPECT_TRUE (dialog.getReceiver().getProgressLine().contains ("4100"));
    EXPECT_TRUE (engine.bulkMode.load());

    ASSERT_TRUE (pumpMessagesUntil ([this]
                                    { return panel->dialog == nullptr; }));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - runEnded, RecTrn::transferCloseDelayMs / 2.0) << "the end of the run is seen late on a loaded machine";
    expectNoDialog();
    // The panel goes and the input settles while the instrument and store, locals of this test,
    // still exist.
    panel.reset();
    backend.waitUntilInputIdle ("tamro-in", hangLimitMilliseconds);
}
