// Which page is which, by its PageId, and where each stands in the present
// size: the one place the openers, the returns to the page before and the
// layout all ask, so that a page stands where its opener would put it
// whichever of them placed it last.

#include "editor/MainComp.h"

#include "pages/AlgSelClass.h"
#include "pages/KmpSelClass.h"
#include "pages/PatInSelClass.h"
#include "pages/PatShSelClass.h"
#include "pages/PatVlSelClass.h"
#include "pages/SngSelClass.h"

namespace
{
// The object selector family, in the order of MainComp::SelectorIndex.
const ObjectSelectorPage::Member* const selectorMembers[] = { &AlgSelClass::description, &KmpSelClass::description,
                                                              &PatInSelClass::description, &PatShSelClass::description,
                                                              &PatVlSelClass::description, &SngSelClass::description };
} // namespace

// Each page has one id here. placeOpenPages walks this array, so its order is the order in which
// open pages are placed.
const int MainComp::pageIds[MainComp::pageCount] = { controlsPageCommand,
                                                     mixerPageCommand,
                                                     AlgSelClass::description.pageId,
                                                     FxcSelClass::pageId,
                                                     KmpSelClass::description.pageId,
                                                     PatInSelClass::description.pageId,
                                                     PatShSelClass::description.pageId,
                                                     PatVlSelClass::description.pageId,
                                                     programPageCommand,
                                                     setupPageCommand,
                                                     SngSelClass::description.pageId };

// The index is not range-checked, so it must be below selectorCount.
int MainComp::pageObjectTypeOf (SelectorIndex index) noexcept
{
    return selectorMembers[(size_t) index]->pageObjectType;
}

// A linear search over the six selector members, returning -1 when no selector shows that object
// type.
int MainComp::selectorIndexOf (int pageObjectType) noexcept
{
    for (int i = 0; i < selectorCount; ++i)
        if (pageObjectTypeOf ((SelectorIndex) i) == pageObjectType)
            return i;
    return -1;
}

int MainComp::selectorIndexOfPage (int pageId) noexcept
{
    for (int i = 0; i < selectorCount; ++i)
        if (selectorMembers[i]->pageId == pageId)
            return i;
    return -1;
}

// The checks run in order: the controls and mixer commands map to themselves, then program and
// setup objects, then the three chain rows (all to the one FX chain page), then the selector
// types. Anything else gives 0. A program object gives programPageCommand whatever the command.
int MainComp::pageIdOf (int command, int objectType) noexcept
{
    if (command == controlsPageCommand || command == mixerPageCommand)
        return command;
    if (objectType == programObject)
        return programPageCommand;
    if (objectType == setupObject)
        return setupPageCommand;
    if (objectType == MixerRow::insertChain || objectType == MixerRow::aux1Chain || objectType == MixerRow::aux2Chain)
        return FxcSelClass::pageId;
    if (const int index = selectorIndexOf (objectType); index >= 0)
        return selectorMembers[index]->pageId;
    return 0;
}

// Calls visit only with a page that has been made; an unknown id or an unmade page calls nothing.
// The switch hands over each page in its own type, so placePage can call setPageBounds on any of
// them.
template <typename Visit>
void MainComp::visitPage (int pageId, Visit&& visit) const
{
    const auto visitIfMade = [&visit] (auto* page)
    {
        if (page != nullptr)
            visit (*page);
    };

    switch (pageId)
    {
        case controlsPageCommand:
            visitIfMade (controlsPage.get());
            break;
        case mixerPageCommand:
            visitIfMade (mixerPage.get());
            break;
        case programPageCommand:
            visitIfMade (programPage.get());
            break;
        case setupPageCommand:
            visitIfMade (setupPage.get());
            break;
        case FxcSelClass::pageId:
            visitIfMade (fxChainPage.get());
            break;
        default:
            if (const int index = selectorIndexOfPage (pageId); index >= 0)
                visitIfMade (selectorPages[(size_t) index].get());
            break;
    }
}

// Returns nullptr for unknown ids and for pages not yet made.
juce::Component* MainComp::pageOf (int pageId) const noexcept
{
    juce::Component* found = nullptr;
    visitPage (pageId, [&found] (juce::Component& page)
               { found = &page; });
    return found;
}

// headerRow is capped at the content height, so in a very short editor the lower pages get zero
// height rather than a negative one. The program and selector pages are trimmed whether or not the
// mixer is open.
juce::Rectangle<int> MainComp::pageArea (int pageId) const
{
    const auto content = contentBounds();
    const int headerRow = juce::jmin (mixerHeaderHeight, content.getHeight());

    // Above the program page only the strips' header row shows, with the
    // channel buttons; the program page and the selector pages stand below
    // it.
    if (pageId == mixerPageCommand && isOpen (programPage.get()))
        return content.withHeight (headerRow);
    if (pageId == programPageCommand || selectorIndexOfPage (pageId) >= 0)
        return content.withTrimmedTop (headerRow);
    return content;
}

void MainComp::placePage (int pageId)
{
    const auto area = pageArea (pageId);
    visitPage (pageId, [&area] (auto& page)
               { page.setPageBounds (area.getX(), area.getY(), area.getWidth(), area.getHeight()); });
}

// Only pages that are made and open are placed again; closed pages keep whatever bounds they had.
void MainComp::placeOpenPages()
{
    for (const int pageId : pageIds)
        if (isOpen (pageOf (pageId)))
            placePage (pageId);
}

// True only for the FX chain page and the selector pages.
bool MainComp::goesBackWhenClosed (int pageId) noexcept
{
    return pageId == FxcSelClass::pageId || selectorIndexOfPage (pageId) >= 0;
}
