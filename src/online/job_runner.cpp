#include "online/job_runner.h"

#include <algorithm>

namespace halvex {

JobRunner::JobRunner() = default;

JobRunner::~JobRunner() { StopAll(); }

JobHandle JobRunner::Start(Job job)
{
    JoinFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread([this, done, job = std::move(job)](std::stop_token stop) {
        job(stop);
        done->store(true);
        // The thread is about to end: join it from the runner's thread soon, not only at exit.
        QMetaObject::invokeMethod(&context_, [this] { JoinFinished(); }, Qt::QueuedConnection);
    });
    JobHandle handle(thread.get_stop_source());
    jobs_.push_back({std::move(thread), std::move(done)});
    return handle;
}

void JobRunner::StopWhenDestroyed(QObject& receiver, JobHandle handle)
{
    QObject::connect(&receiver, &QObject::destroyed, &context_, [handle]() mutable { handle.RequestStop(); });
}

void JobRunner::StopAll()
{
    for (Running& job : jobs_) job.thread.request_stop();
    for (Running& job : jobs_) {
        if (job.thread.joinable()) job.thread.join();
    }
    jobs_.clear();
}

std::size_t JobRunner::running() const
{
    return static_cast<std::size_t>(
        std::count_if(jobs_.begin(), jobs_.end(), [](const Running& job) { return !job.done->load(); }));
}

void JobRunner::JoinFinished()
{
    // A finished job's thread has at most its last few instructions left: joining does not wait.
    const auto finished = std::partition(jobs_.begin(), jobs_.end(), [](const Running& job) { return !job.done->load(); });
    for (auto it = finished; it != jobs_.end(); ++it) {
        if (it->thread.joinable()) it->thread.join();
    }
    jobs_.erase(finished, jobs_.end());
}

}  // namespace halvex
