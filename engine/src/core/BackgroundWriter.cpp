#include "engine/BackgroundWriter.h"

#include <string>
#include <system_error>

#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace engine {

BackgroundWriter& BackgroundWriter::instance() {
    static BackgroundWriter writer;
    return writer;
}

BackgroundWriter::BackgroundWriter() {
    // the jobs write through these two; made first, they are torn down after this writer at the
    // process's end, when its last jobs may still be running
    (void)FileSystem::current();
    (void)log::history();
}

BackgroundWriter::~BackgroundWriter() {
    finish();
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::shared_future<bool> BackgroundWriter::submit(std::function<bool()> job) {
    std::packaged_task<bool()> task(std::move(job));
    std::shared_future<bool> result = task.get_future().share();
    {
        std::unique_lock lock(mutex_);
        if (!thread_.joinable()) {
            std::string noThread;
            try {
                thread_ = std::thread([this] { run(); });
            } catch (const std::system_error& e) {
                noThread = e.what();
            } catch (...) {
                // the browser's build, whose typed catch clauses never match with its threads on
                noThread = "none to be had";
            }
            if (!thread_.joinable()) {
                // no thread to be had: save here and now rather than not at all, after the
                // jobs before it (none can be queued without a thread)
                lock.unlock();
                log::warn("saves run on the game's thread: no thread for them (" + noThread + ")");
                task();
                return result;
            }
        }
        jobs_.push_back(std::move(task));
    }
    wake_.notify_one();
    return result;
}

void BackgroundWriter::finish() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !running_; });
}

void BackgroundWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and nothing is left to save
        std::packaged_task<bool()> job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        lock.unlock();
        job();
        lock.lock();
        running_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace engine
