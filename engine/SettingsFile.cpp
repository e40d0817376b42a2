/*
 * Holds the settings as a list of strings addressed by position, and turns it to and from text in
 * which each item sits between "^|" and "|^". load() splits the file text with splitSettings(),
 * keeps at most 55 items and pads the rest with "0". save() joins the list and writes it with CR
 * LF line ends. appendStartUpItems() and normaliseChannelItem() work on whatever list load() left,
 * and every getter and setter works on the list as it stands.
 */
#include "engine/SettingsFile.h"

#include "engine/FileWriter.h"

#include <limits>

namespace
{
// Exactly itemsRead (55) entries, one per position, in order.
const char* const defaultItems[SettingsFile::itemsRead] = {
    "1.0.1 - 0 3 1", // 0
    "-1", "-1", "-1", // 1..3
    "100", // 4
    "0", // 5
    "", "", // 6, 7: editor width and height
    "1", // 8: forward host MIDI
    "0", // 9
    "0", // 10: latency marker
    "0", "0", "0", "0", "0", "0", // 11..16: user delays per sample rate
    "0", // 17: latency mode under Logic
    "0", // 18: user-mode delay
    "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", // 19..28
    "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", // 29..38
    "0", "0", "0", // 39..41
    "0", // 42: MIDI channel
    "0", // 43: send clock
    "0", "0", // 44, 45
    "0", // 46: copy instrument MIDI to the host
    "1", // 47: program change via automation
    "0", "0", "0", "0", "0", "0", "0" // 48..54
};

// A shorter text is read as empty, so it yields no items and load() falls back to the defaults.
constexpr int shortestUsableText = 6;
constexpr int fewestUsableItems = 3;

// Items are written with Windows line ends, whatever the platform: a lone LF
// becomes CR LF, an existing CR LF stays as it is.
juce::String withCrLf (const juce::String& text)
{
    // Text without a line feed needs no change and is returned as it is.
    if (! text.containsChar ('\n'))
        return text;

    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8() + 16);
    juce::juce_wchar previous = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        // "a\nb" becomes "a\r\nb", while "a\r\nb" is kept as it is, because its LF already follows
        // a CR.
        if (c == '\n' && previous != '\r')
            result << '\r';
        result << juce::String::charToString (c);
        previous = c;
    }

    return result;
}
} // namespace

SettingsFile::SettingsFile() = default;

juce::StringArray SettingsFile::defaultSettings()
{
    return juce::StringArray (defaultItems, itemsRead);
}

juce::String SettingsFile::joinSettings (const juce::StringArray& list)
{
    juce::String text;
    for (const auto& item : list)
        text << "^|" << item << "|^";
    return text;
}

juce::StringArray SettingsFile::splitSettings (const juce::String& text)
{
    juce::StringArray result;
    const int length = text.length();
    int p = 0;

    while (p < length)
    {
        const int a = text.indexOf (p, "^|");
        const int b = text.indexOf (p, "|^");

        // b == 0 means a closing mark at the very start, before any item could have opened.
        if (a < 0 || b <= 0)
            break;

        // A closing mark found before the opening mark's end, or right at it, gives an empty item.
        result.add (b > a + 2 ? text.substring (a + 2, b) : juce::String());
        // Resuming one character past the closing mark lets its '^' start the next "^|":
        // "^|a|^|b|^" gives "a" and "b".
        p = b + 1;
    }

    return result;
}

int SettingsFile::numberOf (const juce::String& item)
{
    auto p = item.getCharPointer().findEndOfWhitespace();
    bool negative = false;

    if (*p == '-' || *p == '+')
    {
        negative = *p == '-';
        ++p;
    }

    juce::int64 value = 0;
    // The limit is one above INT_MAX, so that "-2147483648" still negates to INT_MIN; a positive
    // value that large is clamped to INT_MAX.
    constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;

    while (*p >= '0' && *p <= '9')
    {
        // Capping at each step keeps value from overflowing: "99999999999" ends as 2147483648 and
        // returns 2147483647.
        value = juce::jmin (limit, value * 10 + (*p - '0'));
        ++p;
    }

    if (negative)
        value = -value;

    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                               (juce::int64) std::numeric_limits<int>::max(),
                               value);
}

void SettingsFile::load (const juce::File& file)
{
    if (file == juce::File() || ! file.exists())
    {
        useDefaults();
        save (file);
        // Reading carries on with the file just written; when that write
        // failed there is nothing to read and the defaults stand.
    }
    else if (file.isDirectory())
    {
        useDefaults();
        return;
    }

    auto text = file.loadFileAsString();
    if (text.length() < shortestUsableText)
        text = {};

    const auto read = splitSettings (text);

    if (read.size() < fewestUsableItems)
    {
        useDefaults();
        return;
    }

    items.clearQuick();
    // Items past the 55th, such as the 32 added at start-up and saved with the rest, are dropped
    // here.
    for (int i = 0; i < juce::jmin (itemsRead, read.size()); ++i)
        items.add (read[i]);

    // A file with 3 to 54 items is topped up with "0" to 55 items.
    while (items.size() < itemsRead)
        items.add ("0");
}

bool SettingsFile::save (const juce::File& file) const
{
    const auto text = withCrLf (joinSettings (items));
    return FileWriter::writeWhole (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void SettingsFile::appendStartUpItems()
{
    // Appends to whatever the list holds, so a second call adds another 32 items.
    for (int i = 0; i < itemsAddedAtStartUp; ++i)
        items.add ("0");
}

void SettingsFile::normaliseChannelItem()
{
    const auto channel = numberAt (channelItem);
    // On a list too short to hold item 42, numberAt reads 0 and set() ignores the position, so
    // nothing changes.
    if (channel < 1 || channel > 16)
        set (channelItem, "1");
}

void SettingsFile::set (int index, const juce::String& value)
{
    if (juce::isPositiveAndBelow (index, items.size()))
        items.set (index, value);
}
