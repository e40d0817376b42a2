#pragma once

#include "engine/MidiCntrState.h"
#include "standins/VirtualMidiBackend.h"
#include "support/EnginePorts.h"
#include "support/TemporaryFolder.h"

#include <map>
#include <utility>
#include <vector>

/** An engine whose output is a virtual port, for tests that check the notes
    an editor control sends: take() gives the channel messages that went out
    since the last call, in order. */
struct EngineNotes
{
    struct Note
    {
        bool on = false; // a note-on with velocity 0 counts as off
        int channel = 0; // 1..16
        int note = 0;
        int velocity = 0;

        bool operator== (const Note& other) const
        {
            return on == other.on && channel == other.channel && note == other.note && velocity == other.velocity;
        }
    };

    EngineNotes() { openVirtualInstrumentPorts (backend, engine); }

    std::vector<Note> take()
    {
        backend.waitUntilDelivered ("tamro-out", hangLimitMilliseconds);
        std::vector<std::vector<uint8_t>> sent;

        for (const auto& block : backend.getRecordedBlocks ("tamro-out"))
            for (const auto& m : block.messages)
                sent.push_back (m.bytes);

        backend.clearRecordedBlocks ("tamro-out");
        return notesIn (sent);
    }

    /** The note-ons and note-offs among messages sent, in order. */
    static std::vector<Note> notesIn (const std::vector<std::vector<uint8_t>>& messages)
    {
        std::vector<Note> result;

        for (const auto& bytes : messages)
        {
            if (bytes.size() != 3)
                continue;

            const int kind = bytes[0] & 0xf0;
            if (kind != 0x80 && kind != 0x90)
                continue;

            const bool on = kind == 0x90 && bytes[2] > 0;
            result.push_back ({ on, (bytes[0] & 0x0f) + 1, bytes[1], on ? bytes[2] : 0 });
        }

        return result;
    }

    /** The notes of a stream still sounding at its end: every note-on needs a
        later note-off of the same channel and note. */
    static std::vector<std::pair<int, int>> stillSounding (const std::vector<Note>& stream)
    {
        std::map<std::pair<int, int>, int> count;
        for (const auto& n : stream)
        {
            auto& c = count[{ n.channel, n.note }];
            c = n.on ? c + 1 : 0;
        }

        std::vector<std::pair<int, int>> result;
        for (const auto& [key, c] : count)
            if (c > 0)
                result.push_back (key);
        return result;
    }

    static Note on (int channel, int note, int velocity) { return { true, channel, note, velocity }; }
    static Note off (int channel, int note) { return { false, channel, note, 0 }; }

    TemporaryFolder folder;
    VirtualMidiBackend backend;
    MidiCntrState engine { folder.getFolder(), &backend };
};

inline std::ostream& operator<< (std::ostream& out, const EngineNotes::Note& n)
{
    return out << (n.on ? "on " : "off ") << n.channel << "/" << n.note << "/" << n.velocity;
}
