#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace engine {

/// The one thread that does the game's saves (the settings, pictures), one after another in the
/// order they were asked for, so no step of the game waits for the disk. Each job makes its own
/// atomic, checked write and logs its own failure. finish() waits for every job asked for so
/// far: the app calls it before it exits (and so does this writer's own end), so what was saved
/// last is there at the next start.
class BackgroundWriter {
public:
    /// The process-wide writer; its thread starts with the first job.
    static BackgroundWriter& instance();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;
    ~BackgroundWriter();

    /// Queues `job` behind every job asked for before it; the future says what it returned
    /// (true: saved). With no thread to be had, the job runs at once, on the caller's thread.
    std::shared_future<bool> submit(std::function<bool()> job);
    /// Waits until every job submitted so far has run.
    void finish();

private:
    BackgroundWriter();
    void run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::packaged_task<bool()>> jobs_;
    bool running_ = false;  // a job is out of the queue and under way
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
