#include "plugin/MessageThreadEntries.h"

#include "engine/MidiCntrState.h"

namespace
{
/** What the message thread's callbacks may still reach; the engine, last,
    goes first, while its broadcaster still lists the relays. */
struct Remains
{
    std::unique_ptr<MessageThreadEntries> entries;
    std::unique_ptr<MidiCntrState> engine;
};

class HandOverMessage : public juce::CallbackMessage
{
public:
    explicit HandOverMessage (std::unique_ptr<Remains> r)
        : remains (std::move (r))
    {
    }

    void messageCallback() override { remains.reset(); }

    /** Left to the one that posts the message, once it is not posted. */
    std::unique_ptr<Remains> remains;
};

struct KeptUntilJuceShutsDown : public juce::DeletedAtShutdown
{
    explicit KeptUntilJuceShutsDown (std::unique_ptr<Remains> r)
        : remains (std::move (r))
    {
    }

    std::unique_ptr<Remains> remains;
};
} // namespace

MessageThreadEntries::MessageThreadEntries (juce::ChangeListener& hostChangesTarget, std::function<void()> sendArrangement)
    : hostChanges (gate, hostChangesTarget)
    , arrangementSender (gate, std::move (sendArrangement))
{
}

void MessageThreadEntries::handOver (std::unique_ptr<MessageThreadEntries> entries, std::unique_ptr<MidiCntrState> engine)
{
    if (engine->ports != nullptr)
        engine->ports->stopInput();

    // Held here as well: a message that cannot be posted is not deleted
    // with the remains before this call knows it.
    const juce::ReferenceCountedObjectPtr<HandOverMessage> message (new HandOverMessage (std::make_unique<Remains> (Remains { std::move (entries), std::move (engine) })));

    if (! message->post())
        new KeptUntilJuceShutsDown (std::move (message->remains));
}
