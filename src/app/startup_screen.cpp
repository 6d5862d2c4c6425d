#include "app/startup_screen.h"

#include <QPainter>
#include <QTimer>

#include "l10n/localized_texts.h"
#include "app/main_screen_model.h"
#include "app/startup_screen_model.h"
#include "controller/command_sequences.h"
#include "controller/controller_presence.h"
#include "controller/device_link.h"
#include "ui/fonts.h"
#include "ui/hover_button.h"
#include "ui/layout_geometry.h"
#include "ui/screen_host.h"

namespace halvex {
namespace {

constexpr QRect kEnterRect = ToQRect(layout::At(layout::startup::kControls, IDC_ENTER).rect);
constexpr QRect kQuitRect = ToQRect(layout::At(layout::startup::kControls, IDC_QUIT).rect);
constexpr QRect kNoticeRect = ToQRect(layout::At(layout::startup::kControls, IDC_FIRMWARE_NOTICE).rect);
constexpr int kNoticePixelSize = 22;
constexpr char kNoticeTemplateText[] = "New firmware available!";
// How soon a paint that found the not-detected picture still decoding looks again.
constexpr std::chrono::milliseconds kPictureRecheck{5};

}  // namespace

InitializationInterface::InitializationInterface(ScreenHost& host, Role role, FirmwareCheck check)
    : HostedScreen(host), role_(role)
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

    host.HideMainControls();
    LoadPictures();

    connect(&timer2_, &QTimer::timeout, this, &InitializationInterface::OnVisibilityTimer);
    connect(&timer3_, &QTimer::timeout, this, &InitializationInterface::OnVersionTimer);
    check_ = std::move(check);
}

void InitializationInterface::Begin()
{
    StartTimer(timer2_, kVisibilityTimerPeriod);
    StartTimer(timer3_, kVersionReadPeriod);
    if (!check_) {
        firmware_.Finish(std::nullopt);
        return;
    }
    check_job_ = host().jobs().Start(
        *this, [check = std::move(check_)](std::stop_token stop, JobPost<InitializationInterface> post) {
            const std::optional<QString> version = check(stop);
            post([version](InitializationInterface& screen) { screen.OnFirmwareChecked(version); });
        });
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

void InitializationInterface::OnFirmwareChecked(const std::optional<QString>& server_version)
{
    firmware_.Finish(server_version);
}

bool InitializationInterface::device_open() const { return host().device_link().device_open(); }

void InitializationInterface::PaintScreen(QPainter& painter)
{
    // Until the link has looked for the pad, it is not known to be missing.
    if (!host().device_link().status().known || device_open()) return;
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
    in.startup_done = host().state().startup_done;
    in.controller_version_known = controller_version_known_;
    in.controller_version = controller_version_;
    in.server_version_known = firmware_.server_version_known;
    in.server_version = firmware_.server_version;
    const StartupVisibility visible = DecideStartupVisibility(in);
    Control(IDC_ENTER)->setVisible(visible.enter);
    Control(IDC_QUIT)->setVisible(visible.quit);
    if (visible.notice) notice_->setVisible(*visible.notice);
}

void InitializationInterface::OnVersionTimer()
{
    if (host().state().startup_done) {
        timer3_.stop();
        return;
    }
    // One read at a time, and less often while the pad stays silent.
    if (version_read_pending_ || !version_backoff_.Ready(RetryBackoff::Clock::now())) return;
    if (host().device_link().update_mode()) {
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
    host().device_link().Submit(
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
            // The boot loader keeps answering; asking it a hundred times a second only fills the
            // link and the trace. Once a second notices a change soon enough.
            version_backoff_.Rest(RetryBackoff::Clock::now());
        });
}

void InitializationInterface::ReadStreamedVersion()
{
    version_read_pending_ = true;
    host().device_link().Submit(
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
            if (!timer3_.isActive() || host().state().startup_done) return;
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
    const bool update_mode = host().device_link().update_mode();
    if (!update_mode) host().ShowMainControls();
    Control(IDC_ENTER)->hide();
    timer2_.stop();
    host().state().startup_done = true;
    StopFirmwareCheck();
    StreamOff();
    if (update_mode) {
        host().OpenEditorForSlot(kEditorGeneral);
        // No general settings screen to go on to: the main screen is shown instead, so the user is
        // not left on a bare background with nothing to click, not even Quit.
        if (host().state().main_controls_visible) host().ShowMainControls();
    }
    Close();
}

void InitializationInterface::Quit()
{
    host().state().startup_done = true;
    StopFirmwareCheck();
    StreamOff();
    hide();
    host().EndProgram();
}

void InitializationInterface::StopFirmwareCheck()
{
    // Never waits: the job sees its stop token within its own poll and ends; its late outcome,
    // if any, is dropped with this screen.
    check_job_.RequestStop();
}

void InitializationInterface::StreamOff()
{
    // A boot loader streams nothing and knows none of the pad's commands.
    if (host().device_link().update_mode()) return;
    // Sent even when the program ends right after; nobody waits for it.
    JobOptions options;
    options.at_close = AtClose::kRun;
    host().device_link().Submit(nullptr, [](CommandProtocol& protocol) { (void)CommandSequences(protocol).StreamOff(); },
                        nullptr, options);
}

void InitializationInterface::OnDeviceChange(const DeviceChangeEvent& event)
{
    const bool done = host().state().startup_done;
    version_backoff_.Reset();
    if (done && host().device_link().update_mode()) {
        // A pad in update mode after start-up leads to the general settings screen, which the
        // main screen opens; the not-detected display must not stay over it.
        if (event.change == DeviceChange::Arrival && device_open() && role_ == Role::NotDetected) hide();
        return;
    }
    if (event.change == DeviceChange::Arrival) {
        if (!device_open()) return;
        update();
        if (!done) {
            // Read the version again: it may be another pad, or the same one after an update.
            controller_version_.clear();
            controller_version_known_ = false;
            StartTimer(timer3_, kVersionReadPeriod);
        } else if (role_ == Role::NotDetected) {
            hide();
            if (host().state().main_controls_visible) host().ShowMainControls();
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
        host().HideMainControls();
    }
    timer3_.stop();
}

}  // namespace halvex
