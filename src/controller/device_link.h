#pragma once
// The one owner of the pad. A thread of its own holds the open device and runs every exchange
// sequence with it, one at a time and in the order they were submitted: the image read, version
// reads, activation, previews, rumble, streaming, flashing. The user-interface thread never
// touches the device: it submits a sequence and gets the outcome later as a queued call on its
// own thread, and only while the receiver it named still exists. Nothing here ever waits for the
// user-interface thread, and the user-interface thread never waits for the pad.
//
// Device arrivals and removals are handled here too: the bus's notice becomes a job on the link
// (reopen the pad, read the image again), so no other thread resets a handle that is in use, and
// the screens hear of the change, main screen first, when that job's outcome arrives.
//
// While streaming is on, an input pump reads the pad's reports between jobs and publishes the
// latest one; capture timers read that snapshot and never wait.

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <type_traits>

#include <QObject>
#include <QPointer>

#include "controller/command_protocol.h"
#include "controller/controller_presence.h"
#include "controller/device_bus.h"
#include "controller/device_change_dispatcher.h"
#include "profile/controller_image.h"

namespace halvex {

// Presence as the user-interface thread sees it: updated, in order, with each delivered outcome.
struct PadStatus {
    bool known = false;         // the start-up job has reported
    bool device_open = false;
    bool update_mode = false;
    int game_controller_count = 0;
};

// The latest streamed report; sequence counts the reports published (0: none yet).
struct InputSnapshot {
    std::array<uint8_t, kStreamReportSize> report{};
    uint64_t sequence = 0;
};

// The start-up job's outcome: the pad opened (update mode first) and the image read into a copy.
struct LinkStartOutcome {
    ControllerImage image;
    bool image_read_ok = false;
    ImageReadResult read;
};

// What a closing link does with a job still waiting in its queue.
enum class AtClose { kDrop, kRun };

struct JobOptions {
    // Exclusive jobs also get the presence: they may close and reopen the device (flashing, while
    // the pad changes mode). Device changes that arrive meanwhile are handled after the job.
    bool exclusive = false;
    AtClose at_close = AtClose::kDrop;
};

class DeviceLink;

// An empty std::function is no outcome handler; a lambda always is one.
template <class F>
[[nodiscard]] bool Callable(const F& f) {
    if constexpr (std::is_constructible_v<bool, const F&>) {
        return static_cast<bool>(f);
    } else {
        return true;
    }
}

// What a job gets on the link thread.
class LinkSession {
public:
    [[nodiscard]] CommandProtocol& protocol() { return protocol_; }
    [[nodiscard]] std::stop_token stop_token() const { return stop_; }
    // Exclusive jobs only; null otherwise.
    [[nodiscard]] ControllerPresence* presence() { return presence_; }
    // Hands fn to the job's receiver on the user-interface thread (progress), without waiting;
    // dropped when the receiver is gone. Delivered in order, before the job's outcome.
    void Post(std::function<void()> fn);

private:
    friend class DeviceLink;
    LinkSession(DeviceLink& link, CommandProtocol& protocol, ControllerPresence* presence, std::stop_token stop,
                QPointer<QObject> receiver, bool has_receiver)
        : link_(link), protocol_(protocol), presence_(presence), stop_(std::move(stop)),
          receiver_(std::move(receiver)), has_receiver_(has_receiver) {}

    DeviceLink& link_;
    CommandProtocol& protocol_;
    ControllerPresence* presence_;
    std::stop_token stop_;
    QPointer<QObject> receiver_;
    bool has_receiver_;
};

class DeviceLink : public QObject {
    Q_OBJECT
public:
    struct Options {
        std::chrono::milliseconds read_timeout{1000};
        CommandProtocol::Pause pause;  // empty: real sleeps
    };
    static constexpr std::chrono::milliseconds kPumpPeriod{4};

    // Lives on the thread that creates it (the user-interface thread); starts the link thread.
    DeviceLink(DeviceBus& bus, Options options, QObject* parent = nullptr);
    ~DeviceLink() override;
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    // Registers for the bus's changes, then opens the pad and reads the image into a copy of
    // image (sensitivity bytes set to 1 first, default names filled after); done gets the copy.
    void Start(ControllerImage image, QObject* receiver, std::function<void(LinkStartOutcome)> done);
    // What an arrival's image read starts from (bytes that do not arrive keep these).
    void SetImageSource(std::function<ControllerImage()> source) { image_source_ = std::move(source); }

    // Runs sequence on the link thread, then done(result) on this thread if receiver still exists.
    // sequence takes CommandProtocol& or LinkSession&; done may be empty. The stop source ends the
    // sequence early (its remaining exchanges fail at once). Call from the link's own thread.
    template <class Sequence, class Done = std::nullptr_t>
    std::stop_source Submit(QObject* receiver, Sequence sequence, Done done = nullptr, JobOptions options = {});

    // Input pump, switched in job order (so after the STREAM_START job submitted before it).
    void SetInputPump(bool on);
    [[nodiscard]] InputSnapshot LatestInput() const;

    // Firmware flashing sets update mode before switching the pad; general settings clears it.
    void SetUpdateMode(bool on);

    [[nodiscard]] const PadStatus& status() const { return status_; }
    [[nodiscard]] bool device_open() const { return status_.device_open; }
    [[nodiscard]] bool update_mode() const { return status_.update_mode; }
    [[nodiscard]] int game_controller_count() const { return status_.game_controller_count; }

    // Screens hear of device changes through this, main screen first, once the link has handled them.
    [[nodiscard]] DeviceChangeSubscription RegisterForDeviceChanges(DeviceChangeOrder order, DeviceChangeHandler handler);

    // Quit: drops the waiting jobs (but those marked AtClose::kRun), stops the running one unless it
    // is marked so, runs last, closes the device and forgets it. Nothing is delivered afterwards.
    // Does not wait; the destructor joins the thread.
    void Close(std::function<void(CommandProtocol&)> last = {});
    [[nodiscard]] bool closed() const { return closed_; }

    // Tests and benches: waits (bounded) until no job waits or runs and every outcome has been
    // delivered. False when the link was still busy at the time-out.
    [[nodiscard]] bool WaitUntilIdle(std::chrono::milliseconds timeout);

protected:
    bool event(QEvent* event) override;

private:
    friend class LinkSession;
    struct Job {
        std::function<void(LinkSession&)> run;
        std::stop_source stop;
        QPointer<QObject> receiver;
        bool has_receiver = false;
        JobOptions options;
    };

    void Enqueue(Job job);
    void Loop(std::stop_token stop);
    void RunJob(Job& job);
    void PumpOnce();
    void OnBusChange(DeviceChange change);
    void DispatchChange(DeviceChangeEvent event);
    [[nodiscard]] PadStatus StatusOnLink() const;
    // From the link thread: fn runs on this thread after the status is taken over, if wanted.
    void Deliver(QPointer<QObject> receiver, bool has_receiver, PadStatus status, std::function<void()> fn);
    void AssertHomeThread() const;
    // Hands fn to this thread as a posted event; the event, and whatever fn holds, is deleted here.
    void PostHome(std::function<void()> fn);

    DeviceBus& bus_;
    // Link-thread state.
    DeviceSlot device_;
    CommandProtocol protocol_{device_};
    ControllerPresence presence_{device_, protocol_, bus_};
    bool pump_on_ = false;
    bool started_ = false;  // the start-up job has run

    // Shared between the threads.
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable_any idle_;
    std::deque<Job> queue_;
    bool running_ = false;
    std::stop_source running_stop_;
    AtClose running_at_close_ = AtClose::kDrop;
    bool closing_ = false;
    uint64_t posted_ = 0;      // deliveries posted by the link thread
    uint64_t delivered_ = 0;   // deliveries run (or dropped) here
    mutable std::mutex input_mutex_;
    InputSnapshot input_;

    // Home-thread state.
    PadStatus status_;
    bool closed_ = false;
    std::function<ControllerImage()> image_source_;
    DeviceChangeDispatcher dispatcher_;

    std::jthread thread_;  // last: joined before the state above goes
};

template <class Sequence, class Done>
std::stop_source DeviceLink::Submit(QObject* receiver, Sequence sequence, Done done, JobOptions options) {
    AssertHomeThread();
    constexpr bool kTakesProtocol = std::is_invocable_v<Sequence&, CommandProtocol&>;
    using Result = typename std::conditional_t<kTakesProtocol, std::invoke_result<Sequence&, CommandProtocol&>,
                                               std::invoke_result<Sequence&, LinkSession&>>::type;
    Job job;
    job.receiver = receiver;
    job.has_receiver = receiver != nullptr;
    job.options = options;
    job.run = [sequence = std::move(sequence), done = std::move(done)](LinkSession& session) mutable {
        const auto call = [&]() -> Result {
            if constexpr (kTakesProtocol) {
                return sequence(session.protocol());
            } else {
                return sequence(session);
            }
        };
        constexpr bool kHasDone = !std::is_same_v<Done, std::nullptr_t>;
        if constexpr (std::is_void_v<Result>) {
            call();
            if constexpr (kHasDone) session.Post([done]() mutable { if (Callable(done)) done(); });
        } else {
            auto result = std::make_shared<Result>(call());
            if constexpr (kHasDone) session.Post([done, result]() mutable { if (Callable(done)) done(std::move(*result)); });
        }
    };
    std::stop_source stop = job.stop;
    Enqueue(std::move(job));
    return stop;
}

}  // namespace halvex
