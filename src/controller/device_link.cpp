/*
 * Runs jobs for the pad on one worker thread and carries their results back to the thread that
 * owns the link. Callers enqueue a Job under mutex_; Loop pops jobs one at a time, runs each
 * through RunJob with a LinkSession, and between jobs reads streamed reports while the pump is on.
 * Every result goes home through Deliver and PostHome as a posted HomeCall, counted by posted_ and
 * delivered_, and the link's status is copied into status_ before the handler runs. Bus changes
 * become jobs whose outcome feeds the dispatcher, and Close trims the queue and appends a final
 * job.
 */
#include "controller/device_link.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace halvex {
namespace {
// Longest wait of one pump read: a job submitted meanwhile starts at most this late.
constexpr std::chrono::milliseconds kPumpReadBound{20};

// What the link thread hands to the home thread. A posted event rather than a queued functor: the
// event is deleted by the thread that handles it, so the outcome handler it carries (and all it
// captured) is destroyed on the thread it belongs to.
class HomeCall final : public QEvent {
public:
    explicit HomeCall(std::function<void()> fn) : QEvent(Type()), fn_(std::move(fn)) {}
    static QEvent::Type Type() {
        // registerEventType runs once, on first use; every HomeCall carries that type, which
        // event() checks.
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    void Run() { if (fn_) fn_(); }

private:
    std::function<void()> fn_;
};

}  // namespace

// The status is sampled when the post is made, so status_ on the home thread follows the presence
// step by step, in job order.
void LinkSession::Post(std::function<void()> fn) {
    link_.Deliver(receiver_, has_receiver_, link_.StatusOnLink(), std::move(fn));
}

DeviceLink::DeviceLink(DeviceBus& bus, Options options, QObject* parent) : QObject(parent), bus_(bus) {
    protocol_.set_read_timeout(options.read_timeout);
    if (options.pause) protocol_.set_pause(std::move(options.pause));
    // The thread starts only in the body, after every member and the protocol settings are in
    // place, because Loop reads them at once.
    thread_ = std::jthread([this](std::stop_token stop) { Loop(std::move(stop)); });
}

DeviceLink::~DeviceLink() {
    // No new bus notice may queue a job once teardown begins. Loop returns only when the queue is
    // empty and stop is requested, so the final job queued by Close runs before the join.
    bus_.SetChangeHandler({});
    Close();
    thread_.request_stop();
    wake_.notify_all();
    thread_.join();
}

void DeviceLink::AssertHomeThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread(), "DeviceLink", "called from a thread other than its own");
}

void DeviceLink::Start(ControllerImage image, QObject* receiver, std::function<void(LinkStartOutcome)> done) {
    AssertHomeThread();
    bus_.SetChangeHandler([this](DeviceChange change) { OnBusChange(change); });
    Job job;
    job.receiver = receiver;
    job.has_receiver = receiver != nullptr;
    job.run = [this, image = std::move(image), done = std::move(done)](LinkSession& session) mutable {
        LinkStartOutcome outcome;
        outcome.image = image;
        presence_.Start(outcome.image);
        outcome.image_read_ok = presence_.image_read_ok();
        // Set before StatusOnLink so the delivered status already has known set to true.
        started_ = true;
        const PadStatus status = StatusOnLink();
        // Held through a shared pointer so copies of the wrapping std::function share one outcome,
        // which done then receives by move.
        auto shared = std::make_shared<LinkStartOutcome>(std::move(outcome));
        Deliver(session.receiver_, session.has_receiver_, status, [done, shared]() mutable {
            if (done) done(std::move(*shared));
        });
    };
    Enqueue(std::move(job));
}

void DeviceLink::SetInputPump(bool on) {
    Job job;
    job.run = [this, on](LinkSession&) { pump_on_ = on; };
    // Marked kRun so Close never drops it; the final close job is queued after it and still clears
    // pump_on_.
    job.options.at_close = AtClose::kRun;
    Enqueue(std::move(job));
}

InputSnapshot DeviceLink::LatestInput() const {
    const std::lock_guard lock(input_mutex_);
    return input_;
}

void DeviceLink::SetUpdateMode(bool on) {
    Job job;
    job.run = [this, on](LinkSession& session) {
        presence_.set_update_mode(on);
        // An empty fn still carries the new update-mode status home, because Deliver takes status_
        // over before it looks at fn.
        session.Post({});
    };
    Enqueue(std::move(job));
}

DeviceChangeSubscription DeviceLink::RegisterForDeviceChanges(DeviceChangeOrder order, DeviceChangeHandler handler) {
    return dispatcher_.Subscribe(order, std::move(handler));
}

void DeviceLink::Close(std::function<void(CommandProtocol&)> last) {
    AssertHomeThread();
    // A second Close, including the one from the destructor, does nothing.
    if (closed_) return;
    closed_ = true;
    bus_.SetChangeHandler({});
    std::deque<Job> dropped;
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
        std::deque<Job> kept;
        // Waiting jobs are split by at_close: kRun jobs stay queued in their order, the rest move
        // to dropped.
        for (Job& job : queue_) (job.options.at_close == AtClose::kRun ? kept : dropped).push_back(std::move(job));
        queue_ = std::move(kept);
        // The running job's stop source is signalled, so its remaining protocol exchanges fail at
        // once.
        if (running_ && running_at_close_ == AtClose::kDrop) running_stop_.request_stop();
        // Pushed directly rather than through Enqueue, which refuses kDrop jobs once closing_ is
        // set.
        Job final_job;
        final_job.options.at_close = AtClose::kRun;
        final_job.run = [this, last = std::move(last)](LinkSession& session) {
            if (last) last(session.protocol());
            pump_on_ = false;
            presence_.CloseController();
        };
        queue_.push_back(std::move(final_job));
    }
    wake_.notify_all();
    // Cleared here, on the home thread; later deliveries return early on closed_, so these values
    // stay.
    status_.device_open = false;
    status_.game_controller_count = 0;
    // dropped goes here, on this thread: the outcome handlers it holds belong to this thread.
}

bool DeviceLink::WaitUntilIdle(std::chrono::milliseconds timeout) {
    AssertHomeThread();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            // Idle means no job waits or runs. Outcomes already posted may still sit in the event
            // queue, which the delivered_ and posted_ counts reveal.
            if (!idle_.wait_until(lock, deadline, [&] { return queue_.empty() && !running_; })) return false;
            if (delivered_ == posted_) return true;
        }
        // Runs the pending HomeCalls for this object right here. For example, posted_ 3 and
        // delivered_ 1 become 3 and 3, and the next pass returns true.
        QCoreApplication::sendPostedEvents(this, HomeCall::Type());
        if (std::chrono::steady_clock::now() > deadline) return false;
    }
}

void DeviceLink::Enqueue(Job job) {
    {
        const std::lock_guard lock(mutex_);
        // After Close starts, a kDrop job is discarded unseen; its stop source stays valid but
        // nothing ever runs.
        if (closing_ && job.options.at_close == AtClose::kDrop) return;
        queue_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void DeviceLink::Loop(std::stop_token stop) {
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            const auto ready = [&] { return !queue_.empty(); };
            // With the pump on, the wait is capped at kPumpPeriod so reports are read about every
            // 4 ms; otherwise only a job or a stop request wakes the thread.
            if (pump_on_ && !closing_) {
                (void)wake_.wait_for(lock, stop, kPumpPeriod, ready);
            } else {
                (void)wake_.wait(lock, stop, ready);
            }
            // An empty queue here means a time-out or a stop request. The thread returns only on a
            // stop with nothing left queued.
            if (queue_.empty()) {
                if (stop.stop_requested()) return;
                // Unlocked before the read so Enqueue is not blocked while the pump waits on the
                // device.
                lock.unlock();
                if (pump_on_) PumpOnce();
                continue;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
            running_ = true;
            // Kept under the lock so Close can stop the running job.
            running_stop_ = job.stop;
            running_at_close_ = job.options.at_close;
        }
        RunJob(job);
        job = Job{};  // its captures go before the link counts as idle
        {
            const std::lock_guard lock(mutex_);
            running_ = false;
        }
        // Wakes WaitUntilIdle, which checks running_ and the queue.
        idle_.notify_all();
    }
}

void DeviceLink::RunJob(Job& job) {
    // The job's own token reaches the protocol, so requesting a stop makes its exchanges fail; it
    // is cleared once the job ends.
    protocol_.set_stop_token(job.stop.get_token());
    // Only exclusive jobs get the presence; other jobs see null.
    LinkSession session(*this, protocol_, job.options.exclusive ? &presence_ : nullptr, job.stop.get_token(),
                        job.receiver, job.has_receiver);
    job.run(session);
    protocol_.set_stop_token({});
}

void DeviceLink::PumpOnce() {
    // No open device means nothing to stream.
    if (!device_) return;
    std::array<uint8_t, kStreamReportSize> report{};
    const auto wait = std::min(protocol_.read_timeout(), kPumpReadBound);
    // A time-out or error (zero or less) leaves the last snapshot as it was.
    if (device_->Read(report, wait) <= 0) return;
    const std::lock_guard lock(input_mutex_);
    input_.report = report;
    // Readers compare sequence to tell a new report from the old one, even when the bytes are
    // identical.
    ++input_.sequence;
}

PadStatus DeviceLink::StatusOnLink() const {
    PadStatus status;
    status.known = started_;
    status.device_open = presence_.device_open();
    status.update_mode = presence_.update_mode();
    status.game_controller_count = presence_.game_controller_count();
    return status;
}

void DeviceLink::PostHome(std::function<void()> fn) {
    {
        const std::lock_guard lock(mutex_);
        // Counted before the post, so WaitUntilIdle never sees the counts equal while this event
        // is still in flight.
        ++posted_;
    }
    QCoreApplication::postEvent(this, new HomeCall(std::move(fn)));
}

bool DeviceLink::event(QEvent* event) {
    if (event->type() != HomeCall::Type()) return QObject::event(event);
    {
        const std::lock_guard lock(mutex_);
        // Counted before the closed_ check inside fn, so a delivery dropped after Close still
        // counts as delivered.
        ++delivered_;
    }
    static_cast<HomeCall*>(event)->Run();
    return true;
}

void DeviceLink::Deliver(QPointer<QObject> receiver, bool has_receiver, PadStatus status, std::function<void()> fn) {
    PostHome([this, receiver = std::move(receiver), has_receiver, status, fn = std::move(fn)] {
        if (closed_) return;
        status_ = status;
        // has_receiver tells a job that named no receiver from one whose receiver has since been
        // destroyed; QPointer turns null on destruction, and in either case fn is skipped.
        if (has_receiver && receiver && fn) fn();
    });
}

void DeviceLink::OnBusChange(DeviceChange change) {
    // A notice from another thread is re-posted here, so image_source_, closed_ and the queue are
    // only touched from the home thread.
    if (QThread::currentThread() != thread()) {
        PostHome([this, change] { OnBusChange(change); });
        return;
    }
    if (closed_) return;
    Job job;
    // The link is its own receiver, so the outcome arrives for as long as the link exists.
    job.receiver = this;
    job.has_receiver = true;
    // The starting image is taken now, on the home thread; with no source set it is a default
    // ControllerImage.
    job.run = [this, change, image = image_source_ ? image_source_() : ControllerImage{}](LinkSession& session) mutable {
        const PresenceChange outcome = presence_.HandleDeviceChange(change, image);
        DeviceChangeEvent event;
        event.change = change;
        event.image_read = outcome.image_read;
        event.image_refreshed = outcome.image_refreshed;
        // The image is moved into a shared const copy only when it was read again, so every
        // handler sees the same one.
        if (outcome.image_read) event.read_image = std::make_shared<const ControllerImage>(std::move(image));
        // Posted through the session, so status_ already holds the new presence when the screens
        // hear of the change.
        session.Post([this, event = std::move(event)] { DispatchChange(event); });
    };
    Enqueue(std::move(job));
}

void DeviceLink::DispatchChange(DeviceChangeEvent event) { dispatcher_.Dispatch(event); }

}  // namespace halvex
