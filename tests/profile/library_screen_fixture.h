#pragma once
// The real main screen on the simulated bus with a pad plugged in, the library screens registered,
// a fresh data folder and no pictures: what the library, create and rename screen tests start from.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include "controller/device_link.h"

#include "app/main_screen.h"
#include "app/startup_screen.h"
#include "profile/library_screen_factories.h"
#include "profile/library_paths.h"
#include "profile/profile_file.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"
#include "ui/hosted_screen.h"
#include "ui/my_static.h"
#include "ui/ui_test_support.h"
#include "image_bytes.h"

namespace halvex::test {

// Every control of the main screen a child screen hides, and the normal set it shows again.
inline const std::vector<int> kMainControls = {
    IDC_EXIT, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1097, 1098, 1099, 1100,
    IDC_PROFILE_NAME, IDC_WEB_SITE, 1199, 1200, 1201, 1202, 1203, 1204, 1205, 1206,
    IDC_QUIT_YES, IDC_QUIT_NO, IDC_ACTIVATION_OK};
inline const std::vector<int> kNormalMainControls(kMainControls.begin(), kMainControls.end() - 3);

class LibraryScreenFixture : public ::testing::Test {
protected:
    LibraryScreenFixture() { (void)App(); }

    // Starts the main screen on a plugged pad (or none) and enters it past the greeting.
    void Start(int language = kEnglish, bool with_pad = true)
    {
        ASSERT_TRUE(res_.isValid() && data_.isValid());
        ASSERT_TRUE(QDir(data_.path()).mkpath(QString::fromLatin1(kMyProfileFolder)));
        ASSERT_TRUE(QDir(data_.path()).mkpath(QString::fromLatin1(kMakerProfileFolder)));
        if (with_pad) {
            pad = SimulatedController::Create(SimulatorState::Factory());
            pad->SetTraceCapture(true);
            bus.AttachController(pad);
        }
        MainScreenOptions options;
        options.resource_folder = res_.path();
        options.data_folder = data_.path();
        options.arguments = {QStringLiteral("test"), QStringLiteral("--language"), QString::number(language)};
        options.web_site = QStringLiteral("https://example.invalid/");
        options.pause = [](std::chrono::milliseconds) {};
        options.timers_ticked_by_hand = true;
        dlg = std::make_unique<CqorinDlg>(bus, options);
        RegisterLibraryScreens(*dlg);
        dlg->show();
        Settle();
        if (!with_pad) return;  // the greeting stays, with Quit only
        dlg->OnVersionTimer();
        dlg->startup_window()->OnVersionTimer();
        Settle();
        dlg->startup_window()->OnVisibilityTimer();
        Click(*dlg->startup_window(), IDC_ENTER);
        ASSERT_EQ(VisibleMainControls(), kNormalMainControls);
    }

    // The device link has run what was asked of it and its outcomes have arrived.
    void Settle()
    {
        ASSERT_TRUE(dlg->link().WaitUntilIdle(std::chrono::seconds(10))) << "the device link never became idle";
    }
    // Changes the pad made itself (unplug, plug) reach the screens.
    void Deliver()
    {
        bus.DeliverPendingChanges();
        Settle();
    }

    QString Folder(ProfileLibrary library) const
    {
        return data_.filePath(QString::fromLatin1(library == ProfileLibrary::kMyProfiles ? kMyProfileFolder
                                                                                        : kMakerProfileFolder));
    }
    QString FileIn(ProfileLibrary library, const QString& file) const { return Folder(library) + u'/' + file; }

    // A profile file told apart by its first button byte; back holds its four back-button bytes.
    void WriteProfile(const QString& path, uint8_t mark, std::array<uint8_t, 4> back = {9, 8, 11, 10})
    {
        ProfileFileContent content;
        content.record.button_map[0] = mark;
        std::copy(back.begin(), back.end(), content.record.button_map.begin() + 26);
        content.stick_sensitivity = 0;
        ASSERT_TRUE(WriteProfileFile(path, content).ok()) << path.toStdString();
    }

    // Clicks the main screen's control and returns the screen it opened, of type S.
    template <class S>
    S* Open(int id)
    {
        dlg->OnCommand(id);
        Settle();
        for (HostedScreen* screen : dlg->open_screens()) {
            if (auto* s = qobject_cast<S*>(screen); s != nullptr && !s->closing()) return s;
        }
        return nullptr;
    }

    void Click(SkinScreen& screen, int id)
    {
        static_cast<QAbstractButton*>(screen.Control(id))->click();
        QCoreApplication::processEvents();
        Settle();
    }
    static void Press(QWidget* target, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
        QCoreApplication::processEvents();
    }

    bool Visible(int id) const { return dlg->Control(id)->isVisibleTo(&dlg->screen()); }
    std::vector<int> VisibleMainControls() const
    {
        std::vector<int> ids;
        for (int id : kMainControls) {
            if (Visible(id)) ids.push_back(id);
        }
        return ids;
    }
    QString Caption() const { return static_cast<CMyStatic*>(dlg->Control(IDC_PROFILE_NAME))->text(); }
    bool ScreenGone(QObject* screen) const
    {
        for (HostedScreen* open : dlg->open_screens()) {
            if (open == screen && !open->closing()) return false;
        }
        return true;
    }

    QTemporaryDir res_;
    QTemporaryDir data_;
    SimulatedDeviceBus bus;
    std::shared_ptr<SimulatedController> pad;
    std::unique_ptr<CqorinDlg> dlg;
};

}  // namespace halvex::test
