#pragma once

#include "library/StsFileStore.h"
#include "pages/ScrollingNameList.h"

/** The LIBRARY view's list: the library's entries (the store) shown as
    numbered names, one row per entry. The view builds it with the library
    path and the file dialog, listens to its change messages and reads
    selectedEntry; the selection survives every rebuild of the rows.
    Message thread only. */
class StsFile : public ScrollingNameList,
                public StsFileStore
{
public:
    StsFile (const juce::File& libraryPath, FileDialog& dialog);
    ~StsFile() override;

    /** Shows every entry from the first row, nothing pressed; the selection
        stays. */
    void resetView() override;

    /** The entry's name as the library shows it; empty for no entry. */
    juce::String rowName (int entry) const override;

protected:
    void entryAdded (int index) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsFile)
};
