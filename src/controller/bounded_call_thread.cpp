/*
 * Run starts the worker thread on first use, hands it the call under the lock and waits on a count
 * of finished calls. The worker runs each call outside the lock, then stores its result and clears
 * running_, so a call given up on keeps Run refusing new calls until it ends.
 */
#include "controller/bounded_call_thread.h"

namespace halvex {

BoundedCallThread::~BoundedCallThread() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    wake_.notify_all();
    thread_.join();
}

bool BoundedCallThread::busy() const {
    const std::lock_guard lock(mutex_);
    return running_;
}

std::optional<int> BoundedCallThread::Run(std::function<int()> call, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (running_) return std::nullopt;
    if (!thread_.joinable()) thread_ = std::jthread([this](std::stop_token stop) { Loop(stop); });
    call_ = std::move(call);
    running_ = true;
    const uint64_t mine = ++started_;
    wake_.notify_all();
    // Comparing finished_ with this call's own start number keeps an earlier call's end from being
    // taken for this call's.
    if (!done_.wait_for(lock, timeout, [&] { return finished_ >= mine; })) return std::nullopt;
    return result_;
}

void BoundedCallThread::Loop(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (true) {
        if (!wake_.wait(lock, stop, [&] { return static_cast<bool>(call_); })) return;
        std::function<int()> call = std::move(call_);
        call_ = nullptr;
        lock.unlock();
        const int result = call();
        lock.lock();
        result_ = result;
        ++finished_;
        running_ = false;
        done_.notify_all();
    }
}

}  // namespace halvex
