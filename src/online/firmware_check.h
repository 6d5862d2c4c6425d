#pragma once
// The background check for newer firmware on the maker's server, as the start-up and general
// settings screens see it: three values they poll from the UI thread while a worker fills them.
// Stop() never waits for the network: a worker that is still running is abandoned and ends alone.

#include <atomic>
#include <mutex>

#include <QString>

namespace halvex {

class FirmwareCheck {
public:
    virtual ~FirmwareCheck() = default;

    virtual void Start() = 0;
    virtual void Stop() = 0;

    [[nodiscard]] QString server_version() const {
        std::lock_guard lock(mutex_);
        return server_version_;
    }
    [[nodiscard]] bool server_version_known() const { return known_.load(); }
    [[nodiscard]] bool check_finished() const { return finished_.load(); }

protected:
    void Publish(const QString& version) {
        {
            std::lock_guard lock(mutex_);
            server_version_ = version;
        }
        known_.store(true);
    }
    void Finish() { finished_.store(true); }

private:
    mutable std::mutex mutex_;
    QString server_version_;
    std::atomic<bool> known_{false};
    std::atomic<bool> finished_{false};
};

// Stands in until a server is configured: ends at once without a version.
class NoFirmwareCheck final : public FirmwareCheck {
public:
    void Start() override { Finish(); }
    void Stop() override {}
};

}  // namespace halvex
