#pragma once

#include <juce_core/juce_core.h>

/** The engine's settings list and its file "tavriniptamro.dat".

    The file is a run of items, each written as "^|" item "|^", in UTF-8
    without a byte-order mark. Items are decimal numbers or plain texts and are
    addressed by position. Reading keeps 55 items; the engine appends 32 more
    for its own use at start-up, so 87 are written back at shut-down.

    Lives on the message thread only. */
class SettingsFile
{
public:
    /** Positions with a meaning; every other item is carried along untouched. */
    enum Item
    {
        versionItem = 0,
        editorWidthItem = 6,
        editorHeightItem = 7,
        forwardHostMidiItem = 8,
        latencyMarkerItem = 10,
        firstUserDelayItem = 11, // 11..16: user delays for sample-rate index 0..5
        logicLatencyModeItem = 17,
        userModeDelayItem = 18,
        channelItem = 42,
        sendClockItem = 43,
        copyInstrumentMidiToHostItem = 46,
        programChangeViaAutomationItem = 47
    };

    static constexpr int itemsRead = 55;
    static constexpr int itemsAddedAtStartUp = 32;

    SettingsFile();

    /** The file's name in the engine's folder. */
    static constexpr const char* fileName = "tavriniptamro.dat";

    /** The 55 items of a first start. */
    static juce::StringArray defaultSettings();

    /** "^|" + item + "|^" for every item, in order; nothing for an empty list. */
    static juce::String joinSettings (const juce::StringArray& items);

    /** The items of a file's text, in order (the text is taken as it is: a
        caller decides what too short means). */
    static juce::StringArray splitSettings (const juce::String& text);

    /** The number an item stands for: its leading decimal digits after blanks
        and an optional sign; 0 when there are none. Saturates instead of
        overflowing on absurdly long digit runs. */
    static int numberOf (const juce::String& item);

    /** Reads the file into the list. A missing file gets the defaults, written
        at once; a directory in its place gets the defaults and is left alone;
        a text shorter than 6 characters or with fewer than 3 items gives the
        defaults (written only at the next save). Never fails loudly. */
    void load (const juce::File& file);

    /** Writes the list: CR LF for every line feed inside an item. Returns
        false when nothing could be written (the old file is then unchanged). */
    bool save (const juce::File& file) const;

    /** The engine's start-up additions: the 32 items "0" it keeps for itself,
        and the channel item forced to "1" unless it reads as a MIDI channel. */
    void appendStartUpItems();
    void normaliseChannelItem();

    void useDefaults() { items = defaultSettings(); }

    int size() const noexcept { return items.size(); }
    juce::String get (int index) const { return items[index]; }
    int numberAt (int index) const { return numberOf (items[index]); }
    bool isOn (int index) const { return numberAt (index) == 1; }

    /** Replaces an existing item; a position outside the list is ignored. */
    void set (int index, const juce::String& value);
    void setFlag (int index, bool on) { set (index, on ? "1" : "0"); }

    const juce::StringArray& getItems() const noexcept { return items; }

private:
    juce::StringArray items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsFile)
};
