#pragma once
// Background work of the application. Each job runs on its own std::jthread owned by the runner,
// and the runner is owned by the application, so a job may outlive the screen that started it. A
// job is asked to stop through its std::stop_token, never killed; the runner joins every job when
// it goes. Results reach the receiver as queued calls on the runner's thread (the user-interface
// thread): posting never waits, and a result whose receiver is gone by then is dropped. When a
// receiver is destroyed its jobs are asked to stop.
//
//   runner.Start(screen, [settings](std::stop_token stop, JobPost<MyScreen> post) {
//       auto outcome = Fetch(settings, stop);
//       post([outcome](MyScreen& s) { s.OnFetched(outcome); });
//   });

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace halvex {

// Lets the starter of a job ask it to stop; copies share the request. Never waits.
class JobHandle {
public:
    JobHandle() = default;
    explicit JobHandle(std::stop_source source) : source_(std::move(source)) {}

    void RequestStop() { source_.request_stop(); }
    [[nodiscard]] bool stop_requested() const { return source_.stop_requested(); }

private:
    std::stop_source source_{std::nostopstate};
};

// What a job uses to hand its results to its receiver. Copyable; usable from any thread.
template <class Receiver>
class JobPost {
public:
    JobPost(QObject* context, QPointer<Receiver> receiver) : context_(context), receiver_(std::move(receiver)) {}

    // Queues deliver(receiver) and returns at once; deliver runs on the context's thread, and only
    // if the receiver still exists then. deliver must be copyable.
    template <class Deliver>
    void operator()(Deliver deliver) const
    {
        QMetaObject::invokeMethod(
            context_,
            [receiver = receiver_, deliver = std::move(deliver)]() mutable {
                if (Receiver* r = receiver.data()) deliver(*r);
            },
            Qt::QueuedConnection);
    }

private:
    QObject* context_;  // the runner's; lives until every job has been joined
    QPointer<Receiver> receiver_;
};

class JobRunner {
public:
    using Job = std::function<void(std::stop_token)>;

    // Create and use on one thread (the user-interface thread): results are delivered there.
    JobRunner();
    // Asks every job to stop and joins them.
    ~JobRunner();
    JobRunner(const JobRunner&) = delete;
    JobRunner& operator=(const JobRunner&) = delete;

    // A job without a receiver.
    JobHandle Start(Job job);

    // A job whose results go to receiver (a QObject living on the runner's thread). The job is
    // asked to stop when the receiver is destroyed.
    template <class Receiver, class F>
    JobHandle Start(Receiver& receiver, F job)
    {
        static_assert(std::is_base_of_v<QObject, Receiver>, "a receiver is a QObject");
        JobPost<Receiver> post(&context_, QPointer<Receiver>(&receiver));
        JobHandle handle = Start([post, job = std::move(job)](std::stop_token stop) mutable { job(stop, post); });
        StopWhenDestroyed(receiver, handle);
        return handle;
    }

    // Asks every job to stop and waits for all of them. Jobs check their token often enough that
    // this is prompt; it is meant for the end of the program.
    void StopAll();

    // Jobs that have not returned yet.
    [[nodiscard]] std::size_t running() const;

private:
    struct Running {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void StopWhenDestroyed(QObject& receiver, JobHandle handle);
    void JoinFinished();

    QObject context_;
    std::vector<Running> jobs_;
};

}  // namespace halvex
