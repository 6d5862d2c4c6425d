#include "app/startup_screen.h"

#include <QPainter>
#include <QTimer>

#include "l10n/localized_texts.h"
#include "app/main_screen.h"
#include "app/startup_screen_model.h"
#include "controller/command_sequences.h"
#include "controller/controller_presence.h"
#include "ui/fonts.h"
#include "ui/hover_button.h"

namespace halvex {
namespace {

constexpr QRect kEnterRect{1214, 664, 38, 35};
constexpr QRect kQuitRect{612, 420, 125, 36};
// Centred below the pad drawing of the background, clear of its wording.
constexpr QRect kNoticeRect{240, 618, 800, 40};
constexpr int kNoticePixelSize = 22;
constexpr char kNoticeTemplateText[] = "New firmware available!";
// How soon a paint that found the not-detected picture still decoding looks again.
constexpr std::chrono::milliseconds kPictureRecheck{5};

}  // namespace

InitializationInterface::InitializationInterface(CqorinDlg& main, Role role, std::unique_ptr<FirmwareCheck> check)
    : SkinScreen(main.screen_context(), &main), main_(main), role_(role), check_(std::move(check))
{
    AddButton(IDC_ENTER, QString::fromLatin1(kEnterPicture), kEnterRect, tr("Enter"))->hide();
    (void)AddButton(IDC_QUIT, QString::fromLatin1(kStartupQuitPicture), kQuitRect, tr("Quit"));

    notice_ = new QLabel(QString::fromLatin1(kNoticeTemplateText), this);
    notice_->setGeometry(kNoticeRect);
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = notice_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    notice_->setPalette(palette);
    QFont font(QString::fromLatin1(kTextFace));
    font.setPixelSize(kNoticePixelSize);
    font.setBold(true);
    notice_->setFont(font);
    if (const auto texts = TextsFor(context().localisation.language)) {
        notice_->setText(QString::fromUtf16(texts->firmware_notice.data(),
                                            static_cast<qsizetype>(texts->firmware_notice.size())));
    }
    notice_->hide();
    RegisterControl(IDC_FIRMWARE_NOTICE, notice_);

    device_notification_ = main_.link().RegisterForDeviceChanges(
        DeviceChangeOrder::OtherScreen, [this](const DeviceChangeEvent& e) { OnDeviceChange(e); });
    main_.HideMainControls();
    LoadPictures();

    connect(&timer2_, &QTimer::timeout, this, &InitializationInterface::OnVisibilityTimer);
    connect(&timer3_, &QTimer::timeout, this, &InitializationInterface::OnVersionTimer);
}

void InitializationInterface::Begin()
{
    main_.StartTimer(timer2_, kVisibilityTimerPeriod);
    main_.StartTimer(timer3_, kVersionReadPeriod);
    if (check_) check_->Start();
}

InitializationInterface::~InitializationInterface()
{
    StopFirmwareCheck();
}

void InitializationInterface::LoadPictures()
{
    static_cast<CHoverButton*>(Control(IDC_ENTER))->SetPicture(LoadPicture(QString::fromLatin1(kEnterPicture)));
    SetBackground(QString::fromLatin1(kStartupBackground));
    static_cast<CHoverButton*>(Control(IDC_QUIT))->SetPicture(LoadPicture(QString::fromLatin1(kStartupQuitPicture)));
    not_detected_.release();
    not_detected_decode_ = std::async(std::launch::async, [path = PicturePath(QString::fromLatin1(kNotDetectedPicture))] {
        Picture picture;
        picture.load(path);
        picture.prepare();
        return picture;
    });
}

bool InitializationInterface::device_open() const { return main_.link().device_open(); }

void InitializationInterface::PaintScreen(QPainter& painter)
{
    // Until the link has looked for the pad, it is not known to be missing.
    if (!main_.link().status().known || device_open()) return;
    if (not_detected_decode_.valid()) {
        if (not_detected_decode_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            QTimer::singleShot(kPictureRecheck, this, qOverload<>(&QWidget::update));
            return;
        }
        not_detected_ = not_detected_decode_.get();
    }
    not_detected_.draw(painter, rect());
}

void InitializationInterface::OnVisibilityTimer()
{
    StartupInputs in;
    in.device_present = device_open();
    in.startup_done = main_.state().startup_done;
    in.controller_version_known = controller_version_known_;
    in.controller_version = controller_version_;
    if (check_) {
        in.server_version_known = check_->server_version_known();
        in.server_version = check_->server_version();
    }
    const StartupVisibility visible = DecideStartupVisibility(in);
    Control(IDC_ENTER)->setVisible(visible.enter);
    Control(IDC_QUIT)->setVisible(visible.quit);
    if (visible.notice) notice_->setVisible(*visible.notice);
}

void InitializationInterface::OnVersionTimer()
{
    if (main_.state().startup_done) {
        timer3_.stop();
        return;
    }
    // One read at a time, and less often while the pad stays silent.
    if (version_read_pending_ || !version_backoff_.Ready(RetryBackoff::Clock::now())) return;
    if (main_.link().update_mode()) {
        ReadUpdateModeVersion();  // keeps asking while the boot loader is there
    } else if (controller_version_.isEmpty()) {
        ReadStreamedVersion();
    }
}

void InitializationInterface::ReadUpdateModeVersion()
{
    struct Answer {
        QString version;
        bool read_ok = false;
    };
    version_read_pending_ = true;
    main_.link().Submit(
        this,
        [](CommandProtocol& protocol) {
            Answer answer;
            answer.version = protocol.QueryUpdateModeVersion(&answer.read_ok);
            return answer;
        },
        [this](Answer answer) {
            version_read_pending_ = false;
            if (!answer.read_ok) return ReadFailed();
            controller_version_ = answer.version;
            controller_version_known_ = true;
        });
}

void InitializationInterface::ReadStreamedVersion()
{
    version_read_pending_ = true;
    main_.link().Submit(
        this,
        [](CommandProtocol& protocol) {
            QString version;
            (void)CommandSequences(protocol).ReadVersion(version, VersionReadMode::kAlways);
            return version;
        },
        [this](QString version) {
            version_read_pending_ = false;
            if (version.isEmpty()) return ReadFailed();
            // Stopped or restarted meanwhile (Enter, a removal): this read no longer counts.
            if (!timer3_.isActive() || main_.state().startup_done) return;
            controller_version_ = version;
            controller_version_known_ = true;
            timer3_.stop();
        });
}

void InitializationInterface::ReadFailed() { version_backoff_.Failed(RetryBackoff::Clock::now()); }

void InitializationInterface::OnCommand(int id)
{
    if (id == IDC_ENTER) {
        Enter();
    } else if (id == IDC_QUIT) {
        Quit();
    }
}

void InitializationInterface::Enter()
{
    const bool update_mode = main_.link().update_mode();
    if (!update_mode) main_.ShowMainControls();
    Control(IDC_ENTER)->hide();
    timer2_.stop();
    main_.state().startup_done = true;
    StopFirmwareCheck();
    StreamOff();
    if (update_mode) {
        main_.OpenEditorForSlot(kEditorGeneral);
        // No general settings screen to go on to: the main screen is shown instead, so the user is
        // not left on a bare background with nothing to click, not even Quit.
        if (main_.state().main_controls_visible) main_.ShowMainControls();
    }
    hide();
    deleteLater();
}

void InitializationInterface::Quit()
{
    main_.state().startup_done = true;
    StopFirmwareCheck();
    StreamOff();
    hide();
    main_.done(QDialog::Rejected);
}

void InitializationInterface::StopFirmwareCheck()
{
    // Never waits: a check still talking to the server is abandoned and ends on its own.
    if (check_) check_->Stop();
}

void InitializationInterface::StreamOff()
{
    // Sent even when the program ends right after; nobody waits for it.
    JobOptions options;
    options.at_close = AtClose::kRun;
    main_.link().Submit(nullptr, [](CommandProtocol& protocol) { (void)CommandSequences(protocol).StreamOff(); },
                        nullptr, options);
}

void InitializationInterface::OnDeviceChange(const DeviceChangeEvent& event)
{
    const bool done = main_.state().startup_done;
    version_backoff_.Reset();
    if (done && main_.link().update_mode()) return;
    if (event.change == DeviceChange::Arrival) {
        if (!device_open()) return;
        update();
        if (!done) {
            // Read the version again: it may be another pad, or the same one after an update.
            controller_version_.clear();
            controller_version_known_ = false;
            main_.StartTimer(timer3_, kVersionReadPeriod);
        } else if (role_ == Role::NotDetected) {
            hide();
            if (main_.state().main_controls_visible) main_.ShowMainControls();
        }
        return;
    }
    pictures().Clear();
    LoadPictures();
    if (device_open()) return;
    update();
    if (done && role_ == Role::NotDetected) {
        show();
        raise();
        main_.HideMainControls();
    }
    timer3_.stop();
}

}  // namespace halvex
