#include "model/FactoryBankInflater.h"

size_t appendInflatedFactoryBank (const tamro::factory::CompressedBank& bank, juce::MemoryBlock& dest)
{
    if (bank.data == nullptr || bank.compressedSize == 0 || bank.size == 0)
        return 0;

    const auto oldSize = dest.getSize();
    dest.setSize (oldSize + bank.size, false);

    juce::MemoryInputStream compressed (bank.data, bank.compressedSize, false);
    juce::GZIPDecompressorInputStream inflater (&compressed, false,
                                                juce::GZIPDecompressorInputStream::zlibFormat,
                                                (juce::int64) bank.size);

    auto* out = static_cast<char*> (dest.getData()) + oldSize;
    size_t done = 0;

    while (done < bank.size)
    {
        const auto chunk = (int) std::min<size_t> (bank.size - done, 1 << 24);
        const auto got = inflater.read (out + done, chunk);

        if (got <= 0)
            break;

        done += (size_t) got;
    }

    dest.setSize (oldSize + done, false);
    return done;
}
