#include "editor/EditorLayers.h"

#include <algorithm>

namespace
{
constexpr int editorLayerCount = EditorLayers::aboutLayer + 1;
} // namespace

EditorLayers::EditorLayers (juce::Component& parentToUse)
    : parent (parentToUse)
{
}

void EditorLayers::add (juce::Component& child, Layer layer)
{
    // Always on top before it is added, so it comes in at the very end: in
    // front of the other members of its layer.
    child.setAlwaysOnTop (true);
    parent.addChildComponent (child);
    members.push_back ({ &child, layer });
    restack();
}

void EditorLayers::show (juce::Component& child)
{
    child.setVisible (true);
    restack();
}

void EditorLayers::bringToFront (juce::Component& child)
{
    // An always-on-top child goes to the very end; restack() then moves the
    // layers above it back in front.
    child.setAlwaysOnTop (true);
    child.toFront (false);
    restack();
}

std::vector<juce::Component*> EditorLayers::membersInOrder()
{
    members.erase (std::remove_if (members.begin(), members.end(), [this] (const Member& m)
                                   { return m.child == nullptr || m.child->getParentComponent() != &parent; }),
                   members.end());

    std::vector<juce::Component*> order;
    order.reserve (members.size());

    for (int layer = 0; layer < editorLayerCount; ++layer)
        for (auto* child : parent.getChildren())
            for (const auto& m : members)
                if (m.layer == layer && m.child.getComponent() == child)
                    order.push_back (child);

    return order;
}

void EditorLayers::restack()
{
    const auto order = membersInOrder();
    const int first = parent.getNumChildComponents() - (int) order.size();

    bool inPlace = first >= 0;
    for (size_t i = 0; inPlace && i < order.size(); ++i)
        inPlace = parent.getChildComponent (first + (int) i) == order[i] && order[i]->isAlwaysOnTop();

    if (inPlace)
        return;

    // Each brought to the very end in turn, from the back: the last lies in
    // front.
    for (auto* child : order)
    {
        child->setAlwaysOnTop (true);
        child->toFront (false);
    }
}
