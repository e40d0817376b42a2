#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

/** Ends the process if a test has not finished in time: a deadlock must fail
    the run, not stall it. */
class Watchdog
{
public:
    Watchdog (const char* testName, int seconds)
        : thread ([this, testName, seconds]
                  {
                      std::unique_lock<std::mutex> lock (mutex);
                      if (! cv.wait_for (lock, std::chrono::seconds (seconds), [this] { return finished; }))
                      {
                          std::fprintf (stderr, "%s: not finished after %d s, taken as a deadlock\n", testName, seconds);
                          std::fflush (stderr);
                          std::abort();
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

private:
    std::mutex mutex;
    std::condition_variable cv;
    bool finished = false;
    std::thread thread;
};
