/*
 * Checks the menu button's default 36 x 36 bounds and its look. In a snapshot, column 18 is grey
 * 0xff999999 only on three 3 px bars, at rows 8 to 10, 14 to 16 and 20 to 22, and transparent
 * elsewhere. Row 9 shows a bar spans x 8 to 27.
 */
#include "editor/AppSetBarBut.h"

#include "engine/MidiCntrState.h"
#include "standins/VirtualMidiBackend.h"
#include "support/TemporaryFolder.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

TEST (AppSetBarBut, DrawsThreeGreyBars)
{
    TemporaryFolder folder;
    VirtualMidiBackend noDevices;
    MidiCntrState engine { folder.getFolder(), &noDevices };
    AppSetBarBut menu (engine);
    EXPECT_EQ (menu.getBounds(), juce::Rectangle<int> (0, 0, 36, 36));

    const auto shot = WidgetEvents::snapshot (menu);
    for (int y = 0; y < 36; ++y)
    {
        const bool onBar = (y >= 8 && y < 11) || (y >= 14 && y < 17) || (y >= 20 && y < 23);
        EXPECT_EQ (WidgetEvents::argbAt (shot, 18, y), onBar ? 0xff999999u : 0u) << "y " << y;
    }
    EXPECT_EQ (WidgetEvents::argbAt (shot, 7, 9), 0u);
    EXPECT_EQ (WidgetEvents::argbAt (shot, 8, 9), 0xff999999u);
    EXPECT_EQ (WidgetEvents::argbAt (shot, 27, 9), 0xff999999u);
    EXPECT_EQ (WidgetEvents::argbAt (shot, 28, 9), 0u);
}
