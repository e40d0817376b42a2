/*
 * Lists the 64 arrangement slots of the processor's bank by name, and moves the whole bank to and
 * from VST bank files through VstPresetFiles; the view repaints only after an import succeeds.
 */
#include "pages/Plugin_File.h"

#include "library/VstPresetFiles.h"
#include "plugin/VanticAudioProcessor.h"

Plugin_File::Plugin_File (VanticAudioProcessor& p)
    : processor (p)
{
    for (int slot = 0; slot < numSlots; ++slot)
        rowEntries.push_back (slot);
}

Plugin_File::~Plugin_File() = default;

juce::String Plugin_File::rowName (int entry) const
{
    return processor.engine.plugBank.getName (entry);
}

juce::Result Plugin_File::saveBank (const juce::File& file)
{
    return VstPresetFiles::exportBank (processor, file);
}

bool Plugin_File::loadBank (const juce::File& file)
{
    if (! VstPresetFiles::importBank (processor, file))
        return false;

    repaint();
    return true;
}

void Plugin_File::mouseDown (const juce::MouseEvent& e)
{
    // Only presses with x above 0 and left of the scroll bar's margin are recorded; other presses
    // keep the earlier position.
    if (e.x > 0 && e.x < scrollBarX - NameListScroll::rowsMargin)
        pressPosition = e.getPosition();

    ScrollingNameList::mouseDown (e);
}
