#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

/** Ends the process if a test stops getting anywhere: a deadlock must fail
    the run, not stall it. A test that goes in steps tells of each
    (progressed), and the time allowed counts from the last one; so a slow
    or loaded machine, on which the whole takes longer, is never taken for a
    deadlock. */
class Watchdog
{
public:
    Watchdog (const char* testName, int seconds)
        : thread ([this, testName, seconds]
                  {
                      std::unique_lock<std::mutex> lock (mutex);

                      for (;;)
                      {
                          const auto stepsSeen = steps;

                          if (! cv.wait_for (lock, std::chrono::seconds (seconds), [this, stepsSeen] { return finished || steps != stepsSeen; }))
                          {
                              std::fprintf (stderr, "%s: nothing done for %d s, taken as a deadlock\n", testName, seconds);
                              std::fflush (stderr);
                              std::abort();
                          }

                          if (finished)
                              return;
                      } })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }

        cv.notify_all();
        thread.join();
    }

    /** The test has taken a step: the time allowed starts again. */
    void progressed()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            ++steps;
        }

        cv.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable cv;
    bool finished = false;
    unsigned long steps = 0;
    std::thread thread;
};
