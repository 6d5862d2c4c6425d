// halvex-shots: renders the screens of the tool offscreen, without a pad (a simulated one stands in
// where a pad is needed), in one or every language, to PNG files for the README and for review.
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QListWidgetItem>
#include <QKeyEvent>

#include "firmware_shots.h"
#include "l10n/language.h"
#include "app/main_screen.h"
#include "app/resource_folder.h"
#include "app/startup_screen.h"
#include "online/download_screen.h"
#include "online/profile_source.h"
#include "online/sftp_libssh2.h"
#include "editors/curve_screen.h"
#include "editors/dead_zone_l2r2_screen.h"
#include "editors/editor_screens.h"
#include "general_shots.h"
#include "layout/triggers_layout.h"
#include "ui/my_both_slider_ctrl.h"
#include "ui/my_slider_ctrl.h"
#include "controller/device_link.h"
#include "profile/controller_profiles_screen.h"
#include "profile/library_screen_factories.h"
#include "profile/profile_file.h"
#include "profile/profile_library_screen.h"
#include "profile/profile_name_screen.h"
#include "ui/limit_edit.h"
#include "ui/transparent_list_box.h"
#include "sim/simulated_controller.h"
#include "ui/messages.h"
#include "ui/transparent_list_box.h"
#include "sim/simulated_device_bus.h"
#include "mapping_shots.h"
#include "macro_shots.h"

namespace {

using namespace halvex;

// Sentinel for --language all: no language index is negative, so main's loop then runs every
// language.
constexpr int kAllLanguages = -1;
// Exit status for a bad --language, apart from 1 for a picture or output folder that failed.
constexpr int kUsageExit = 2;

// Slot names of the pad in the pictures; the fourth is left empty and shows its default name.
const char* const kShotNames[] = {"Racing", "Shooter", "Zelvo Arena"};

// Writes each name's bytes, without a terminator, into its slot's field in block 0's name table;
// fields lie kProfileNameSize apart, and bytes past each name keep what Factory() put there.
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
    // A fault list that does not parse leaves the pad without faults.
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
    // Polls for up to 5 s; a check that never finishes is reported, but the run goes on and is
    // shot as it stands.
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
    // Never connected yet always resolvable, so the screen asks for the list without a server.
    bool connected() const override { return false; }
    bool Resolve() override { return true; }
    int FetchList(QByteArray& out, std::stop_token stop) override
    {
        if (answer_) {
            // The literal is split after \xDF because a hex escape would otherwise take the
            // following b, itself a hex digit, into the same character; names are separated by
            // CRLF.
            out = "Zelvo FPS\r\nZelvo Racing\r\nArena Sniper\r\nFu\xDF" "ball Pro\r\nDrift King\r\n"
                  "Retro Platformer\r\nFlight Sim\r\nBattle Royale\r\n";
            return online::kSftpOk;
        }
        while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return online::kSftpCancelled;
    }
    int FetchProfile(const QByteArray&, const std::filesystem::path&, std::stop_token) override
    {
        // No profile is ever fetched; the download pictures are driven by events sent by hand.
        return online::kSftpCancelled;
    }

private:
    bool answer_;
};

// Opens the download screen on the given source; with a list, waits for it and ticks two rows.
CDownLoadProfile* OpenDownloadScreen(CqorinDlg& dialog, bool answer)
{
    dialog.SetScreenFactory(IDC_DOWNLOAD_PROFILES, [answer](ScreenHost& host) {
        // Each screen gets a fresh source from the maker, with the same answer.
        return new CDownLoadProfile(host, {QDir::tempPath() + QStringLiteral("/halvex-shots/"),
                                           [answer] { return std::make_shared<ShotProfileSource>(answer); }});
    });
    dialog.OnCommand(IDC_DOWNLOAD_PROFILES);
    // The newest open screen is taken as the one just opened.
    auto* screen = static_cast<CDownLoadProfile*>(dialog.open_screens().back());
    if (!answer) return screen;
    const QDeadlineTimer deadline(std::chrono::seconds(5));
    // The list's arrival shows as the waiting text going away; the wait is bounded to 5 s.
    while (screen->model().waiting_text_visible() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return screen;
}

// The editor of that type the main screen has open, if any.
template <typename Screen>
Screen* OpenEditor(CqorinDlg& dialog)
{
    for (HostedScreen* screen : dialog.open_screens()) {
        // The first matching editor not already closing; null when none.
        if (auto* editor = dynamic_cast<Screen*>(screen); editor != nullptr && !editor->closing()) return editor;
    }
    return nullptr;
}

void PressKey(QWidget* target, int key)
{
    // Only a press is sent, no release.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

void LeaveStartup(CqorinDlg& dialog)
{
    // The version timer is ticked by hand before Enter.
    dialog.OnVersionTimer();
    static_cast<QAbstractButton*>(dialog.startup_window()->Control(IDC_ENTER))->click();
    QCoreApplication::processEvents();
}

// The profile folders the library screens list in the pictures.
const char* const kShotMyProfiles[] = {"Racing", "Shooter", "Drift_King", "Night_Mode", "Sniper_slow"};
const char* const kShotMakerProfiles[] = {"Zelvo_FPS", "Zelvo_Racing", "Zelvo_Sport"};

bool WriteShotProfiles(const QString& data_folder)
{
    bool ok = true;
    const auto fill = [&](const char* folder, const auto& names) {
        QDir dir(data_folder + QString::fromLatin1(folder));
        // Each folder is removed and made again, so profiles left by an earlier run do not show.
        ok &= dir.removeRecursively() && QDir().mkpath(dir.path());
        for (const char* name : names) {
            // Every name gets an empty ProfileFileContent under the profile extension; any failed
            // write fails the whole set.
            ok &= WriteProfileFile(dir.filePath(QString::fromLatin1(name) + QLatin1String(kProfileFileExtension)),
                                   ProfileFileContent{})
                      .ok();
        }
    };
    fill(kMyProfileFolder, kShotMyProfiles);
    fill(kMakerProfileFolder, kShotMakerProfiles);
    return ok;
}

// The device link has run what was asked of it and its outcomes have arrived.
void Settle(CqorinDlg& dialog)
{
    // Waits up to 5 s and warns but goes on; the events pumped afterwards carry posted outcomes to
    // the screens.
    if (!dialog.link().WaitUntilIdle(std::chrono::seconds(5))) {
        std::fprintf(stderr, "halvex-shots: the device link did not settle\n");
    }
    QCoreApplication::processEvents();
}

template <class S>
S* OpenedScreen(CqorinDlg& dialog, int id)
{
    dialog.OnCommand(id);
    Settle(dialog);
    const auto open = dialog.open_screens();
    // Null when no screen is open or the newest is not an S, as qobject_cast returns null on a
    // type mismatch.
    return open.empty() ? nullptr : qobject_cast<S*>(open.back());
}

void PressDelete(QWidget* target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

class Shooter {
public:
    Shooter(QString out, QString resources) : out_(std::move(out)), resources_(std::move(resources)) {}

    // One run of the main window on a bus with the given pad (or none); steps act, then save.
    bool Run(int language, std::shared_ptr<SimulatedController> pad,
             const std::function<void(CqorinDlg&, const std::function<void(const char*)>&)>& steps,
             bool newer_firmware = false)
    {
        // The bus lives only for this run, so each picture starts with a freshly attached pad, or
        // none when pad is null.
        SimulatedDeviceBus bus;
        if (pad) bus.AttachController(pad);
        MainScreenOptions options;
        options.resource_folder = resources_;
        // The same folder in every run, so the files WriteShotProfiles puts there are present for
        // the library run.
        options.data_folder = QDir::tempPath() + QStringLiteral("/halvex-shots/");
        options.arguments = {QStringLiteral("halvex-shots"), QStringLiteral("--language"), QString::number(language)};
        options.pause = [](std::chrono::milliseconds) {};
        options.timers_ticked_by_hand = true;
        // A second passes between any two readings: Exit's guard after Enter never holds a shot back.
        options.now = [ticks = std::make_shared<int>(0)] {
            // The counter is held by shared_ptr, so every copy of the lambda advances the same
            // count: readings are 1 s, 2 s, 3 s past the clock's epoch.
            return std::chrono::steady_clock::time_point{} + std::chrono::seconds(++*ticks);
        };
        // Only then is the check set that always reports newer firmware; its result is awaited
        // before the steps.
        if (newer_firmware) options.firmware_check = NewerFirmwareCheck;
        CqorinDlg dialog(bus, options);
        RegisterEditorScreens(dialog);
        dialog.show();
        QCoreApplication::processEvents();
        // The pad is opened and read on the device link: the pictures show what it read.
        const QDeadlineTimer read_deadline(std::chrono::seconds(10));
        // Bounded at 10 s; a pad not read by then is shot as it stands.
        while (!dialog.image_read_done() && !read_deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        if (newer_firmware) WaitForFirmwareCheck(dialog);
        bool ok = true;
        // The language's folder name, lower-cased, with its last character dropped.
        const QString suffix = LanguageFolder(language).toLower().chopped(1);
        // Each shot pumps events, grabs the whole window as RGB32 and saves
        // out/<name>-<suffix>.png; a failed save fails the run, and later shots still run.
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
        // Closes the window; bus was declared before dialog, so it is destroyed after it.
        dialog.done(QDialog::Rejected);
        return ok;
    }

    bool AllScreens(int language)
    {
        // Each run builds its own window, and ok &= lets every run happen even after one fails.
        bool ok = Run(language, nullptr, [](CqorinDlg& d, const auto& shot) {
            // With no pad attached only the visibility timer is ticked, so the startup window
            // shows its state without a pad.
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
            // Slots are selected from the last down to the first, so IDC_SLOT_1 is the last slot
            // command before activation.
            for (int s = kSlotCount - 1; s >= 0; --s) {
                d.OnCommand(IDC_SLOT_1 + s);
                shot(slot_shots[s]);
            }
            d.OnCommand(IDC_ACTIVATE);
            shot("activation-success");
            // The activation result is acknowledged before Exit asks to quit.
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
            // Rows 1 and 4 are selected, the same indices the hand-sent events then report, 4
            // first.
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
            // One run per failure, each sending its message to a download screen that has its
            // list.
            ok &= Run(language, ShotPad(), [message, name](CqorinDlg& d, const auto& shot) {
                SendMessage(OpenDownloadScreen(d, true), message);
                shot(name);
            });
        }
        // The pad has the fault list "reject-write:1", and IDC_ACTIVATE on it is shot as the
        // failure.
        ok &= Run(language, ShotPad("reject-write:1"), [](CqorinDlg& d, const auto& shot) {
            static_cast<QAbstractButton*>(d.startup_window()->Control(IDC_ENTER))->click();
            QCoreApplication::processEvents();
            d.OnCommand(IDC_ACTIVATE);
            shot("activation-failure");
        });
        ok &= Run(language, ShotPad(), [](CqorinDlg& d, const auto& shot) {
            LeaveStartup(d);
            d.OnCommand(IDC_CURVE);
            QCoreApplication::processEvents();
            CCurve* curve = OpenEditor<CCurve>(d);
            if (curve == nullptr) return;
            shot("curve");
            // Help is shown for the shot and hidden again, so it does not cover the save question.
            SendMessage(curve, WM_HOVER_HELP, layout::curve::kInfoSmall, 1);
            shot("curve-help");
            SendMessage(curve, WM_HOVER_HELP, layout::curve::kInfoSmall, 0);
            // One PageUp on the small segment's slider changes the curve, so Back asks whether to
            // save.
            PressKey(curve->slider(CurveSegment::kSmall), Qt::Key_PageUp);
            curve->Back();
            shot("curve-save-prompt");
        });
        ok &= Run(language, ShotPad(), [](CqorinDlg& d, const auto& shot) {
            LeaveStartup(d);
            d.OnCommand(IDC_TRIGGERS);
            QCoreApplication::processEvents();
            CDeadZoneL2R2* triggers = OpenEditor<CDeadZoneL2R2>(d);
            if (triggers == nullptr) return;
            // Ten Right presses on L2 and fifteen Down presses on R2 move both triggers off the
            // pad's values before the shot.
            for (int i = 0; i < 10; ++i) PressKey(triggers->slider(Trigger::kL2), Qt::Key_Right);
            for (int i = 0; i < 15; ++i) PressKey(triggers->slider(Trigger::kR2), Qt::Key_Down);
            shot("triggers");
            SendMessage(triggers, WM_HOVER_HELP, layout::triggers::kFirstInfo, 1);
            shot("triggers-help");
            SendMessage(triggers, WM_HOVER_HELP, layout::triggers::kFirstInfo, 0);
            triggers->Back();
            shot("triggers-save-prompt");
        });
        ok &= MacroShots([&](const ShotSteps& steps) {
            // Made here so the steps act on the same pad the run attaches.
            auto pad = ShotPad();
            return Run(language, pad, [&](CqorinDlg& d, const auto& shot) { steps(d, *pad, shot); });
        });
        ok &= LibraryScreens(language);
        // The mapping steps are passed to Run unchanged, each with a fresh ShotPad.
        ok &= shots::MappingShots([&](const auto& steps) { return Run(language, ShotPad(), steps); });
        // The general runs bring their own pads; the adapter only forwards to Run.
        ok &= GeneralSettingsShots(language, [this](int l, auto pad, const GeneralShotSteps& steps) { return Run(l, std::move(pad), steps); });
        // The firmware pictures use their own window and bus, not Run.
        ok &= FirmwareShots(out_, resources_, language);
        return ok;
    }

    // The profile library, create and rename screens, with their questions and warnings.
    bool LibraryScreens(int language)
    {
        const QString data_folder = QDir::tempPath() + QStringLiteral("/halvex-shots/");
        // The sample profiles must be on disk before the window starts; if they cannot be written,
        // no window opens and the library run fails.
        if (!WriteShotProfiles(data_folder)) {
            std::fprintf(stderr, "halvex-shots: cannot write the sample profiles in %s\n", qPrintable(data_folder));
            return false;
        }
        return Run(language, ShotPad(), [](CqorinDlg& d, const auto& shot) {
            RegisterLibraryScreens(d);
            Settle(d);
            d.OnVersionTimer();
            static_cast<QAbstractButton*>(d.startup_window()->Control(IDC_ENTER))->click();
            Settle(d);
            if (auto* s = OpenedScreen<CControllerProfiles>(d, IDC_CONTROLLER_PROFILES)) {
                shot("controller-profiles");
                s->Close();
            }
            const std::pair<int, const char*> libraries[] = {{IDC_MY_PROFILES, "my-profiles"},
                                                            {IDC_MAKER_PROFILES, "maker-profiles"}};
            for (const auto& [button, name] : libraries) {
                auto* s = OpenedScreen<ProfileLibraryScreen>(d, button);
                if (s == nullptr) continue;
                shot(name);
                // Row 1 is picked and Delete asks to delete it; answering no keeps the file for
                // the later screens.
                s->list().setCurrentRow(1);
                PressDelete(&s->list());
                shot((std::string(name) + "-delete").c_str());
                s->AnswerNo();
                s->Close();
            }
            if (auto* s = OpenedScreen<ProfileNameScreen>(d, IDC_NEW_PROFILE)) {
                s->edit().setText(QStringLiteral("Fast aim"));
                shot("new-profile");
                s->edit().setText(QStringLiteral("My Zelvo"));
                s->Save();
                shot("new-profile-refused");
                s->Back();
            }
            if (auto* s = OpenedScreen<ProfileNameScreen>(d, IDC_PROFILE_NAME)) {
                shot("rename-profile");
                s->Save();  // "Racing" is in the folder already
                shot("rename-profile-exists");
                s->Back();
            }
        });
    }

private:
    QString out_;
    QString resources_;
};

}  // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, as the platform plugin is chosen there; offscreen needs no
    // display, and a value already in the environment is kept.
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
    // "all" keeps kAllLanguages; anything else must parse as a number from 0 to below
    // kLanguageCount.
    if (parser.value(QStringLiteral("language")) != u"all") {
        bool ok = false;
        language = parser.value(QStringLiteral("language")).toInt(&ok);
        if (!ok || language < 0 || language >= kLanguageCount) {
            std::fprintf(stderr, "halvex-shots: --language takes 0..10 or all\n");
            return kUsageExit;
        }
    }
    const QString out = parser.value(QStringLiteral("out"));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "halvex-shots: cannot create %s\n", qPrintable(out));
        return 1;
    }
    // Without --res, the program's own resource folder is used.
    const QString resources = parser.isSet(QStringLiteral("res")) ? parser.value(QStringLiteral("res")) : ResourceFolder();
    Shooter shooter(out, resources);
    bool ok = true;
    for (int l = 0; l < kLanguageCount; ++l) {
        // With one language chosen only its index matches; the exit status is 1 if any language
        // had a failed picture.
        if (language == kAllLanguages || language == l) ok &= shooter.AllScreens(l);
    }
    return ok ? 0 : 1;
}
