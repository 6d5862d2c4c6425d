// halvex-shots: renders the screens of the tool offscreen, without a pad (a simulated one stands in
// where a pad is needed), in one or every language, to PNG files for the README and for review.
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QListWidgetItem>

#include "l10n/language.h"
#include "app/main_screen.h"
#include "app/resource_folder.h"
#include "app/startup_screen.h"
#include "online/download_screen.h"
#include "online/profile_source.h"
#include "online/sftp_libssh2.h"
#include "sim/simulated_controller.h"
#include "ui/messages.h"
#include "ui/transparent_list_box.h"
#include "sim/simulated_device_bus.h"

namespace {

using namespace halvex;

constexpr int kAllLanguages = -1;
constexpr int kUsageExit = 2;

// Slot names of the pad in the pictures; the fourth is left empty and shows its default name.
const char* const kShotNames[] = {"Racing", "Shooter", "Zelvo Arena"};

std::shared_ptr<SimulatedController> ShotPad(const char* faults = "")
{
    SimulatorState state = SimulatorState::Factory();
    std::size_t slot = 0;
    for (const char* name : kShotNames) {
        const QByteArray bytes(name);
        std::copy(bytes.begin(), bytes.end(),
                  state.blocks[0].begin() + offsetof(GeneralBlock, profile_names) + slot * kProfileNameSize);
        ++slot;
    }
    auto pad = SimulatedController::Create(state);
    auto parsed = SimFaults::Parse(faults);
    if (parsed.faults) pad->SetFaults(*parsed.faults);
    return pad;
}

// A server that always has a newer firmware, so the notice is drawn.
std::optional<QString> NewerFirmwareCheck(std::stop_token) { return QStringLiteral("9.99"); }

// The check runs as a job; its outcome arrives as a posted result.
void WaitForFirmwareCheck(CqorinDlg& dialog)
{
    constexpr std::chrono::seconds kBound{5};
    const QDeadlineTimer deadline(kBound);
    while (!dialog.startup_window()->firmware_check().check_finished && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (!dialog.startup_window()->firmware_check().check_finished) {
        std::fprintf(stderr, "halvex-shots: the firmware check did not report\n");
    }
}

// The download screen's list without a server: answered at once, or never (the waiting text).
class ShotProfileSource : public online::ProfileSource {
public:
    explicit ShotProfileSource(bool answer) : answer_(answer) {}
    bool connected() const override { return false; }
    bool Resolve() override { return true; }
    int FetchList(QByteArray& out, std::stop_token stop) override
    {
        if (answer_) {
            out = "Zelvo FPS\r\nZelvo Racing\r\nArena Sniper\r\nFu\xDF" "ball Pro\r\nDrift King\r\n"
                  "Retro Platformer\r\nFlight Sim\r\nBattle Royale\r\n";
            return online::kSftpOk;
        }
        while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return online::kSftpCancelled;
    }
    int FetchProfile(const QByteArray&, const std::filesystem::path&, std::stop_token) override
    {
        return online::kSftpCancelled;
    }

private:
    bool answer_;
};

// Opens the download screen on the given source; with a list, waits for it and ticks two rows.
CDownLoadProfile* OpenDownloadScreen(CqorinDlg& dialog, bool answer)
{
    dialog.SetScreenFactory(IDC_DOWNLOAD_PROFILES, [answer](ScreenHost& host) {
        return new CDownLoadProfile(host, {QDir::tempPath() + QStringLiteral("/halvex-shots/"),
                                           [answer] { return std::make_shared<ShotProfileSource>(answer); }});
    });
    dialog.OnCommand(IDC_DOWNLOAD_PROFILES);
    auto* screen = static_cast<CDownLoadProfile*>(dialog.open_screens().back());
    if (!answer) return screen;
    const QDeadlineTimer deadline(std::chrono::seconds(5));
    while (screen->model().waiting_text_visible() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return screen;
}

class Shooter {
public:
    Shooter(QString out, QString resources) : out_(std::move(out)), resources_(std::move(resources)) {}

    // One run of the main window on a bus with the given pad (or none); steps act, then save.
    bool Run(int language, std::shared_ptr<SimulatedController> pad,
             const std::function<void(CqorinDlg&, const std::function<void(const char*)>&)>& steps,
             bool newer_firmware = false)
    {
        SimulatedDeviceBus bus;
        if (pad) bus.AttachController(pad);
        MainScreenOptions options;
        options.resource_folder = resources_;
        options.data_folder = QDir::tempPath() + QStringLiteral("/halvex-shots/");
        options.arguments = {QStringLiteral("halvex-shots"), QStringLiteral("--language"), QString::number(language)};
        options.pause = [](std::chrono::milliseconds) {};
        options.timers_ticked_by_hand = true;
        // A second passes between any two readings: Exit's guard after Enter never holds a shot back.
        options.now = [ticks = std::make_shared<int>(0)] {
            return std::chrono::steady_clock::time_point{} + std::chrono::seconds(++*ticks);
        };
        if (newer_firmware) options.firmware_check = NewerFirmwareCheck;
        CqorinDlg dialog(bus, options);
        dialog.show();
        QCoreApplication::processEvents();
        // The pad is opened and read on the device link: the pictures show what it read.
        const QDeadlineTimer read_deadline(std::chrono::seconds(10));
        while (!dialog.image_read_done() && !read_deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        if (newer_firmware) WaitForFirmwareCheck(dialog);
        bool ok = true;
        const QString suffix = LanguageFolder(language).toLower().chopped(1);
        steps(dialog, [&](const char* name) {
            QCoreApplication::processEvents();
            const QString path = QStringLiteral("%1/%2-%3.png").arg(out_, QString::fromLatin1(name), suffix);
            if (!dialog.grab().toImage().convertToFormat(QImage::Format_RGB32).save(path)) {
                std::fprintf(stderr, "halvex-shots: cannot write %s\n", qPrintable(path));
                ok = false;
            } else {
                std::printf("%s\n", qPrintable(path));
            }
        });
        dialog.done(QDialog::Rejected);
        return ok;
    }

    bool AllScreens(int language)
    {
        bool ok = Run(language, nullptr, [](CqorinDlg& d, const auto& shot) {
            d.startup_window()->OnVisibilityTimer();
            shot("startup-no-pad");
        });
        ok &= Run(language, ShotPad(), [](CqorinDlg& d, const auto& shot) {
            d.OnVersionTimer();
            d.startup_window()->OnVersionTimer();
            d.startup_window()->OnVisibilityTimer();
            shot("startup-pad");
        });
        ok &= Run(language, ShotPad(), [](CqorinDlg& d, const auto& shot) {
            d.startup_window()->OnVersionTimer();
            d.startup_window()->OnVisibilityTimer();
            shot("startup-firmware-notice");
        }, true);
        ok &= Run(language, ShotPad(), [](CqorinDlg& d, const auto& shot) {
            d.OnVersionTimer();
            static_cast<QAbstractButton*>(d.startup_window()->Control(IDC_ENTER))->click();
            QCoreApplication::processEvents();
            const char* slot_shots[] = {"main-slot1", "main-slot2", "main-slot3", "main-slot4"};
            for (int s = kSlotCount - 1; s >= 0; --s) {
                d.OnCommand(IDC_SLOT_1 + s);
                shot(slot_shots[s]);
            }
            d.OnCommand(IDC_ACTIVATE);
            shot("activation-success");
            d.OnCommand(IDC_ACTIVATION_OK);
            d.OnCommand(IDC_EXIT);
            shot("quit-question");
        });
        ok &= Run(language, ShotPad(), [](CqorinDlg& d, const auto& shot) {
            OpenDownloadScreen(d, false);
            shot("download-wait");
        });
        ok &= Run(language, ShotPad(), [](CqorinDlg& d, const auto& shot) {
            using online::DownloadEvent;
            CDownLoadProfile* screen = OpenDownloadScreen(d, true);
            screen->list().item(1)->setSelected(true);
            screen->list().item(4)->setSelected(true);
            shot("download-list");
            screen->OnDownloadEvent({.kind = DownloadEvent::Kind::kItemStarted, .item = 4, .downloaded = 6});
            shot("download-progress");
            screen->OnDownloadEvent({.kind = DownloadEvent::Kind::kItemFetched, .item = 4, .downloaded = 7});
            screen->OnDownloadEvent({.kind = DownloadEvent::Kind::kItemFetched, .item = 1, .downloaded = 8});
            screen->OnDownloadEvent({.kind = DownloadEvent::Kind::kAllFetched, .downloaded = 8});
            shot("download-success");
        });
        for (const auto& [message, name] : {std::pair{WM_SERVER_CONTACT_FAILED, "download-no-server"},
                                            std::pair{WM_PROFILE_DOWNLOAD_FAILED, "download-failed"}}) {
            ok &= Run(language, ShotPad(), [message, name](CqorinDlg& d, const auto& shot) {
                SendMessage(OpenDownloadScreen(d, true), message);
                shot(name);
            });
        }
        ok &= Run(language, ShotPad("reject-write:1"), [](CqorinDlg& d, const auto& shot) {
            static_cast<QAbstractButton*>(d.startup_window()->Control(IDC_ENTER))->click();
            QCoreApplication::processEvents();
            d.OnCommand(IDC_ACTIVATE);
            shot("activation-failure");
        });
        return ok;
    }

private:
    QString out_;
    QString resources_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders the screens of the Halvex tool to PNG files."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("language"), QStringLiteral("Language 0..10, or \"all\" (default 0)."),
                      QStringLiteral("N"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the PNG files (default: shots)."),
                      QStringLiteral("DIR"), QStringLiteral("shots")});
    parser.addOption({QStringLiteral("res"), QStringLiteral("Folder holding res/ (default: the program's)."),
                      QStringLiteral("DIR")});
    parser.process(app);

    int language = kAllLanguages;
    if (parser.value(QStringLiteral("language")) != u"all") {
        bool ok = false;
        language = parser.value(QStringLiteral("language")).toInt(&ok);
        if (!ok || language < 0 || language >= kLanguageCount) {
            std::fprintf(stderr, "halvex-shots: --language takes 0..10 or all\n");
            return kUsageExit;
        }
    }
    const QString out = parser.value(QStringLiteral("out"));
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "halvex-shots: cannot create %s\n", qPrintable(out));
        return 1;
    }
    const QString resources = parser.isSet(QStringLiteral("res")) ? parser.value(QStringLiteral("res")) : ResourceFolder();
    Shooter shooter(out, resources);
    bool ok = true;
    for (int l = 0; l < kLanguageCount; ++l) {
        if (language == kAllLanguages || language == l) ok &= shooter.AllScreens(l);
    }
    return ok ? 0 : 1;
}
