#include "plugin/MessageThreadEntries.h"

#include "engine/MidiCntrState.h"

MessageThreadEntries::MessageThreadEntries (juce::ChangeListener& hostChangesTarget, std::function<void()> sendArrangement)
    : hostChanges (gate, hostChangesTarget)
    , arrangementSender (gate, std::move (sendArrangement))
{
}

void MessageThreadEntries::handOver (std::unique_ptr<MessageThreadEntries> entries, std::unique_ptr<MidiCntrState> engine)
{
    if (engine->ports != nullptr)
        engine->ports->stopInput();

    // The engine, last, goes first, while its broadcaster still lists the
    // relays.
    struct Remains
    {
        std::unique_ptr<MessageThreadEntries> entries;
        std::unique_ptr<MidiCntrState> engine;
    };

    auto remains = std::make_shared<Remains> (Remains { std::move (entries), std::move (engine) });

    juce::MessageManager::callAsync ([r = std::move (remains)]() mutable
                                     { r.reset(); });
}
