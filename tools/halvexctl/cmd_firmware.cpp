// halvexctl firmware: make and check packages, ask the server for the latest version, flash.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

#include "commands.h"
#include "controller/command_sequences.h"
#include "online/controller_backup.h"
#include "online/firmware_flasher.h"
#include "online/firmware_key_setting.h"
#include "online/firmware_package.h"
#include "online/firmware_version_check.h"
#include "pad_session.h"
#include "server_options.h"
#include "app/data_folder.h"

namespace halvexctl {
namespace {

using namespace halvex::online;
using halvex::kFirmwareImageSize;

// How long a signal can wait before InterruptStop turns it into a stop request.
constexpr auto kInterruptPoll = std::chrono::milliseconds(50);

// This flag is separate from the one in cmd_fetch.cpp, since each lives in its own unnamed
// namespace.
std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
extern "C" void OnFirmwareInterrupt(int) { g_interrupted.store(true); }

// Ctrl-C (or SIGTERM) becomes a stop request while it lives.
class InterruptStop {
public:
    // The handlers are installed first, then the watcher starts. It ends either on its own stop
    // request or once the flag is seen.
    InterruptStop() {
        std::signal(SIGINT, OnFirmwareInterrupt);
        std::signal(SIGTERM, OnFirmwareInterrupt);
        watcher_ = std::jthread([this](std::stop_token own) {
            while (!own.stop_requested()) {
                if (g_interrupted.load()) {
                    // Once the flag is seen the stop source is triggered and the watcher ends, so
                    // each InterruptStop triggers its stop at most once.
                    source_.request_stop();
                    return;
                }
                std::this_thread::sleep_for(kInterruptPoll);
            }
        });
    }
    [[nodiscard]] std::stop_token token() const { return source_.get_token(); }

private:
    std::stop_source source_;
    // Members are destroyed in reverse order, so the jthread is stopped and joined before source_
    // goes. The lambda therefore never touches a destroyed source_.
    std::jthread watcher_;  // declared last: stopped and joined first
};

// The firmware key: from --settings FILE when given, otherwise the user's setting.
[[nodiscard]] std::optional<FirmwareKey> Key(const std::optional<std::string>& settings_file) {
    // Without --settings the key comes from LoadFirmwareKey; a file that holds no key gives
    // nullopt.
    if (!settings_file) return LoadFirmwareKey();
    return LoadFirmwareKeyFromFile(QString::fromStdString(*settings_file));
}

// At most max bytes of a file; a longer file is cut there (the caller says whether that is fine).
[[nodiscard]] std::optional<QByteArray> ReadAtMost(const std::string& name, qint64 max, std::string& error) {
    QFile file(QString::fromStdString(name));
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot open " + name + ": " + file.errorString().toStdString();
        return std::nullopt;
    }
    // read(max) returns at most max bytes. A caller that must reject longer files asks for one
    // byte more and checks the size, as RunFirmwarePack does.
    return file.read(max);
}

// The span points into the QByteArray's memory, so it is valid only while that array lives
// unchanged.
std::span<const uint8_t> AsBytes(const QByteArray& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

// Reads and checks a package file into store; an error text when it is not a good package.
[[nodiscard]] std::string LoadPackageFile(const std::string& name, const FirmwareKey& key, FirmwareStore& store) {
    std::string error;
    // A file longer than kPackageMaxSize is cut there and handed on as is, for LoadFirmwarePackage
    // to judge.
    const auto bytes = ReadAtMost(name, static_cast<qint64>(kPackageMaxSize), error);
    if (!bytes) return error;
    const PackageFault fault = LoadFirmwarePackage(AsBytes(*bytes), key, store);
    // The fault's text is prefixed with the file name; an empty return means store now holds a
    // checked package.
    if (fault != PackageFault::kNone) return name + ": " + PackageFaultText(fault);
    return {};
}

// --settings FILE among the arguments; the rest are left in order.
struct Split {
    std::optional<std::string> settings_file;
    std::vector<std::string> rest;
    bool ok = true;
};
// Every "--settings VALUE" pair is taken out, and a later one replaces an earlier one. For
// example, {"a.upt","--settings","k.ini"} gives rest {"a.upt"} and settings_file "k.ini". A
// trailing "--settings" with no value clears ok.
Split TakeSettings(std::span<const std::string> args) {
    Split out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--settings") {
            out.rest.push_back(args[i]);
        } else if (i + 1 < args.size()) {
            out.settings_file = args[++i];
        } else {
            out.ok = false;
        }
    }
    return out;
}

const char* StageText(FlashStage stage) {
    switch (stage) {
        case FlashStage::kSwitchingToUpdateMode: return "switching the controller to update mode";
        case FlashStage::kWaitingForBootLoader: return "waiting for the boot loader";
        case FlashStage::kFlashing: return "flashing";
    }
    return "";
}

// The longest text written into checks, "expected " plus two 8-digit words and ", got ", stays
// well under the 64-byte buffer.
std::string FailureText(const FlashOutcome& o) {
    char checks[64];
    switch (o.result) {
        case FlashResult::kSuccess: return "";
        case FlashResult::kPageCheckMismatch:
            // A missing check reply is reported before the two values are compared, since
            // received_check then means nothing.
            if (o.check_reply_missing) return "page " + std::to_string(o.failed_page) + ": the boot loader sent no check";
            std::snprintf(checks, sizeof checks, "expected %08x, got %08x", o.expected_check, o.received_check);
            return "page " + std::to_string(o.failed_page) + " failed its check (" + checks + ")";
        case FlashResult::kWriteFailed: return "writing to the controller failed (was it unplugged?)";
        case FlashResult::kBootLoaderNotFound: return "the controller's boot loader did not appear";
        case FlashResult::kBootLoaderNotReady: return "the controller's boot loader is not ready";
        case FlashResult::kNoPackage: return "no verified package";
        case FlashResult::kStopped: return "interrupted";
    }
    return "unknown failure";
}

}  // namespace

int RunFirmwarePack(const GlobalOptions&, std::span<const std::string> args) {
    const Split split = TakeSettings(args);
    std::optional<std::string> version_text;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < split.rest.size(); ++i) {
        // A "--version" with nothing after it falls through to the "--" branch and is reported as
        // an unexpected argument.
        if (split.rest[i] == "--version" && i + 1 < split.rest.size()) {
            version_text = split.rest[++i];
        } else if (split.rest[i].rfind("--", 0) == 0) {
            return Fail("unexpected argument " + split.rest[i], kExitUsage);
        } else {
            files.push_back(split.rest[i]);
        }
    }
    // The first plain word is the image and the second is the output package.
    if (!split.ok || !version_text || files.size() != 2) {
        return Fail("usage: firmware pack IMAGE.bin --version X.YY OUT.upt [--settings FILE]", kExitUsage);
    }
    const auto version = ParsePackageVersion(*version_text);
    if (!version) return Fail("--version takes X.YY (hexadecimal digits, as 1.52), not " + *version_text, kExitUsage);
    const auto key = Key(split.settings_file);
    if (!key) return Fail("cannot read the firmware key from " + *split.settings_file, kExitUsage);

    std::string error;
    // One byte beyond the image size is asked for, so a longer file shows up as kFirmwareImageSize
    // + 1 bytes and fails the exact-size check.
    const auto image = ReadAtMost(files[0], static_cast<qint64>(kFirmwareImageSize) + 1, error);
    if (!image) return Fail(error);
    if (image->size() != static_cast<qsizetype>(kFirmwareImageSize)) {
        return Fail(files[0] + " is not a firmware image of exactly " + std::to_string(kFirmwareImageSize) + " bytes");
    }
    const auto bytes = AsBytes(*image);
    // The last two image bytes form a big-endian number: 0x01 followed by 0x52 gives 0x0152.
    const uint32_t image_version = static_cast<uint32_t>(bytes[kFirmwareImageSize - 2]) << 8 | bytes[kFirmwareImageSize - 1];
    // A mismatch is only a note on stderr; packing continues with the --version value.
    if (image_version != *version) {
        // The simulated pad reports the version its image ends with; a real image may differ.
        std::fprintf(stderr, "halvexctl: note: the image ends with %s, the package says %s\n",
                     PackageVersionText(image_version).toStdString().c_str(),
                     PackageVersionText(*version).toStdString().c_str());
    }
    // The exact size was checked above, so the fixed-extent first<kFirmwareImageSize>() covers the
    // whole image.
    const std::vector<uint8_t> package = MakeFirmwarePackage(bytes.first<kFirmwareImageSize>(), *version, *key);
    // An empty result is how MakeFirmwarePackage reports a failure.
    if (package.empty()) return Fail("encryption failed");
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier OUT file in place.
    QSaveFile out(QString::fromStdString(files[1]));
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(reinterpret_cast<const char*>(package.data()), static_cast<qint64>(package.size())) !=
            static_cast<qint64>(package.size()) ||
        !out.commit()) {
        return Fail("cannot write " + files[1] + ": " + out.errorString().toStdString());
    }
    std::printf("version %s\n", PackageVersionText(*version).toStdString().c_str());
    return kExitOk;
}

int RunFirmwareCheck(const GlobalOptions&, std::span<const std::string> args) {
    const Split split = TakeSettings(args);
    // Exactly one argument must remain after --settings is taken out, and it must not look like an
    // option.
    if (!split.ok || split.rest.size() != 1 || split.rest[0].rfind("--", 0) == 0) {
        return Fail("usage: firmware check FILE.upt [--settings FILE]", kExitUsage);
    }
    const auto key = Key(split.settings_file);
    if (!key) return Fail("cannot read the firmware key from " + *split.settings_file, kExitUsage);
    auto store = std::make_unique<FirmwareStore>();
    if (const std::string error = LoadPackageFile(split.rest[0], *key, *store); !error.empty()) return Fail(error);
    // A package that loads is reported with its version and the number of page checks it carries.
    std::printf("version %s\npages %zu\n", PackageVersionText(store->package_version()).toStdString().c_str(),
                store->page_checks().size());
    return kExitOk;
}

int RunFirmwareLatest(const GlobalOptions&, std::span<const std::string> args) {
    ServerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Every argument must be a server option with its value; a plain word or a missing value
        // gives the usage text.
        if (TakeServerOption(args, i, options) != OptionTaken::kYes) {
            return Fail("usage: firmware latest " + std::string(kServerOptionsUsage), kExitUsage);
        }
    }
    std::string problem;
    const auto settings = ResolveServerSettings(options, problem);
    if (!settings) return Fail(problem, kExitUsage);
    // The InterruptStop lives until the check returns, so Ctrl-C during the server read ends it as
    // stopped.
    const InterruptStop interrupt;
    const ServerVersion version =
        CheckServerVersion(interrupt.token(), SFTP_Libssh2::Instance(), *settings, kStartupVersionBufferSize);
    // When the version is unknown, the last transfer result is printed and, if Ctrl-C ended the
    // read, so is that.
    if (!version.known) {
        return Fail("the server's version file could not be read (result " + std::to_string(version.last_result) +
                    (version.stopped ? ", interrupted)" : ")"));
    }
    std::printf("%s\n", version.text.toStdString().c_str());
    return kExitOk;
}

int RunFirmwareFlash(const GlobalOptions& options, std::span<const std::string> args) {
    const Split split = TakeSettings(args);
    std::optional<std::string> backup_dir;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < split.rest.size(); ++i) {
        // As in RunFirmwarePack, a trailing "--backup-dir" without a value is reported as an
        // unexpected argument.
        if (split.rest[i] == "--backup-dir" && i + 1 < split.rest.size()) {
            backup_dir = split.rest[++i];
        } else if (split.rest[i].rfind("--", 0) == 0) {
            return Fail("unexpected argument " + split.rest[i], kExitUsage);
        } else {
            files.push_back(split.rest[i]);
        }
    }
    if (!split.ok || files.size() != 1) {
        return Fail("usage: firmware flash FILE.upt [--backup-dir DIR] [--settings FILE]", kExitUsage);
    }
    const auto key = Key(split.settings_file);
    if (!key) return Fail("cannot read the firmware key from " + *split.settings_file, kExitUsage);

    // Nothing reaches the controller unless the package is good.
    auto store = std::make_unique<FirmwareStore>();
    // The package is read and checked before any pad is opened, so a bad file never touches the
    // controller.
    if (const std::string error = LoadPackageFile(files[0], *key, *store); !error.empty()) return Fail(error);
    const QString package_text = PackageVersionText(store->package_version());

    std::string error;
    auto pad = PadSession::Open(options, error);
    if (!pad) return Fail(error);
    auto& presence = pad->presence();
    auto& image = pad->image();
    auto& protocol = pad->protocol();

    // In update mode no memory can be read, so flashing goes ahead without a backup.
    if (presence.update_mode()) {
        std::fprintf(stderr, "the controller is in update mode: there is no image to back up\n");
    } else {
        image.context.stick_sensitivity.fill(1);
        const auto read = halvex::CommandSequences(protocol).ReadImage(image);
        // The backup needs an open session and every block read; otherwise the command ends before
        // flashing.
        const bool whole = read.session_opened &&
                           std::all_of(read.block_read.begin(), read.block_read.end(), [](bool ok) { return ok; });
        if (!whole) return Fail("the controller's image could not be read for a backup; nothing was flashed");
        // Without --backup-dir the backup goes into the data folder, honouring --data-folder, plus
        // kBackupSubfolder.
        const QString folder = backup_dir ? QString::fromStdString(*backup_dir)
                                          : halvex::ChooseDataFolder(halvex::CurrentDataFolderPlace(QFile::decodeName(options.data_folder.c_str()))) +
                                                QString::fromLatin1(kBackupSubfolder);
        const ControllerBackup backup = SaveControllerBackup(image, folder, QDateTime::currentDateTime());
        // An empty path means no backup was written, and flashing is refused.
        if (backup.path.isEmpty()) return Fail("no backup: " + backup.error.toStdString() + "; nothing was flashed");
        std::printf("backup %s\n", backup.path.toStdString().c_str());
        // stdout may be buffered when piped. Flushing puts the backup path out before the long
        // flash and its stderr messages.
        std::fflush(stdout);
    }

    // On a terminal each progress line overwrites the one before with \r and ends with a newline
    // at kProgressEnd. Otherwise each step gets its own line.
    const bool tty = ::isatty(STDERR_FILENO) != 0;
    FlashHooks hooks;
    // The hooks let the flasher act on the presence object: open the update-mode device, mark
    // update mode, and release the game controller.
    hooks.open_update_mode_device = [&] { return presence.OpenUpdateModeDevice(); };
    hooks.entering_update_mode = [&] { presence.set_update_mode(true); };
    hooks.release_game_controller = [&] { presence.ReleaseGameController(); };
    hooks.stage = [](FlashStage stage) { std::fprintf(stderr, "%s\n", StageText(stage)); };
    hooks.progress = [tty](int position) {
        std::fprintf(stderr, tty ? "\rprogress %d/%d" : "progress %d/%d\n", position, FirmwareFlasher::kProgressEnd);
        if (tty && position == FirmwareFlasher::kProgressEnd) std::fputc('\n', stderr);
    };
    const InterruptStop interrupt;
    // The flasher is told whether the pad is already in update mode and can be stopped by Ctrl-C
    // through the token.
    const FlashOutcome outcome = FirmwareFlasher(protocol, hooks).Run(*store, presence.update_mode(), interrupt.token());
    if (outcome.result != FlashResult::kSuccess) {
        // After a partial \r progress line a newline comes first, so the error starts on a line of
        // its own.
        if (tty && outcome.progress > 0) std::fputc('\n', stderr);
        // outcome.update_mode picks the extra advice, since the pad is then left waiting in its
        // boot loader.
        const char* after = outcome.update_mode ? "; the controller stays in update mode: run firmware flash again" : "";
        return Fail(FailureText(outcome) + after);
    }

    // Restart into the new firmware, wait for the pad in normal mode and read its version.
    auto& device = pad->device();
    // Either a missing device handle or a refused BOOT_EXIT ends the command here, after a
    // successful flash.
    if (!device || !SendBootExit(*device)) return Fail("the boot loader did not take BOOT_EXIT");
    // The old handle is dropped before waiting; reopen assigns a fresh one once the pad is back.
    device.reset();
    // Each try searches for the game controller again and opens its path. It returns true once a
    // handle is open.
    const std::function<bool()> reopen = [&] {
        presence.FindGameController();
        device = presence.OpenGameControllerPath();
        return device != nullptr;
    };
    // Waiting uses the same InterruptStop, so Ctrl-C also ends the wait for the restarted pad.
    if (!WaitForControllerReturn(reopen, {}, interrupt.token())) {
        return Fail("flashed, but the controller did not come back in normal mode");
    }
    // Only once the pad is back in normal mode is the presence's update-mode flag cleared.
    presence.set_update_mode(false);
    QString reported;
    (void)halvex::CommandSequences(protocol).ReadVersion(reported);
    // ReadVersion's own result is dropped; the text it leaves alone decides, through
    // ReportsPackageVersion, whether the flash is verified.
    if (!ReportsPackageVersion(reported, store->package_version())) {
        return Fail("flashed, but the controller reports version \"" + reported.toStdString() + "\" instead of " +
                    package_text.toStdString());
    }
    std::printf("flashed %s, verified\n", package_text.toStdString().c_str());
    return kExitOk;
}

}  // namespace halvexctl
