/*
 * Benchmarks reading and writing a 10,000-entry library file through StsFileStore.
 * LibraryBenchFiles makes a temporary folder, fills its own store and writes the file in its
 * constructor, and deletes the folder in its destructor. LibraryBenchNoDialog answers each dialog
 * call at once with an empty answer, a refusal or nothing, so no step waits for a user. The load
 * benchmark reads that file into a second store each round; the save benchmark rewrites the
 * fixture's store.
 */
#include "library/FileDialog.h"
#include "library/StsFileStore.h"

#include <benchmark/benchmark.h>

namespace
{
struct LibraryBenchNoDialog final : FileDialog
{
    void chooseFile (const Request&, FileAnswer answer) override { answer ({}); }
    void confirmOverwrite (const juce::File&, ConfirmAnswer answer) override { answer (false); }
    void tellNotWritten (const juce::File&, const juce::String&) override {}
    void tellNotRead (const juce::File&, const juce::String&) override {}
};

constexpr int libraryBenchEntries = 10000;

/** A folder of its own with a 10,000-entry library of 629-byte entries. */
struct LibraryBenchFiles
{
    LibraryBenchFiles()
    {
        folder.createDirectory();
        juce::MemoryBlock payload (329, true);

        for (int i = 0; i < libraryBenchEntries; ++i)
        {
            // Sets one byte of the payload per entry, at index i mod 329 to the low byte of i, so
            // neighbouring entries differ; entry 330 sets byte 1 to 74.
            static_cast<uint8_t*> (payload.getData())[i % 329] = (uint8_t) i;
            store.addEntry ("Arrangement " + juce::String (i), payload);
        }

        store.writeFile (file);
    }

    ~LibraryBenchFiles() { folder.deleteRecursively(); }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tamro-library-bench-", "");
    const juce::File file = folder.getChildFile ("Lib.tamroarrlib");
    LibraryBenchNoDialog dialog;
    // Declared after file and dialog, which members are built in declaration order, so both exist
    // when the store is constructed.
    StsFileStore store { file, dialog };
};
} // namespace

static void LibraryLoad10000 (benchmark::State& state)
{
    LibraryBenchFiles files;
    // A second store over the same file, so each load starts from the written bytes and not from
    // the fixture's entries.
    StsFileStore store (files.file, files.dialog);

    for (auto _ : state)
    {
        store.loadFile (files.file);
        benchmark::DoNotOptimize (store.entries.data());
    }

    // Checked once after timing; a short or failed load skips the result.
    if (store.entries.size() != (size_t) libraryBenchEntries)
        state.SkipWithError ("the library did not load");
}
BENCHMARK (LibraryLoad10000)->Unit (benchmark::kMillisecond)->Repetitions (9)->ReportAggregatesOnly (true);

static void LibrarySave10000 (benchmark::State& state)
{
    LibraryBenchFiles files;
    int round = 0;

    for (auto _ : state)
    {
        // A file that already holds the bytes is not written again: change
        // one name byte so every round writes.
        static_cast<uint8_t*> (files.store.entries[0].getData())[0] = (uint8_t) ('A' + (++round % 26));

        if (! files.store.writeFile (files.file))
            state.SkipWithError ("the library was not written");
    }
}
BENCHMARK (LibrarySave10000)->Unit (benchmark::kMillisecond)->Repetitions (9)->ReportAggregatesOnly (true);
