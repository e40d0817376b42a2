#include "pages/SelectorKeypad.h"

#include "widgets/LCD_Comp.h"
#include "widgets/StsGrid.h"

#include <iterator>

namespace
{
// The list type a category filter asks for, by list mode 0 to 6; any other
// list mode lists the records of that category.
constexpr int selectorKeypadCategoryTypes[] = { 5, 2, 2, 5, 2, 2, 5 };
} // namespace

void SelectorKeypad::press (int keyId, LCD_Comp& display, StsGrid& grid, int& listType, int& listArgument)
{
    switch (keyId)
    {
        case clearId:
            display.clearEntry();
            break;

        case enterId:
            // The number is looked for among all records; whichever filter
            // is lit stays lit.
            listType = GridListType::notEmpty;
            listArgument = 0;
            grid.setContent (listType, listArgument);
            grid.selectByKey (display.entryValue, true);
            break;

        case stepDownId:
            grid.moveSelection (-1);
            break;

        case stepUpId:
            grid.moveSelection (1);
            break;

        default:
            display.typeDigit (keyId);
            break;
    }
}

void SelectorKeypad::filterList (int filterId, int listMode, int& listType, int& listArgument)
{
    if (filterId == allId)
    {
        listType = GridListType::notEmpty;
        listArgument = 0;
    }
    else if (filterId < categoryBase)
    {
        listType = GridListType::bankHalf;
        listArgument = filterId;
    }
    else
    {
        listType = juce::isPositiveAndBelow (listMode, (int) std::size (selectorKeypadCategoryTypes))
                       ? selectorKeypadCategoryTypes[listMode]
                       : (int) GridListType::category;
        listArgument = filterId - categoryBase;
    }
}
