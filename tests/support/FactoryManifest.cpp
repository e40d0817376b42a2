/*
 * Reads a tab-separated manifest from a folder fixed at build time. The first non-empty line
 * becomes the header and every later non-empty line becomes a row; cells are looked up by row
 * index and header name.
 */
#include "tests/support/FactoryManifest.h"

namespace
{
juce::StringArray splitTabs (const juce::String& line)
{
    juce::StringArray cells;
    cells.addTokens (line, "\t", {});
    return cells;
}
} // namespace

juce::File FactoryManifest::folder()
{
    return juce::File (TAMRO_FACTORY_MANIFEST_DIR);
}

FactoryManifest::FactoryManifest (const juce::String& fileName)
{
    juce::StringArray lines;
    folder().getChildFile (fileName).readLines (lines);

    // Blank lines are skipped anywhere, so they never become the header or an empty row.
    for (const auto& line : lines)
    {
        if (line.isEmpty())
            continue;

        if (header.isEmpty())
            header = splitTabs (line);
        else
            rows.push_back (splitTabs (line));
    }
}

int FactoryManifest::column (const juce::String& name) const
{
    return header.indexOf (name);
}

juce::String FactoryManifest::text (int row, const juce::String& columnName) const
{
    const auto c = column (columnName);

    // An unknown column or an out-of-range row gives empty text, which number reads as 0.
    if (c < 0 || row < 0 || row >= getNumRows())
        return {};

    return rows[(size_t) row][c];
}

int FactoryManifest::number (int row, const juce::String& columnName) const
{
    return text (row, columnName).getIntValue();
}

std::vector<int> FactoryManifest::numbers (int row, const juce::String& columnName) const
{
    std::vector<int> result;
    juce::StringArray parts;
    parts.addTokens (text (row, columnName), ",", {});

    // Empty parts are dropped, so "3,,5" gives 3 and 5.
    for (const auto& part : parts)
        if (part.isNotEmpty())
            result.push_back (part.getIntValue());

    return result;
}
