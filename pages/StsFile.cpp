/*
 * Shows the library store as a name list: rowEntries maps each row to an entry index, rebuilt in
 * store order by resetView and extended as entries arrive.
 */
#include "pages/StsFile.h"

#include "library/LibraryEntry.h"

StsFile::StsFile (const juce::File& path, FileDialog& dialogToUse)
    : StsFileStore (path, dialogToUse)
{
}

StsFile::~StsFile() = default;

void StsFile::resetView()
{
    scrollToTop();
    rowEntries.clear();

    for (int i = 0; i < (int) entries.size(); ++i)
        rowEntries.push_back (i);

    repaint();
}

juce::String StsFile::rowName (int entry) const
{
    if (entry < 0 || entry >= (int) entries.size())
        return {};

    return LibraryEntry::entryName (entries[(size_t) entry]);
}

void StsFile::entryAdded (int index)
{
    rowEntries.push_back (index);
    repaint();
}
