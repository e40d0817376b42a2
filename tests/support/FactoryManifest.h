#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** One of the factory bank generator's TSV manifests (programs.tsv,
    setups.tsv, chains.tsv): a header line naming the columns, then one row
    per record. Cells keep their spaces. */
class FactoryManifest
{
public:
    /** Reads fileName from the manifest folder; empty when it is missing. */
    explicit FactoryManifest (const juce::String& fileName);

    bool isEmpty() const noexcept { return rows.empty(); }
    int getNumRows() const noexcept { return (int) rows.size(); }

    /** Index of a column by its header name, -1 when there is none. */
    int column (const juce::String& name) const;
    bool hasColumn (const juce::String& name) const { return column (name) >= 0; }

    /** A cell as text (empty for a missing column) and as an int. */
    juce::String text (int row, const juce::String& columnName) const;
    int number (int row, const juce::String& columnName) const;

    /** A comma-separated cell as ints (empty cell: no entries). */
    std::vector<int> numbers (int row, const juce::String& columnName) const;

    static juce::File folder();

private:
    juce::StringArray header;
    std::vector<juce::StringArray> rows;
};
