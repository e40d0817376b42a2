#pragma once

class LCD_Comp;
class StsGrid;

/** What the selector pages' keypads and filter buttons ask of their list,
    shared by the pages so that a key means the same everywhere. */
class SelectorKeypad
{
public:
    /** Keypad ids beside the digits 0 to 9. */
    static constexpr int clearId = 99;
    static constexpr int enterId = 100;
    static constexpr int stepDownId = 200;
    static constexpr int stepUpId = 201;

    /** Filter ids: bank halves below categoryBase, categories from it, ALL. */
    static constexpr int categoryBase = 100;
    static constexpr int allId = 200;

    /** A row of a page's button table: caption, id, font height and place. */
    struct ButtonRow
    {
        const char* text;
        int id;
        float font;
        int x, y, w, h;
    };

    /** Acts on a keypad key. Clear forgets the typed number; Enter lists
        every record that is not empty (stored in listType and listArgument)
        and selects the typed number with notification; the steps move the
        selection; a digit is typed into the display. */
    static void press (int keyId, LCD_Comp& display, StsGrid& grid, int& listType, int& listArgument);

    /** The list a filter button with that id asks for on a page of that
        PageObjectType, stored in listType and listArgument. */
    static void filterList (int filterId, int listMode, int& listType, int& listArgument);

private:
    SelectorKeypad() = delete;
};
