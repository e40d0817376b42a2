/*
 * A host thread and the message thread work on the same processor at once: the host keeps saving,
 * restoring and choosing programs while a Plugin_Bank view goes through twenty rounds of picking,
 * renaming, setting current and applying a slot. The host waits on viewRunning, so both sides are
 * busy at the same time. It counts saved states whose size differs from the first save and stops
 * once the view's rounds are done. Pending messages are then pumped, and the preview must show the
 * name of the selected slot.
 */
#include "pages/LibPreview.h"
#include "pages/Plugin_Bank.h"
#include "pages/Plugin_File.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/ScriptedFileDialog.h"
#include "tests/support/TestSkinImages.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The host saves, restores and chooses arrangements on its own thread while
// the PRESET BANK view previews, renames, overwrites and applies them on the
// message thread: every exchange goes through PlugBank's locked copies.
TEST (Plugin_BankThreads, TheHostAndTheViewShareTheBankWithoutTearingIt)
{
    TestSkinImages images;
    SkinImages::ScopedOverride use { images };
    ScriptedFileDialog dialog;
    ProcessorHarness harness;
    auto& processor = harness.create();
    Plugin_Bank view { processor, dialog };
    view.setBounds (0, 50, 900, 528);
    auto& list = view.getList();

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    std::atomic<bool> viewRunning { false };
    std::atomic<bool> stop { false };
    std::atomic<int> wrongSizes { 0 };
    std::atomic<int> hostRounds { 0 };

    std::thread host ([&]
                      {
                          // The host holds back until the view has made its first pick, so its
                          // rounds overlap the view's work rather than the setup.
                          while (! viewRunning)
                              std::this_thread::yield();

                          for (int i = 0; ! stop; ++i)
                          {
                              juce::MemoryBlock state;
                              processor.getStateInformation (state);
                              if (state.getSize() != saved.getSize())
                                  ++wrongSizes;

                              // Every third round writes the first saved state back, so host
                              // restores fall between the view's renames and overwrites.
                              if (i % 3 == 0)
                                  processor.setStateInformation (saved.getData(), (int) saved.getSize());

                              juce::MemoryBlock program;
                              processor.getCurrentProgramStateInformation (program);
                              // i % 64 walks the host through all 64 slots of the bank in turn.
                              processor.setCurrentProgram (i % 64);
                              ++hostRounds;
                          } });

    constexpr int rounds = 20;

    for (int round = 0; round < rounds; ++round)
    {
        // The slot stays within the 14 visible rows, and y = 34 * slot + 15 lands inside that row:
        // slot 2 gives y 83, inside the row spanning 68 to 102.
        const int slot = round % 14;
        list.mouseDown (WidgetEvents::mouseAt (list, 60.0f, (float) (34 * slot + 15)));
        // The list only records the press and notifies; calling the view's change callback
        // directly makes it take the pick now, before the rename.
        view.changeListenerCallback (&list);
        viewRunning = true;

        view.libButClicked (&view.getButton (3), Plugin_Bank::renameId);
        view.getPrompt()->textField.setText ("Round " + juce::String (round));
        view.textmsgAnswered (1203, PromptAnswer::ok);

        view.libButClicked (&view.getButton (4), Plugin_Bank::setCurrentId);
        view.textmsgAnswered (1216, PromptAnswer::ok);

        view.libButClicked (&view.getButton (2), Plugin_Bank::applyId);
        juce::ignoreUnused (WidgetEvents::snapshot (view));
    }

    stop = true;
    host.join();
    // Messages the view queued during the rounds run here, before the preview title is compared.
    pumpMessages (100);

    EXPECT_EQ (wrongSizes.load(), 0);
    // More than one host round shows the host actually ran alongside the view.
    EXPECT_GT (hostRounds.load(), 1);
    EXPECT_EQ (view.getPreview().title, processor.engine.plugBank.getName (list.selectedEntry));
}
