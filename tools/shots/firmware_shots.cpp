// The firmware update screen in each of its picture states, on a simulated pad: the download and
// the flash run as they do in the program, held where a picture is wanted (a download that waits,
// a flash held at the boot loader's settle), and the simulator's faults give the failures.
#include "firmware_shots.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>

#include "app/main_screen.h"
#include "app/startup_screen.h"
#include "l10n/language.h"
#include "layout/general_layout.h"
#include "online/firmware_key_setting.h"
#include "online/firmware_package.h"
#include "online/firmware_update_screen.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"

namespace {

using namespace halvex;
using namespace std::chrono_literals;
namespace table = layout::firmware;

// Upper bound for every wait in these runs: the screen leaving a picture, the flash ending and the
// device link going idle.
constexpr auto kBound = 10s;

// Builds a package from a generated image signed with the default firmware key; 0x0160 is both the
// package version and the pair written into the image's last two bytes.
std::vector<uint8_t> ShotPackage()
{
    std::array<uint8_t, kFirmwareImageSize> image{};
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 41 + (i >> 9));
    image[kFirmwareImageSize - 2] = 0x01;
    image[kFirmwareImageSize - 1] = 0x60;
    return online::MakeFirmwarePackage(image, 0x0160, online::DefaultFirmwareKey());
}

// A flash held at its first pause until let go.
struct Gate {
    std::mutex mutex;
    std::condition_variable wake;
    // Starts open, so a flash nobody holds passes each pause at once.
    bool open = true;
    // True only while Pass is blocked, read from the UI thread to learn that the flash reached its
    // pause.
    std::atomic<bool> holding{false};

    void Pass()
    {
        std::unique_lock lock(mutex);
        // Set under the lock before waiting, so once Hold came first the waiter shows as holding
        // before it sleeps.
        holding = !open;
        wake.wait(lock, [this] { return open; });
        holding = false;
    }
    void Hold()
    {
        const std::lock_guard lock(mutex);
        open = false;
    }
    void Release()
    {
        {
            const std::lock_guard lock(mutex);
            open = true;
        }
        // Notified after the lock is dropped; Pass rereads open in its predicate, so a Release
        // before the wait is not lost.
        wake.notify_all();
    }
};

// What the faked download does: deliver the package, block until stopped, or report no server.
enum class Server { kAnswers, kNever, kUnreachable };

bool WaitUntil(const std::function<bool()>& done)
{
    // Pumps Qt events in slices of up to 10 ms until done holds or kBound runs out, then asks done
    // once more so a change in the last slice still counts.
    const QDeadlineTimer deadline(kBound);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

class FirmwareShooter {
public:
    FirmwareShooter(QString out, QString resources, int language)
        : out_(std::move(out)), resources_(std::move(resources)), language_(language),
          suffix_(LanguageFolder(language).toLower().chopped(1)), package_(ShotPackage())
    {
    }

    // One window on a simulated pad with the firmware screen opened; steps act and take shots.
    bool Run(Server server, uint8_t pad_minor, const char* faults,
             const std::function<void(CUpdataFirmware&, Gate&, const std::function<void(const char*)>&)>& steps)
    {
        // Each run builds its own pad, bus and window, so nothing from one picture state reaches
        // the next.
        auto pad = SimulatedController::Create();
        pad->SetFirmwareVersion(0x01, pad_minor);
        SimulatedDeviceBus bus;
        bus.AttachController(pad);
        MainScreenOptions options;
        options.resource_folder = resources_;
        options.data_folder = QDir::tempPath() + QStringLiteral("/halvex-shots/");
        options.arguments = {QStringLiteral("halvex-shots"), QStringLiteral("--language"), QString::number(language_)};
        // Pauses are no-ops and timers are ticked by hand, so no run waits on wall-clock time.
        options.pause = [](std::chrono::milliseconds) {};
        options.timers_ticked_by_hand = true;
        // held and gate are declared before dialog, so they are destroyed after it and the
        // factory's references stay valid for the window's life.
        FirmwareUpdateState held;
        Gate gate;
        CqorinDlg dialog(bus, options);
        dialog.SetScreenFactory(layout::general::kFirmwareUpdate, [&](ScreenHost& host) {
            FirmwareUpdateOptions firmware;
            firmware.held = &held;
            firmware.download = [server, package = package_](std::stop_token stop) {
                online::FirmwareDownload out;
                if (server == Server::kNever) {
                    while (!stop.stop_requested()) std::this_thread::sleep_for(10ms);
                    out.stopped = true;
                    return out;
                }
                if (server == Server::kUnreachable) {
                    out.outcome = online::FirmwareDownloadOutcome::kNoServer;
                    return out;
                }
                out.store = std::make_unique<online::FirmwareStore>();
                (void)online::LoadFirmwarePackage(package, online::DefaultFirmwareKey(), *out.store);
                out.outcome = online::FirmwareDownloadOutcome::kPackageReady;
                return out;
            };
            firmware.backup_folder = options.data_folder + QStringLiteral("backups");
            // Every pause in the flash goes through the gate, the first included; with the gate
            // open it returns at once.
            firmware.pause = [&gate](std::chrono::milliseconds, std::stop_token) { gate.Pass(); };
            return new CUpdataFirmware(host, std::move(firmware));
        });
        dialog.show();
        // The pad must be read before Enter leaves the startup window.
        if (!WaitUntil([&] { return dialog.image_read_done(); })) return Fail("the pad was not read");
        static_cast<QAbstractButton*>(dialog.startup_window()->Control(IDC_ENTER))->click();
        QCoreApplication::processEvents();
        auto* screen = qobject_cast<CUpdataFirmware*>(dialog.OpenScreen(layout::general::kFirmwareUpdate));
        if (screen == nullptr) return Fail("the firmware screen did not open");
        // Skipped for kNever, whose screen stays in its contacting picture until stopped.
        if (server != Server::kNever &&
            !WaitUntil([&] { return screen->model().picture() != FirmwarePicture::kContacting; })) {
            return Fail("the firmware screen did not leave its contacting picture");
        }
        // Faults are set only after the pad was read and the screen has its answer, so they hit
        // the flash and not the startup read; a list that does not parse leaves the pad without
        // faults.
        auto parsed = SimFaults::Parse(faults);
        if (parsed.faults) pad->SetFaults(*parsed.faults);
        bool ok = true;
        // Each shot pumps events so the window shows the latest state, then grabs it to
        // out/firmware-<name>-<suffix>.png; a failed save fails the run but the steps go on.
        steps(*screen, gate, [&](const char* name) {
            QCoreApplication::processEvents();
            const QString path = QStringLiteral("%1/firmware-%2-%3.png").arg(out_, QString::fromLatin1(name), suffix_);
            if (!dialog.grab().toImage().convertToFormat(QImage::Format_RGB32).save(path)) {
                std::fprintf(stderr, "halvex-shots: cannot write %s\n", qPrintable(path));
                ok = false;
            } else {
                std::printf("%s\n", qPrintable(path));
            }
        });
        // Lets go of a flash still held, so the link can go idle before the window closes.
        gate.Release();
        (void)dialog.link().WaitUntilIdle(kBound);
        dialog.done(QDialog::Rejected);
        return ok;
    }

    bool All()
    {
        // just takes one picture of the state the screen reached; flash_then starts the flash and
        // takes its picture only if the flash ends within kBound.
        const auto just = [](const char* name) {
            return [name](CUpdataFirmware&, Gate&, const auto& shot) { shot(name); };
        };
        const auto flash_then = [](const char* name) {
            return [name](CUpdataFirmware& screen, Gate&, const auto& shot) {
                screen.PressYes();
                if (WaitUntil([&] { return !screen.model().flashing(); })) shot(name);
            };
        };
        // ok &= does not short-circuit, so every run still happens after one fails.
        bool ok = Run(Server::kNever, 0x52, "", just("contacting"));
        ok &= Run(Server::kUnreachable, 0x52, "", just("server-failure"));
        // Pad minor 0x60 equals the low byte of the package's 0x0160; the other runs use 0x52.
        ok &= Run(Server::kAnswers, 0x60, "", just("up-to-date"));
        ok &= Run(Server::kAnswers, 0x52, "", [](CUpdataFirmware& screen, Gate& gate, const auto& shot) {
            shot("question");
            // Closed before Yes, so the flash stops at its first pause, where switching is drawn.
            gate.Hold();
            screen.PressYes();
            if (!WaitUntil([&] { return gate.holding.load(); })) return;
            shot("switching");
            // A flash part way through, as its progress reports draw it.
            for (int step = 0; step <= 52; ++step) screen.OnFlashProgress(step);
            shot("flashing");
            gate.Release();
            if (WaitUntil([&] { return !screen.model().flashing(); })) shot("success");
        });
        ok &= Run(Server::kAnswers, 0x52, "bad-check:5", flash_then("data-failure"));
        ok &= Run(Server::kAnswers, 0x52, "boot-loader:busy", flash_then("device-not-found"));
        return ok;
    }

private:
    // Names the language with the reason and returns false, so Run can return Fail(...) directly.
    bool Fail(const char* what) const
    {
        std::fprintf(stderr, "halvex-shots: language %d: %s\n", language_, what);
        return false;
    }

    QString out_;
    QString resources_;
    int language_;
    QString suffix_;
    std::vector<uint8_t> package_;
};

}  // namespace

bool FirmwareShots(const QString& out, const QString& resources, int language)
{
    // A fresh shooter, and with it a fresh package, for each language.
    return FirmwareShooter(out, resources, language).All();
}
