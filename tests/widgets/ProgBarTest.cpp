/*
 * Tests the ProgBar transfer dialog against an engine that keeps an object model and a scripted
 * instrument in one process. Each reply the instrument makes is handed to the model's transfer
 * receiver, and deliverReplies dispatches the receiver's pending messages until none wait. A test
 * sets up the dialog for an object type and direction, types an ID range, presses START and drains
 * the receiver. It then checks layout, status text, the bar's fill, clicks seen by the cancel
 * button's listener, the engine's bulk mode, and the model's bank bytes against what TransferBanks
 * expects.
 */
#include "widgets/ProgBar.h"
#include "model/FIFO_Class.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TransferFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Set up with this type, the dialog's title reads "Receive Programs".
constexpr int programObjectType = 138;

class FakeEngine : public TransferEngine
{
public:
    FakeEngine()
    {
        // The model starts filled from the banks; tests later set the banks' entries for what a
        // run should add and compare the model with expectedBank.
        banks.buildInto (model);
        instrument.deliver = [this] (const std::vector<uint8_t>& reply)
        { model.transferReceiver->handOver (reply.data(), (int) reply.size()); };
    }

    FIFO_Class& getTransferReceiver() override { return *model.transferReceiver; }
    ZJQClass& getObjectModel() override { return model; }
    void sendStoredSysEx (const uint8_t* bytes, int count) override { instrument.sendStoredSysEx (bytes, count); }
    // Only records the state; bulkMode starts true, so the tests can see it go false when the
    // dialog is destroyed.
    void setBulkMode (bool shouldBeOn) override { bulkMode = shouldBeOn; }

    /** Runs the receiver's change messages until nothing waits. */
    void deliverReplies()
    {
        auto& fifo = getTransferReceiver();

        // The guard caps the rounds, so a receiver that keeps queuing ends the test instead of
        // hanging it.
        for (int guard = 0; guard < 100000 && fifo.getNumPending() > 0; ++guard)
            fifo.dispatchPendingMessages();
    }

    ZJQClass model;
    TransferBanks banks;
    ScriptedInstrument instrument;
    bool bulkMode = true;
};

// Stands in for the panel that listens to the cancel button; a run that ends shows up here as a
// click with id 999.
struct ClickCounter : public stsbutListener
{
    void stsbutClicked (StsBut* button, int buttonId) override
    {
        ++clicks;
        lastButton = button;
        lastId = buttonId;
    }

    int clicks = 0;
    StsBut* lastButton = nullptr;
    int lastId = 0;
};

class ProgBarTest : public ::testing::Test
{
protected:
    FakeEngine engine;
    std::unique_ptr<ProgBar> dialog = std::make_unique<ProgBar> (engine, 1028, 666);
    ClickCounter panel;

    // Only the fixture's dialog has this listener; bars built inside a test report no clicks.
    void SetUp() override { dialog->cancelButton->addListener (&panel); }

    void giveObject (int id, int size)
    {
        // The store gets the object's bytes from objectBytes and the name "Program N", which the
        // status line later shows.
        engine.instrument.store.setObject (programObjectType, id, objectBytes (id, size), "Program " + juce::String (id));
    }
};
} // namespace

TEST_F (ProgBarTest, SetUpShowsTheTypeAndTheDefaultRange)
{
    struct Case
    {
        int type;
        const char* title;
    };

    const Case cases[] = { { 138, "Receive Programs" }, { 155, "Receive Multi" }, { 156, "Receive FX Chains" } };

    for (const auto& c : cases)
    {
        ProgBar bar (engine, 1028, 666);
        bar.setup (c.type, ProgBar::receiveDirection);

        // Every type starts with the range 4096 to 8191, an empty status, and a fill one pixel
        // wide at the bar's origin.
        EXPECT_EQ (bar.titleLabel->getText(), c.title);
        EXPECT_EQ (bar.fromField->getText(), "4096");
        EXPECT_EQ (bar.toField->getText(), "8191");
        EXPECT_EQ (bar.statusLabel->getText(), "");
        EXPECT_EQ (bar.barFill->getBounds(), juce::Rectangle<int> (400, 300, 1, 24));
    }

    // At 1028 by 666 with no home offset the layout is fixed; the offset test shows these places
    // moving down with it.
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 1028, 666));
    EXPECT_EQ (dialog->fromField->getBounds(), juce::Rectangle<int> (408, 260, 80, 24));
    EXPECT_EQ (dialog->toField->getBounds(), juce::Rectangle<int> (508, 260, 80, 24));
    EXPECT_EQ (dialog->barBackground->getBounds(), juce::Rectangle<int> (400, 300, 384, 24));
    EXPECT_EQ (dialog->fromLabel->getBounds(), juce::Rectangle<int> (408, 240, 80, 16));
    EXPECT_EQ (dialog->toLabel->getBounds(), juce::Rectangle<int> (508, 240, 80, 16));
    EXPECT_EQ (dialog->cancelButton->getBounds(), juce::Rectangle<int> (580, 340, 90, 30));
    EXPECT_EQ (dialog->startButton->getBounds(), juce::Rectangle<int> (690, 340, 90, 30));
    EXPECT_EQ (dialog->statusLabel->getBounds(), juce::Rectangle<int> (400, 200, 440, 24));
    EXPECT_EQ (dialog->titleLabel->getBounds(), juce::Rectangle<int> (400, 170, 440, 24));
    // The focus holder ends at x -267, left of the dialog's bounds.
    EXPECT_EQ (dialog->focusHolder->getBounds(), juce::Rectangle<int> (-417, 264, 150, 24));
    EXPECT_EQ (dialog->cancelButton->getText(), "CANCEL");
    EXPECT_EQ (dialog->startButton->getText(), "START");
    EXPECT_EQ (dialog->fromLabel->getText(), "From ID#");
    EXPECT_EQ (dialog->toLabel->getText(), "To ID#");
}

TEST_F (ProgBarTest, ADialogTooSmallForTheHomePlacesKeepsItsGroupInside)
{
    struct Case
    {
        int w, h;
        juce::Point<int> offset;
    };

    // The editor's smallest size, a low one, and the first size with the
    // home one panel's height down.
    const Case cases[] = { { 452, 150, { 0, 64 } }, { 1028, 380, { 0, 64 } }, { 1028, 730, { 0, 64 } }, { 452, 86, {} } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + "x" + juce::String (c.h));
        ProgBar bar (engine, c.w, c.h);
        bar.setHomeOffset (c.offset);
        bar.setup (programObjectType, ProgBar::receiveDirection);

        // Indexes 0 to 3 are the title, the status and the two labels; below a height of 140, as
        // in the 452 by 86 case, only the fields onward must fit.
        std::vector<juce::Component*> group { bar.titleLabel.get(), bar.statusLabel.get(), bar.fromLabel.get(), bar.toLabel.get(),
                                              bar.fromField.get(), bar.toField.get(), bar.barBackground.get(),
                                              bar.cancelButton.get(), bar.startButton.get() };

        // The buttons and the fields at least; the title gives way first
        // where even the closed-up group is too high.
        for (size_t i = c.h < 140 ? 4 : 0; i < group.size(); ++i)
            EXPECT_TRUE (bar.getLocalBounds().contains (group[i]->getBounds())) << i << " " << group[i]->getBounds().toString();

        // No two members may overlap at any size, including those pushed outside.
        for (size_t i = 0; i < group.size(); ++i)
            for (size_t j = i + 1; j < group.size(); ++j)
                EXPECT_FALSE (group[i]->getBounds().intersects (group[j]->getBounds())) << i << " and " << j;

        // The fill and the reported bar origin follow the bar's background wherever it lands.
        EXPECT_EQ (bar.barFill->getPosition(), bar.barBackground->getPosition());
        EXPECT_EQ (bar.getBarOrigin(), bar.barBackground->getPosition());
    }

    // With room, the home places one offset away.
    ProgBar roomy (engine, 1028, 730);
    roomy.setHomeOffset ({ 0, 64 });
    // With room, the offset of 64 moves the START button from y 340 to 404 and the title from 170
    // to 234.
    EXPECT_EQ (roomy.startButton->getBounds(), juce::Rectangle<int> (690, 404, 90, 30));
    EXPECT_EQ (roomy.titleLabel->getBounds(), juce::Rectangle<int> (400, 234, 440, 24));
}

TEST_F (ProgBarTest, ItCoversItsParentAsTheParentChangesSize)
{
    juce::Component parent;
    parent.setSize (1028, 666);
    parent.addAndMakeVisible (*dialog);
    // The dialog follows the parent's later resize down to 452 by 150, and its START button stays
    // inside.
    parent.setSize (452, 150);
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 452, 150));
    EXPECT_LE (dialog->startButton->getBottom(), 150);
    parent.removeChildComponent (dialog.get());
}

TEST_F (ProgBarTest, EscapeIsCancelAlsoInAnIdField)
{
    // Escape on the dialog clicks CANCEL at once; other keys are left unhandled.
    EXPECT_TRUE (dialog->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (panel.clicks, 1);
    EXPECT_EQ (panel.lastButton, dialog->cancelButton.get());
    EXPECT_FALSE (dialog->keyPressed (juce::KeyPress ('1')));

    // A field answers its keys later, on the message loop.
    for (auto* field : { dialog->fromField.get(), dialog->toField.get() })
    {
        const int before = panel.clicks;
        // The field reports the key as handled, but the click comes only once the message loop
        // runs, so the test pumps until it arrives.
        EXPECT_TRUE (field->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_TRUE (pumpMessagesUntil ([&]
                                        { return panel.clicks == before + 1; }));
        EXPECT_EQ (panel.lastButton, dialog->cancelButton.get());
    }
}

TEST_F (ProgBarTest, StartShowsTheClampedRangeAndAsksForItsFirstId)
{
    dialog->setup (programObjectType, ProgBar::receiveDirection);
    dialog->fromField->setText ("9000");
    dialog->toField->setText ("9000");
    // Both 9000 entries come back as 8190 and 8191, and the first request is for 8190.
    dialog->startButton->triggerClick();

    EXPECT_EQ (dialog->fromField->getText(), "8190");
    EXPECT_EQ (dialog->toField->getText(), "8191");
    EXPECT_FALSE (dialog->fromField->isEnabled());
    EXPECT_FALSE (dialog->toField->isEnabled());
    // CANCEL takes the place START held, at x 690, while START is hidden.
    EXPECT_EQ (dialog->cancelButton->getBounds(), juce::Rectangle<int> (690, 340, 90, 30));
    EXPECT_FALSE (dialog->startButton->isVisible());
    EXPECT_EQ (engine.instrument.requestedIds(), std::vector<int> ({ 8190 }));

    // In another direction START asks for nothing.
    ProgBar other (engine, 1028, 666);
    // Direction 1 is another direction than receiving; START sends no request, so the count stays
    // at the one made above.
    other.setup (programObjectType, 1);
    other.startButton->triggerClick();
    EXPECT_EQ (engine.instrument.requests.size(), 1u);
}

TEST_F (ProgBarTest, RunEndsByClickingCancelAndShowsItsLastObject)
{
    for (int id : { 4096, 4097, 4099, 4100 })
        giveObject (id, 100 + id % 4 * 1500);

    dialog->setup (programObjectType, ProgBar::receiveDirection);
    dialog->fromField->setText ("4096");
    dialog->toField->setText ("4100");
    dialog->startButton->triggerClick();
    engine.deliverReplies();

    // 4098 is still asked for, so every ID in the range is requested in order.
    EXPECT_EQ (engine.instrument.requestedIds(), std::vector<int> ({ 4096, 4097, 4098, 4099, 4100 }));
    EXPECT_EQ (panel.clicks, 1);
    EXPECT_EQ (panel.lastButton, dialog->cancelButton.get());
    // The end of the run reaches the panel as one CANCEL click with id 999, and the receiver is
    // left in runEnded.
    EXPECT_EQ (panel.lastId, 999);
    EXPECT_EQ (engine.getTransferReceiver().getFifoMode(), FIFO_Class::runEnded);
    EXPECT_EQ (dialog->statusLabel->getText(), "Receiving ID#: 4100 Program 4100        ");
    // After the last ID the fill spans the whole 384-pixel background.
    EXPECT_EQ (dialog->barFill->getBounds(), juce::Rectangle<int> (400, 300, 384, 24));

    for (int id : { 4096, 4097, 4099, 4100 })
        engine.banks.programs[id] = storedPayload ("Program " + juce::String (id), objectBytes (id, 100 + id % 4 * 1500));

    // The missing 4098 leaves an empty slot in the expected bank.
    engine.banks.programs[4098] = {};
    EXPECT_TRUE (bankBytes (engine.model, programObjectType) == engine.banks.expectedBank (programObjectType));
}

TEST_F (ProgBarTest, MessagesArrivingTogetherAreEachHandled)
{
    // Each reply is followed at once by other instrument messages, before the
    // message thread gets to the reply.
    engine.instrument.deliver = [this] (const std::vector<uint8_t>& reply)
    {
        auto& fifo = engine.getTransferReceiver();
        fifo.handOver (reply.data(), (int) reply.size());

        // Three unsolicited messages follow every reply in the same queue; the run must still
        // handle each reply and store both objects.
        for (int n = 0; n < 3; ++n)
        {
            const auto other = EmulatorObjectStore::makeUnsolicitedDataMessage();
            fifo.handOver (other.data(), (int) other.size());
        }
    };

    giveObject (4096, 5000);
    giveObject (4097, 10);
    dialog->setup (programObjectType, ProgBar::receiveDirection);
    dialog->toField->setText ("4097");
    // From keeps its default 4096, so the run covers 4096 and 4097.
    dialog->startButton->triggerClick();
    engine.deliverReplies();

    EXPECT_EQ (panel.clicks, 1);
    engine.banks.programs[4096] = storedPayload ("Program 4096", objectBytes (4096, 5000));
    engine.banks.programs[4097] = storedPayload ("Program 4097", objectBytes (4097, 10));
    EXPECT_TRUE (bankBytes (engine.model, programObjectType) == engine.banks.expectedBank (programObjectType));
}

TEST_F (ProgBarTest, CancelStopsTheRunAtOnce)
{
    giveObject (4096, 3000);
    dialog->setup (programObjectType, ProgBar::receiveDirection);
    dialog->startButton->triggerClick();
    // START leaves exactly one pending message, not yet dispatched, when CANCEL is pressed.
    ASSERT_EQ (engine.getTransferReceiver().getNumPending(), 1); // the information

    dialog->cancelButton->triggerClick();
    engine.deliverReplies();

    // The pending message brings no further request, the only click is CANCEL's own, and the bank
    // is as the banks built it.
    EXPECT_EQ (engine.instrument.requests.size(), 1u);
    EXPECT_EQ (panel.clicks, 1);
    EXPECT_FALSE (dialog->getReceiver().isRunning());
    EXPECT_TRUE (bankBytes (engine.model, programObjectType) == engine.banks.expectedBank (programObjectType));
}

TEST_F (ProgBarTest, GoingAwayLeavesBulkModeAndStopsListening)
{
    giveObject (4096, 3000);
    dialog->setup (programObjectType, ProgBar::receiveDirection);
    dialog->startButton->triggerClick();

    ASSERT_TRUE (engine.bulkMode);
    // Destroying the dialog mid-run turns bulk mode off.
    dialog.reset();
    EXPECT_FALSE (engine.bulkMode);

    // Whatever the dialog left queued is dispatched and then cleared; it must not request more or
    // leave the run active.
    engine.getTransferReceiver().dispatchPendingMessages();
    engine.getTransferReceiver().clearPending();
    EXPECT_EQ (engine.instrument.requests.size(), 1u);
    EXPECT_FALSE (engine.getTransferReceiver().run.active);
    EXPECT_TRUE (bankBytes (engine.model, programObjectType) == engine.banks.expectedBank (programObjectType));

    // A new dialog starts from where the receiver is and runs normally.
    dialog = std::make_unique<ProgBar> (engine, 1028, 666);
    // A fresh dialog on the same engine and receiver completes a one-ID run normally.
    dialog->setup (programObjectType, ProgBar::receiveDirection);
    dialog->toField->setText ("4096");
    dialog->startButton->triggerClick();
    engine.deliverReplies();
    engine.banks.programs[4096] = storedPayload ("Program 4096", objectBytes (4096, 3000));
    EXPECT_TRUE (bankBytes (engine.model, programObjectType) == engine.banks.expectedBank (programObjectType));
}

TEST_F (ProgBarTest, PaintsAVeilAndThePlateUnderTheBar)
{
    dialog->setup (programObjectType, ProgBar::receiveDirection);
    juce::Image veilOnly (juce::Image::ARGB, dialog->getWidth(), dialog->getHeight(), true);
    juce::Graphics g (veilOnly);
    // Only the dialog's own paint runs, without its children, so the pixels show the veil and the
    // plate alone.
    dialog->paint (g);

    // Away from the bar the veil is 0x88000000, a partly transparent black over a clear image.
    EXPECT_EQ (veilOnly.getPixelAt (100, 500).getARGB(), 0x88000000u);
    EXPECT_EQ (veilOnly.getPixelAt (192, 12).getARGB(), 0x88000000u);
    EXPECT_EQ (veilOnly.getPixelAt (ProgBar::barX + 192, ProgBar::barY + 12).getARGB(), 0xff050606u);
}
