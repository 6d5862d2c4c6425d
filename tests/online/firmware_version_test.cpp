// The version file's text, the package path it names, the comparison and the outcomes of the
// download, on a scripted server (the same against a real sshd: firmware_server_test.cpp).
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "online/firmware_download.h"
#include "online/firmware_key_setting.h"
#include "online/firmware_version_check.h"

namespace halvex::online {
namespace {

// Copies the text's bytes without a terminating zero.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Files by remote path, or a failure code; every request is recorded.
class ScriptedServer : public RemoteFileReader {
public:
    // File contents by remote path.
    std::map<std::string, std::vector<uint8_t>> files;
    // A result code returned for a path, taking precedence over files.
    std::map<std::string, int> failures;
    // Every path asked for, in order, including the failed ones.
    std::vector<std::string> requests;
    std::vector<int> failing_attempts;  // result of each call in turn before the table is used

    // Records the request, then takes the next scripted attempt result if any are left, then the
    // failure table, then the files; an unknown path gives kSftpRemoteOpenFailed, at most
    // dest.size() bytes are copied, and the stop token is ignored.
    MemoryDownload DownloadToMemory(std::span<uint8_t> dest, const std::string& path, std::stop_token) override {
        requests.push_back(path);
        if (!failing_attempts.empty()) {
            const int result = failing_attempts.front();
            failing_attempts.erase(failing_attempts.begin());
            return {result, 0};
        }
        if (const auto f = failures.find(path); f != failures.end()) return {f->second, 0};
        const auto file = files.find(path);
        if (file == files.end()) return {kSftpRemoteOpenFailed, 0};
        const std::size_t n = std::min(dest.size(), file->second.size());
        std::copy_n(file->second.begin(), n, dest.begin());
        return {kSftpOk, n};
    }
};

// Each case puts the file's bytes at the start of a zero-filled buffer; the text stops at the
// first zero byte or after four characters, so "10.03" gives "10.0" and "1\0.52" gives "1".
TEST(VersionFile, TextIsTheFirstFourCharactersBeforeAnyZero) {
    const struct {
        std::string_view file;
        const char* text;
    } cases[] = {
        {"1.52\r\n", "1.52"}, {"1.60 and notes", "1.60"}, {"1.5", "1.5"}, {"", ""},
        {std::string_view("1\0.52", 5), "1"}, {"10.03\r\n", "10.0"},
    };
    for (const auto& c : cases) {
        // The buffer is zero-filled, so the bytes after the file's text act as the end.
        std::vector<uint8_t> buffer(kSettingsVersionBufferSize, 0);
        std::copy(c.file.begin(), c.file.end(), buffer.begin());
        EXPECT_EQ(VersionFileText(buffer), QString::fromLatin1(c.text)) << c.file;
    }
}

// Accepted text is digits, one point, then digits, with at least one digit on each side; the path
// is the fixed folder plus the text plus ".upt", and anything else, such as "152", "1." or "1..5",
// names nothing.
TEST(VersionFile, OnlyDigitsAndAPointNameAPackage) {
    const struct {
        const char* text;
        std::optional<std::string> path;
    } cases[] = {
        {"1.52", "/HX300/Firmware_updates_HX300_ES/1.52.upt"},
        {"10.0", "/HX300/Firmware_updates_HX300_ES/10.0.upt"},
        {"1.5", "/HX300/Firmware_updates_HX300_ES/1.5.upt"},
        {"../a", std::nullopt}, {"1/52", std::nullopt}, {"1.5\n", std::nullopt}, {"1.5x", std::nullopt},
        {"152", std::nullopt}, {"1.", std::nullopt}, {".52", std::nullopt}, {"", std::nullopt}, {"1..5", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PackagePathFor(QString::fromLatin1(c.text)), c.path) << c.text;
}

// Strings are compared character by character: "1.05" is not newer than "1.5" because '0' is
// before '5', "1.6" is newer than "1.52", "1.100" is not, and any text is newer than an empty
// controller text.
TEST(VersionFile, NewerIsAPlainTextComparison) {
    const struct {
        const char* server;
        const char* controller;
        bool newer;
    } cases[] = {
        {"1.52", "1.50", true}, {"1.52", "1.52", false}, {"1.05", "1.5", false},  // text, not number
        {"1.60", "1.52", true}, {"1.6", "1.52", true}, {"1.100", "1.52", false}, {"1.52", "", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNewerFirmware(QString::fromLatin1(c.server), QString::fromLatin1(c.controller)), c.newer)
            << c.server << " vs " << c.controller;
    }
}

// The first call fails with no connection and the second reads the file, so two attempts are made;
// with two scripted failures the version stays unknown and the text empty, and no third attempt is
// made.
TEST(ServerVersionCheck, SecondAttemptFollowsAFailedFirstAndTwoFailuresLeaveItUnknown) {
    ScriptedServer server;
    server.files[std::string(kVersionFilePath)] = Bytes("1.60\r\n");
    server.failing_attempts = {kSftpNoConnection};
    // A default stop token, which can never be stopped.
    const auto second = CheckServerVersion({}, server, kStartupVersionBufferSize);
    EXPECT_TRUE(second.known);
    EXPECT_EQ(second.text, QStringLiteral("1.60"));
    EXPECT_EQ(second.attempts, 2);

    server.failing_attempts = {kSftpPasswordRejected, kSftpNoConnection};
    const auto none = CheckServerVersion({}, server, kStartupVersionBufferSize);
    EXPECT_FALSE(none.known);
    EXPECT_TRUE(none.text.isEmpty());
    EXPECT_EQ(none.attempts, 2);
}

// A stop requested before the call gives a stopped result with no request at all.
TEST(ServerVersionCheck, StopBeforeStartMakesNoAttempt) {
    ScriptedServer server;
    std::stop_source stop;
    stop.request_stop();
    const auto result = CheckServerVersion(stop.get_token(), server, kSettingsVersionBufferSize);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.attempts, 0);
    EXPECT_TRUE(server.requests.empty());
}

// 5000 bytes are served, more than the buffer holds; the scripted server copies only what fits,
// and the text is still its first four characters.
TEST(ServerVersionCheck, BufferSizeBoundsWhatIsRead) {
    ScriptedServer server;
    server.files[std::string(kVersionFilePath)] = std::vector<uint8_t>(5000, '7');
    EXPECT_EQ(CheckServerVersion({}, server, kSettingsVersionBufferSize).text, QStringLiteral("7777"));
}

// The server as the maker fills it: "1.60" in the version file and the package 1.60.upt.
struct ServedPackage {
    // A full-size image with a fixed pattern, i XOR (i >> 8) cut to a byte, packed as version
    // 0x0160 with the default key.
    ServedPackage() {
        std::array<uint8_t, kFirmwareImageSize> image{};
        for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i ^ (i >> 8));
        package = MakeFirmwarePackage(image, 0x0160, DefaultFirmwareKey());
        server.files[std::string(kVersionFilePath)] = Bytes("1.60\r\n");
        server.files["/HX300/Firmware_updates_HX300_ES/1.60.upt"] = package;
    }
    // Uses a default token that cannot be stopped and the default key, as the screen's download
    // does.
    FirmwareDownload Download() { return DownloadFirmwarePackage({}, server, DefaultFirmwareKey()); }

    std::vector<uint8_t> package;
    ScriptedServer server;
};

// The version file is fetched first, then exactly the package its text names, and the store
// reports the package's version 0x0160.
TEST(PackageDownload, VersionFileThenThePackageItNames) {
    ServedPackage served;
    const auto result = served.Download();
    ASSERT_EQ(result.outcome, FirmwareDownloadOutcome::kPackageReady);
    ASSERT_TRUE(result.store);
    EXPECT_TRUE(result.store->image_ready());
    EXPECT_EQ(result.store->package_version(), 0x0160u);
    EXPECT_EQ(result.version_text, QStringLiteral("1.60"));
    EXPECT_EQ(served.server.requests, (std::vector<std::string>{std::string(kVersionFilePath),
                                                          "/HX300/Firmware_updates_HX300_ES/1.60.upt"}));
}

// Connection failures give kNoServer and every other failure gives kDownloadFailed; in no case is
// a store returned, and one request means the package was never asked for.
TEST(PackageDownload, FailuresMapToNoServerOrDownloadFailedWithoutAStore) {
    const struct {
        const char* name;
        std::function<void(ScriptedServer&, std::vector<uint8_t>&)> change;
        FirmwareDownloadOutcome outcome;
        std::size_t requests;
    } cases[] = {
        {"no connection for the version file",
         [](ScriptedServer& s, auto&) { s.failures[std::string(kVersionFilePath)] = kSftpNoConnection; },
         FirmwareDownloadOutcome::kNoServer, 1},
        {"version file missing",
         [](ScriptedServer& s, auto&) { s.files.erase(std::string(kVersionFilePath)); },
         FirmwareDownloadOutcome::kDownloadFailed, 1},
        {"no connection for the package",
         [](ScriptedServer& s, auto&) { s.failures["/HX300/Firmware_updates_HX300_ES/1.60.upt"] = kSftpNoConnection; },
         FirmwareDownloadOutcome::kNoServer, 2},
        {"package part way",
         [](ScriptedServer& s, auto&) { s.failures["/HX300/Firmware_updates_HX300_ES/1.60.upt"] = kSftpTransferFailed; },
         FirmwareDownloadOutcome::kDownloadFailed, 2},
        {"version text is no file name",
         [](ScriptedServer& s, auto&) { s.files[std::string(kVersionFilePath)] = Bytes("../x"); },
         FirmwareDownloadOutcome::kDownloadFailed, 1},
        {"damaged package",
         [](ScriptedServer& s, auto& p) { p[100] ^= 0x80; s.files["/HX300/Firmware_updates_HX300_ES/1.60.upt"] = p; },
         FirmwareDownloadOutcome::kDownloadFailed, 2},
        {"package one byte short of its CRC",
         [](ScriptedServer& s, auto& p) { p.resize(kPackageMinSize - 1); s.files["/HX300/Firmware_updates_HX300_ES/1.60.upt"] = p; },
         FirmwareDownloadOutcome::kDownloadFailed, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServedPackage fresh;
        c.change(fresh.server, fresh.package);
        const auto result = fresh.Download();
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_FALSE(result.store);
        EXPECT_EQ(fresh.server.requests.size(), c.requests);
    }
}

// The wrapper passes each download on, then requests the stop, so the stop arrives just after the
// version file has been read.
TEST(PackageDownload, StopAfterTheVersionFileFetchesNoPackage) {
    ServedPackage served;
    std::stop_source stop;
    class StopAfterFirst : public RemoteFileReader {
    public:
        StopAfterFirst(RemoteFileReader& inner, std::stop_source& stop) : inner_(inner), stop_(stop) {}
        MemoryDownload DownloadToMemory(std::span<uint8_t> dest, const std::string& path, std::stop_token stop) override {
            const auto result = inner_.DownloadToMemory(dest, path, stop);
            stop_.request_stop();
            // Checks that the token handed to the reader is tied to the same stop source.
            EXPECT_TRUE(stop.stop_requested()) << "the stop request reaches the client";
            return result;
        }

    private:
        RemoteFileReader& inner_;
        std::stop_source& stop_;
    } reader(served.server, stop);
    const auto result = DownloadFirmwarePackage(stop.get_token(), reader, DefaultFirmwareKey());
    // Stopping between the two files counts as a failed download, marked as stopped, and the
    // package is never requested.
    EXPECT_EQ(result.outcome, FirmwareDownloadOutcome::kDownloadFailed);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(served.server.requests.size(), 1u);
}

}  // namespace
}  // namespace halvex::online
