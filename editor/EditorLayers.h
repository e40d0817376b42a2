#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The one owner of which of the editor's overlapping children lies in
    front of which. From the bottom:
    - the right wood side, which the top bar runs under,
    - the pages (the channel pages, the program page with its display and
      list, the selector pages),
    - the on-screen keyboard,
    - the windows: the MIDI setup window and the transfer panel,
    - the receive dialog,
    - the About overlay.
    The rest of the frame (the left wood, the top bar, the footer) lies
    behind all of them.

    Every child that takes part is added through the owner with its layer,
    and every show, hide, page switch and layout ends with restack(); a child
    that is to come in front of its layer (a page being opened, the keyboard
    pressed) asks bringToFront(). restack() keeps the order the members of
    one layer have among themselves, so a layout leaves the page opened last
    in front of the other pages, and only puts the layers back in their
    order. Members are always-on-top children of the parent, so that a child
    of the frame never covers them. Message thread. */
class EditorLayers
{
public:
    enum Layer
    {
        frameLayer,
        pageLayer,
        keyboardLayer,
        windowLayer,
        dialogLayer,
        aboutLayer
    };

    explicit EditorLayers (juce::Component& parent);

    juce::Component& getParent() const noexcept { return parent; }

    /** Adds the child to the parent, hidden, as a member of the layer, in
        front of the layer's other members. A member that is deleted leaves by
        itself. */
    void add (juce::Component& child, Layer layer);

    /** Makes a member visible in its place. */
    void show (juce::Component& child);

    /** Puts a member in front of the others of its layer. */
    void bringToFront (juce::Component& child);

    /** Puts the layers back in their order; does nothing when they are. */
    void restack();

    /** The members as they should lie, back to front. */
    std::vector<juce::Component*> membersInOrder();

private:
    struct Member
    {
        juce::Component::SafePointer<juce::Component> child;
        Layer layer;
    };

    juce::Component& parent;
    std::vector<Member> members;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorLayers)
};
