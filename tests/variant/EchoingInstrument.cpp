/*
 * Wires an emulated instrument to two virtual MIDI devices and answers, on the input device, what
 * the plug-in sends on the output device. The constructor adds both devices to the backend before
 * the emulator is built on it, then routes the output's bytes to receive. receive hands the bytes
 * to the emulator, compares the emulator's records from before and after to find what this message
 * added, and sends an answer for each new record through sendToPlugin; program-select answers go
 * out late.
 */
#include "variant/EchoingInstrument.h"

#include <vector>

namespace
{
// Returns the same backend, so both devices are added inside the emulator's initializer, before
// the emulator is built on that backend.
VirtualMidiBackend& withDevices (VirtualMidiBackend& backend)
{
    backend.addOutput ("Tamro Out", EchoingInstrument::outputId);
    backend.addInput ("Tamro In", EchoingInstrument::inputId);
    return backend;
}
} // namespace

EchoingInstrument::EchoingInstrument()
    : emulator (withDevices (backend), outputId, inputId)
{
    // Takes the output over from the emulator's own connection: the emulator
    // still hears everything first, then the answer goes back.
    backend.connectOutput (outputId, [this] (const uint8_t* data, int size)
                           { receive (data, size); });
}

EchoingInstrument::~EchoingInstrument()
{
    backend.disconnectOutput (outputId);
}

void EchoingInstrument::receive (const uint8_t* data, int size)
{
    // Counts taken before receive mark where this message's records begin: with 3 notes before and
    // 1 added, only index 3 is answered.
    const auto notesBefore = emulator.getNotes().size();
    const auto controllersBefore = emulator.getControllers().size();
    const auto editsBefore = emulator.getAddressedEdits().size();
    const auto clockBefore = emulator.getClock();
    const auto selectsBefore = emulator.getProgramSelects().size();

    emulator.receive (data, size);

    const auto notes = emulator.getNotes();
    const auto controllers = emulator.getControllers();
    const auto edits = emulator.getAddressedEdits();
    const auto clock = emulator.getClock();
    const auto selects = emulator.getProgramSelects();

    // Only note-ons are echoed; a recorded note-off gets no answer.
    for (auto i = notesBefore; i < notes.size(); ++i)
        if (notes[i].on)
            emulator.sendToPlugin ({ (uint8_t) (0x90 | notes[i].channel), (uint8_t) notes[i].note, (uint8_t) notes[i].velocity });

    // 0x80 makes a note-off: channel 2, controller 7, value 100 goes back as 82 07 64.
    for (auto i = controllersBefore; i < controllers.size(); ++i)
        emulator.sendToPlugin ({ (uint8_t) (0x80 | controllers[i].channel), (uint8_t) controllers[i].controller, (uint8_t) controllers[i].value });

    for (auto i = editsBefore; i < edits.size(); ++i)
    {
        const auto& edit = edits[i];

        if (edit.broken)
            continue;

        const auto status = (uint8_t) (0xB0 | edit.channel);
        // The offset makes the field non-negative: value -1 gives 8191, sent as 63 then 127.
        const auto field = edit.value + 8192;

        // Each part is cut to its low 7 bits and sent as a bank select MSB (controller 0).
        for (const auto part : { edit.kind, edit.address[0], edit.address[1], edit.address[2], edit.address[3], field >> 7, field & 0x7F })
            emulator.sendToPlugin ({ status, 0, (uint8_t) (part & 0x7F) });

        // Controller 123 with value 0 ends the group.
        emulator.sendToPlugin ({ status, 123, 0 });
    }

    // Choosing an arrangement mutes the plug-in's input for two seconds, and
    // the selects come with that choice.
    constexpr double selectAnswerDelayMs = 2500.0;

    for (auto i = selectsBefore; i < selects.size(); ++i)
    {
        // Program 300 goes back as 2 then 44.
        const auto status = (uint8_t) (0xB0 | (selects[i].channel & 0x0F));
        emulator.sendToPlugin ({ status, 0, (uint8_t) ((selects[i].program >> 7) & 0x7F) }, selectAnswerDelayMs);
        emulator.sendToPlugin ({ status, 0, (uint8_t) (selects[i].program & 0x7F) }, selectAnswerDelayMs);
        emulator.sendToPlugin ({ status, 123, 1 }, selectAnswerDelayMs);
    }

    // The velocity tells which clock event is answered.
    const auto answerClock = [this] (int count, uint8_t velocity)
    {
        for (int i = 0; i < count; ++i)
            emulator.sendToPlugin ({ 0x9F, 127, velocity });
    };

    // A count of zero or less sends nothing.
    answerClock (clock.ticks - clockBefore.ticks, 1);
    answerClock (clock.starts - clockBefore.starts, 2);
    answerClock (clock.continues - clockBefore.continues, 3);
    answerClock (clock.stops - clockBefore.stops, 4);
}
