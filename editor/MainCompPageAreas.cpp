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

int MainComp::pageObjectTypeOf (SelectorIndex index) noexcept
{
    return selectorMembers[(size_t) index]->pageObjectType;
}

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

juce::Component* MainComp::pageOf (int pageId) const noexcept
{
    switch (pageId)
    {
        case controlsPageCommand:
            return controlsPage.get();
        case mixerPageCommand:
            return mixerPage.get();
        case programPageCommand:
            return programPage.get();
        case setupPageCommand:
            return setupPage.get();
        case FxcSelClass::pageId:
            return fxChainPage.get();
        default:
            if (const int index = selectorIndexOfPage (pageId); index >= 0)
                return selectorPages[(size_t) index].get();
            return nullptr;
    }
}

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
    const auto place = [&area] (auto* page)
    {
        if (page != nullptr)
            page->setPageBounds (area.getX(), area.getY(), area.getWidth(), area.getHeight());
    };

    switch (pageId)
    {
        case controlsPageCommand:
            place (controlsPage.get());
            break;
        case mixerPageCommand:
            place (mixerPage.get());
            break;
        case programPageCommand:
            place (programPage.get());
            break;
        case setupPageCommand:
            place (setupPage.get());
            break;
        case FxcSelClass::pageId:
            place (fxChainPage.get());
            break;
        default:
            if (const int index = selectorIndexOfPage (pageId); index >= 0)
                place (selectorPages[(size_t) index].get());
            break;
    }
}

void MainComp::placeOpenPages()
{
    for (const int pageId : pageIds)
        if (isOpen (pageOf (pageId)))
            placePage (pageId);
}

bool MainComp::goesBackWhenClosed (int pageId) noexcept
{
    return pageId == FxcSelClass::pageId || selectorIndexOfPage (pageId) >= 0;
}
