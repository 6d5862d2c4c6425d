#pragma once
// A profile source whose answers a test scripts: per call, in order; the last answer repeats. It
// writes a small file for every profile it "fetches" and records every call.

#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "online/profile_source.h"
#include "online/sftp_libssh2.h"

namespace halvex::test {

class ScriptedProfileSource : public online::ProfileSource {
public:
    std::deque<bool> resolve{true};
    std::deque<int> list_codes{online::kSftpOk};
    QByteArray list_bytes;
    std::map<QByteArray, std::deque<int>> profile_codes;  // by raw name; a name not here: fetched
    // Runs at the start of every fetch, on the calling thread (may request a stop, wait ...).
    std::function<void(const std::string& call, std::stop_token)> on_fetch;

    bool connected() const override { return connected_; }
    bool Resolve() override {
        Record("resolve");
        return Next(resolve);
    }
    int FetchList(QByteArray& out, std::stop_token stop) override {
        Record("list");
        if (on_fetch) on_fetch("list", stop);
        const int rc = stop.stop_requested() ? online::kSftpCancelled : Next(list_codes);
        connected_ = rc != online::kSftpNoConnection && rc != online::kSftpCancelled;
        if (rc == online::kSftpOk) out = list_bytes;
        return rc;
    }
    int FetchProfile(const QByteArray& raw, const std::filesystem::path& local, std::stop_token stop) override {
        const std::string call = "profile " + raw.toStdString();
        Record(call);
        if (on_fetch) on_fetch(call, stop);
        int rc = online::kSftpOk;
        if (stop.stop_requested()) {
            rc = online::kSftpCancelled;
        } else if (auto it = profile_codes.find(raw); it != profile_codes.end()) {
            rc = Next(it->second);
        }
        connected_ = rc != online::kSftpNoConnection && rc != online::kSftpCancelled;
        if (rc == online::kSftpOk) std::ofstream(local, std::ios::binary) << "profile " << raw.toStdString();
        return rc;
    }

    std::vector<std::string> calls() const {
        const std::lock_guard lock(mutex_);
        return calls_;
    }
    void set_connected(bool connected) { connected_ = connected; }

private:
    template <class T>
    static T Next(std::deque<T>& script) {
        const T value = script.front();
        if (script.size() > 1) script.pop_front();
        return value;
    }
    void Record(std::string call) {
        const std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }

    std::atomic<bool> connected_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

}  // namespace halvex::test
