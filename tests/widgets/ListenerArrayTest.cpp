/*
 * Checks ListenerArray's notification rules through a small component that owns one. Each test
 * fills the list with probes, calls notify, and compares the tags that loggers push into one
 * shared vector. The tests cover five rules: a listener added twice is kept once; calls go from
 * the last added to the first; a listener may delete the owner and end the pass; additions made
 * during a pass are told from the next pass on; and another thread can add while a listener runs.
 */
#include "widgets/ListenerArray.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace
{
struct ListenerArrayProbe
{
    virtual ~ListenerArrayProbe() = default;
    virtual void told() = 0;
};

struct ListenerArrayLogger : public ListenerArrayProbe
{
    ListenerArrayLogger (std::vector<char>& log, char name)
        : calls (log)
        , tag (name)
    {
    }

    void told() override { calls.push_back (tag); }

    // Refers to a vector owned by the test, which must outlive the logger.
    std::vector<char>& calls;
    char tag;
};

/** A widget in miniature: a component that owns its listener list. */
struct ListenerArrayNotifier : public juce::Component
{
    void notify()
    {
        // The owning component is passed along with the callback; the deletion test expects the
        // pass to stop once this component is gone.
        listeners.callLastAddedFirst (*this, [] (ListenerArrayProbe& l)
                                      { l.told(); });
    }

    ListenerArray<ListenerArrayProbe> listeners;
};
} // namespace

TEST (ListenerArray, CallsTheLastAddedFirstAndEachListenerOnce)
{
    ListenerArrayNotifier notifier;
    std::vector<char> calls;
    ListenerArrayLogger a (calls, 'A'), b (calls, 'B'), c (calls, 'C');

    notifier.listeners.add (&a);
    notifier.listeners.add (&b);
    // Adding a and b again changes neither the count nor their places: the order stays a, b, c, so
    // the pass runs C, B, A.
    notifier.listeners.add (&a);
    notifier.listeners.add (&c);
    notifier.listeners.add (&b);

    EXPECT_EQ (notifier.listeners.size(), 3);
    notifier.notify();
    EXPECT_EQ (calls, std::vector<char> ({ 'C', 'B', 'A' }));
}

TEST (ListenerArray, StopsOnceAListenerDeletesTheNotifier)
{
    // Run under AddressSanitizer: nothing of the deleted notifier (its list
    // included) may be read after the deleting call.
    struct Deleter : public ListenerArrayProbe
    {
        void told() override { owned.reset(); }
        std::unique_ptr<ListenerArrayNotifier> owned;
    };

    std::vector<char> calls;
    ListenerArrayLogger first (calls, 'F'), last (calls, 'L');
    Deleter deleter;
    deleter.owned = std::make_unique<ListenerArrayNotifier>();
    deleter.owned->listeners.add (&first);
    deleter.owned->listeners.add (&deleter);
    // Called last first: L runs, then the deleter frees the notifier, so F, added first, is never
    // reached.
    deleter.owned->listeners.add (&last);

    deleter.owned->notify();

    EXPECT_EQ (deleter.owned, nullptr);
    EXPECT_EQ (calls, std::vector<char> ({ 'L' }));
}

TEST (ListenerArray, ListenersAddedDuringANotificationAreToldFromTheNextOn)
{
    struct Adder : public ListenerArrayProbe
    {
        void told() override { list->add (newcomer); }
        ListenerArray<ListenerArrayProbe>* list = nullptr;
        ListenerArrayProbe* newcomer = nullptr;
    };

    ListenerArrayNotifier notifier;
    std::vector<char> calls;
    ListenerArrayLogger a (calls, 'A'), late (calls, 'N');
    Adder adder;
    adder.list = &notifier.listeners;
    adder.newcomer = &late;
    notifier.listeners.add (&a);
    // The first pass runs the adder before a, and late is not told; on the second pass late, added
    // last, comes first: N, A.
    notifier.listeners.add (&adder);

    notifier.notify();
    EXPECT_EQ (calls, std::vector<char> ({ 'A' }));

    calls.clear();
    notifier.notify();
    EXPECT_EQ (calls, std::vector<char> ({ 'N', 'A' }));
}

TEST (ListenerArray, TheLockIsFreeWhileAListenerRuns)
{
    // A listener that waits for another thread's addition would wait for
    // ever if the list kept its lock during the call.
    struct Waiter : public ListenerArrayProbe
    {
        void told() override
        {
            std::promise<void> added;
            auto addition = added.get_future();
            // The promise moves into the worker, which sets it only after its add returns.
            worker = std::thread ([this, done = std::move (added)]() mutable
                                  {
                list->add (other);
                done.set_value(); });
            // Only a bound on a hang: a free lock lets the addition through
            // as soon as the machine runs the worker.
            addedInTime = addition.wait_for (std::chrono::seconds (60)) == std::future_status::ready;
        }

        ListenerArray<ListenerArrayProbe>* list = nullptr;
        ListenerArrayProbe* other = nullptr;
        std::thread worker;
        bool addedInTime = false;
    };

    ListenerArrayNotifier notifier;
    std::vector<char> calls;
    ListenerArrayLogger other (calls, 'O');
    Waiter waiter;
    waiter.list = &notifier.listeners;
    waiter.other = &other;
    notifier.listeners.add (&waiter);

    notifier.notify();
    // The worker is started inside told, so it is joined only after notify returns; both listeners
    // are then in the list.
    waiter.worker.join();

    EXPECT_TRUE (waiter.addedInTime);
    EXPECT_EQ (notifier.listeners.size(), 2);
}
