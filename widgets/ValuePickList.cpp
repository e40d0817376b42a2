#include "widgets/ValuePickList.h"

#include "model/ZJQClass.h"
#include "params/ValueFormat.h"
#include "widgets/PopupMenuLook.h"

void pickValue (const ZJQClass& model, int formatCode, int minValue, int maxValue, std::function<void (int chosenValue)> onChosen)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // Every text is made before the menu opens: nothing reads the banks (or
    // holds their lock) while the user is choosing.
    const auto items = buildPickItems (model, formatCode, minValue, maxValue);

    juce::PopupMenu menu;

    for (const auto& [id, text] : items)
        menu.addItem (id, text, true, false);

    const auto deliver = [onChosen] (int result)
    {
        if (onChosen != nullptr)
            onChosen (result == 0 ? pickDismissedValue : result - pickItemIdOffset);
    };

    if (items.empty())
    {
        // The framework opens no window for an empty menu and never calls
        // back; the list counts as dismissed.
        juce::MessageManager::callAsync ([deliver]
                                         { deliver (0); });
        return;
    }

    // The menu's window keeps only a weak reference to its look. The look
    // travels with the completion callback and is released when the
    // framework destroys that callback, after it has deleted the window.
    std::shared_ptr<juce::LookAndFeel> look = createPopupMenuLookAndFeel();
    menu.setLookAndFeel (look.get());

    menu.showMenuAsync (juce::PopupMenu::Options(), [look, deliver] (int result)
                        { deliver (result); });
}
