#include "engine/ProgramFileRegion.h"
#include "FactoryBankData.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace
{
const char constantText[] = "read-only data of the program, as the factory banks are";
char writableText[] = "data of the program that it may change";

/** What the region copies into a new file, or nothing when it is invalid. */
juce::MemoryBlock copiedBytes (const ProgramFileRegion& region, const juce::File& file)
{
    juce::MemoryBlock bytes;
    const auto out = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);

    if (out >= 0 && region.copyTo (out))
        file.loadFileAsData (bytes);

    if (out >= 0)
        ::close (out);

    return bytes;
}
} // namespace

// Only bytes that no page of the process can have changed are taken from the
// file: what the copy gives is then what the memory holds.
TEST (ProgramFileRegion, IsFoundOnlyForReadOnlyBytesOfALoadedFile)
{
    TemporaryFolder temporary;
    const auto file = temporary.getFolder().getChildFile ("copy");
    const juce::MemoryBlock onTheHeap (constantText, sizeof (constantText));
    const auto& bank = tamro::factory::fxChainBank;

    struct Case
    {
        const char* what;
        const void* data;
        size_t size;
        bool found;
    };

    const Case cases[] = {
        { "constant text", constantText, sizeof (constantText), true },
        { "a factory bank", bank.data, bank.size, bank.size > 0 },
        { "a copy on the heap", onTheHeap.getData(), onTheHeap.getSize(), false },
        { "writable data", writableText, sizeof (writableText), false },
        { "running past its mapping", constantText, (size_t) 1 << 40, false },
        { "nothing", nullptr, 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto region = ProgramFileRegion::of (c.data, c.size);
        ASSERT_EQ (region.isValid(), c.found);

        if (c.found)
        {
            EXPECT_TRUE (copiedBytes (region, file) == juce::MemoryBlock (c.data, c.size));
        }
    }
}
