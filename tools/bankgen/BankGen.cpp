/*
 * Writes a file only when its bytes differ from the new content, going through a temporary file
 * beside it that is then renamed over it.
 */
#include "BankGen.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace bankgen
{
void writeFileIfChanged (const std::filesystem::path& file, const std::string& content)
{
    {
        std::ifstream in (file, std::ios::binary);

        if (in)
        {
            const std::string existing ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());

            if (existing == content)
                return;
        }
    }

    const auto temporary = file.string() + ".tmp";

    {
        std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
        out.write (content.data(), (std::streamsize) content.size());

        if (! out)
            throw std::runtime_error ("cannot write " + temporary);
    }

    // The write block has already closed the stream, so every byte is in the temporary file before
    // the rename replaces the target.
    std::filesystem::rename (temporary, file);
}
} // namespace bankgen
