#include "editor/MainComp.h"

#include "engine/MidiCntrState.h"
#include "plugin/VanticAudioProcessor.h"
#include "tests/support/DisplayOfItsOwn.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <memory>

// The transfer panel and its receive dialog inside the editor: in reach at
// every size the editor allows, and closed by Escape.
namespace
{
struct TransferSize
{
    int w, h;
};

// The smallest size, a low one, the first and the largest.
const TransferSize transferSizes[] = { { 452, 150 }, { 1028, 380 }, { 1028, 730 }, { 1233, 1092 } };

struct MainCompTransfer : public ::testing::Test
{
    MainCompTransfer()
    {
        harness.create();
        engine().editorOpenedBefore = true; // no About over the editor
    }

    ~MainCompTransfer() override
    {
        if (comp != nullptr && comp->isOnDesktop())
            comp->removeFromDesktop();
        comp.reset();
    }

    MidiCntrState& engine() { return harness.processor->engine; }

    void build (int w, int h)
    {
        comp = std::make_unique<MainComp> (*harness.processor);
        comp->setSize (w, h);
    }

    RecTrn& openPanel()
    {
        comp->showTransferDialog (MIDI_Setup::receiveDataCode);
        return *comp->getTransferPanel();
    }

    void pickPrograms (RecTrn& panel) { panel.getButton (RecTrn::programsId)->triggerClick(); }

    /** Whether the whole of a child lies inside the editor. */
    bool inside (juce::Component& child) { return comp->getLocalBounds().contains (comp->getLocalArea (&child, child.getLocalBounds())); }

    ProcessorHarness harness;
    std::unique_ptr<MainComp> comp;
};
} // namespace

TEST_F (MainCompTransfer, ThePanelsButtonsAndTheDialogsFieldsAndButtonsLieInsideAtEverySize)
{
    for (const bool resizedOpen : { false, true })
    {
        for (const auto& size : transferSizes)
        {
            SCOPED_TRACE (juce::String (size.w) + "x" + juce::String (size.h) + (resizedOpen ? ", resized with both open" : ""));

            if (resizedOpen)
            {
                build (1028, 730);
                pickPrograms (openPanel());
                comp->setSize (size.w, size.h);
            }
            else
            {
                build (size.w, size.h);
                pickPrograms (openPanel());
            }

            auto& panel = *comp->getTransferPanel();
            for (const auto& button : panel.panelButtons)
                EXPECT_TRUE (inside (*button)) << button->getText();

            ASSERT_NE (panel.dialog, nullptr);
            auto& dialog = *panel.dialog;
            EXPECT_TRUE (dialog.isCurrentlyModal());
            for (juce::Component* child : { (juce::Component*) dialog.startButton.get(), (juce::Component*) dialog.cancelButton.get(),
                                            (juce::Component*) dialog.fromField.get(), (juce::Component*) dialog.toField.get(),
                                            (juce::Component*) dialog.barBackground.get() })
                EXPECT_TRUE (inside (*child)) << child->getName() << " at " << comp->getLocalArea (child, child->getLocalBounds()).toString();

            // The panel's buttons do not lie over one another.
            for (size_t i = 0; i < panel.panelButtons.size(); ++i)
                for (size_t j = i + 1; j < panel.panelButtons.size(); ++j)
                    EXPECT_FALSE (panel.panelButtons[i]->getBounds().intersects (panel.panelButtons[j]->getBounds()))
                        << panel.panelButtons[i]->getText() << " and " << panel.panelButtons[j]->getText();

            comp.reset();
            EXPECT_FALSE (engine().bulkMode.load());
        }
    }
}

TEST_F (MainCompTransfer, AtTheFirstSizeTheDialogStandsWhereItStoodOverThePanel)
{
    build (1028, 730);
    pickPrograms (openPanel());
    auto& dialog = *comp->getTransferPanel()->dialog;

    // The panel lies 64 px down; the dialog's home is the panel's corner.
    EXPECT_EQ (comp->getLocalArea (dialog.startButton.get(), dialog.startButton->getLocalBounds()), juce::Rectangle<int> (690, 404, 90, 30));
    EXPECT_EQ (comp->getLocalArea (dialog.cancelButton.get(), dialog.cancelButton->getLocalBounds()), juce::Rectangle<int> (580, 404, 90, 30));
    EXPECT_EQ (comp->getLocalArea (dialog.fromField.get(), dialog.fromField->getLocalBounds()), juce::Rectangle<int> (408, 324, 80, 24));
}

// Keys reach the editor's children through the window's peer, as a press
// on a real keyboard does.
TEST_F (MainCompTransfer, EscapeCancelsTheDialogEndingBulkModeThenClosesThePanel)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    // Another process's window on the same X server could take the input
    // focus from this test's windows.
    if (ranOnADisplayOfItsOwn())
        return;

    build (452, 150);
    comp->addToDesktop (0);
    comp->setVisible (true);
    auto& panel = openPanel();
    pickPrograms (panel);
    ASSERT_NE (panel.dialog, nullptr);
    ASSERT_TRUE (engine().bulkMode.load());

    const auto pressEscape = [this]
    { return comp->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)); };

    // Escape from a field the user clicked into, too.
    panel.dialog->fromField->grabKeyboardFocus();
    EXPECT_TRUE (pressEscape());
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return panel.dialog == nullptr; }));
    EXPECT_FALSE (engine().bulkMode.load());
    EXPECT_TRUE (panel.getCloseButton().isVisible());
    ASSERT_TRUE (comp->isTransferShown());

    EXPECT_TRUE (pressEscape());
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return comp->getTransferPanel() == nullptr; }));
    EXPECT_FALSE (comp->isTransferShown());
}
