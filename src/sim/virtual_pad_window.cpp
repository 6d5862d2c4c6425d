/*
 * Builds the virtual pad window: grids of hold buttons that set inputs of the simulated pad while
 * pressed, two buttons that change how it is plugged, and two labels that a 100 ms timer refreshes
 * from the pad. The window and every button in it refuse focus, so using them never takes focus
 * from the main window. All pad access goes through the shared SimulatedController passed in.
 */
#include "sim/virtual_pad_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "sim/simulated_controller.h"

namespace halvex {
namespace {

// Input codes of the live report.
enum PadInput : int {
    kPovRight = 0, kPovLeft = 1, kPovUp = 2, kPovDown = 3,
    kSquare = 4, kCross = 5, kCircle = 6, kTriangle = 7,
    kL1 = 8, kR1 = 9, kL2 = 10, kR2 = 11, kL3 = 14, kR3 = 15, kTouch = 17,
};

// Often enough to see a motor test start and stop.
constexpr int kStatusRefreshMs = 100;
// The light mode value that makes live_text show light_value as a pulse period rather than as a
// brightness.
constexpr uint16_t kPulsingMode = 2;
constexpr QSize kInputMinimum{44, 36};
constexpr int kInputMaximumWidth = 64;

// One hold button: its label, the input codes it holds together and its cell in the grid.
struct GridInput {
    const char* label;
    std::vector<int> codes;
    int row, column;
};

}  // namespace

VirtualPadWindow::VirtualPadWindow(std::shared_ptr<SimulatedController> pad, QWidget* parent)
    : QWidget(parent, Qt::Window), pad_(std::move(pad)) {
    setWindowTitle(tr("Virtual Halvex pad"));
    setObjectName(QStringLiteral("VirtualPadWindow"));
    // Clicking here must leave the main window active with its focus where it was: live capture
    // only runs while a cell or the step display of the main window holds the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);  // owned by this widget

    auto* dpad_box = new QGroupBox(tr("D-pad"), this);
    auto* dpad = new QGridLayout(dpad_box);
    // A diagonal holds both of its directions, so the up-left button presses up and left at once,
    // and releasing it lets both go.
    const GridInput dpad_inputs[] = {
        {"↖", {kPovUp, kPovLeft}, 0, 0},   {"↑", {kPovUp}, 0, 1},    {"↗", {kPovUp, kPovRight}, 0, 2},
        {"←", {kPovLeft}, 1, 0},           {"→", {kPovRight}, 1, 2},
        {"↙", {kPovDown, kPovLeft}, 2, 0}, {"↓", {kPovDown}, 2, 1},  {"↘", {kPovDown, kPovRight}, 2, 2},
    };
    for (const auto& in : dpad_inputs) dpad->addWidget(AddInput(QString::fromUtf8(in.label), in.codes), in.row, in.column);

    auto* face_box = new QGroupBox(tr("Buttons"), this);
    auto* face = new QGridLayout(face_box);
    const GridInput face_inputs[] = {
        {"△", {kTriangle}, 0, 1}, {"□", {kSquare}, 1, 0}, {"○", {kCircle}, 1, 2}, {"×", {kCross}, 2, 1},
        {"L1", {kL1}, 3, 0}, {"L2", {kL2}, 3, 1}, {"L3", {kL3}, 3, 2},
        {"R1", {kR1}, 4, 0}, {"R2", {kR2}, 4, 1}, {"R3", {kR3}, 4, 2}, {"Touch", {kTouch}, 5, 1},
    };
    for (const auto& in : face_inputs) face->addWidget(AddInput(QString::fromUtf8(in.label), in.codes), in.row, in.column);

    // One above the other keeps the window narrow enough to sit beside the main window.
    layout->addWidget(dpad_box);
    layout->addWidget(face_box);

    // The plug buttons take the same no-focus policy as the input buttons.
    auto* device = new QHBoxLayout;
    plug_ = new QPushButton(this);
    plug_->setObjectName(QStringLiteral("plug"));
    plug_->setFocusPolicy(Qt::NoFocus);
    connect(plug_, &QPushButton::clicked, this, &VirtualPadWindow::TogglePlug);
    auto* update = new QPushButton(tr("Plug in update mode"), this);
    update->setObjectName(QStringLiteral("plugUpdateMode"));
    update->setFocusPolicy(Qt::NoFocus);
    connect(update, &QPushButton::clicked, this, &VirtualPadWindow::PlugInUpdateMode);
    device->addWidget(plug_);
    device->addWidget(update);
    layout->addLayout(device);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);  // a long status must not widen the window
    layout->addWidget(status_);
    live_ = new QLabel(this);
    live_->setObjectName(QStringLiteral("live"));
    live_->setWordWrap(true);
    layout->addWidget(live_);

    connect(&status_timer_, &QTimer::timeout, this, &VirtualPadWindow::RefreshStatus);
    status_timer_.start(kStatusRefreshMs);
    // One refresh now fills the labels before the first timer tick.
    RefreshStatus();
}

QPushButton* VirtualPadWindow::AddInput(const QString& label, std::vector<int> codes) {
    auto* button = new QPushButton(label, this);
    button->setAccessibleName(tr("Hold %1").arg(label));
    button->setMinimumSize(kInputMinimum);
    button->setMaximumWidth(kInputMaximumWidth);  // three columns keep the window narrow
    button->setFocusPolicy(Qt::NoFocus);
    // codes is captured by copy, so each lambda keeps its own list after AddInput returns; the
    // results of SetInputPressed are ignored.
    connect(button, &QPushButton::pressed, this, [this, codes] {
        for (int c : codes) (void)pad_->SetInputPressed(c, true);
    });
    connect(button, &QPushButton::released, this, [this, codes] {
        for (int c : codes) (void)pad_->SetInputPressed(c, false);
    });
    return button;
}

void VirtualPadWindow::TogglePlug() {
    if (pad_->plugged()) {
        pad_->Unplug();
    } else {
        // Here and in PlugInUpdateMode, the mode is set while the pad is still unplugged, before
        // Plug is called.
        pad_->ExitBootLoader();
        pad_->Plug();
    }
    // Refreshing at once keeps the button text and the status from lagging up to one timer period
    // behind.
    RefreshStatus();
}

void VirtualPadWindow::PlugInUpdateMode() {
    // A plugged pad is unplugged first, so EnterBootLoader and Plug run on an unplugged pad, as in
    // TogglePlug.
    if (pad_->plugged()) pad_->Unplug();
    pad_->EnterBootLoader();
    pad_->Plug();
    RefreshStatus();
}

QString VirtualPadWindow::status_text() const {
    const SimulatorState state = pad_->state();
    // The major number is shown in hex without padding and the minor number in two hex digits with
    // a leading zero: 0x01 and 0x52 read as 1.52, and 0x02 and 0x05 as 2.05.
    const QString version = QStringLiteral("%1.%2").arg(state.firmware_major, 0, 16).arg(state.firmware_minor, 2, 16, QChar(u'0'));
    if (!pad_->plugged()) return tr("Unplugged — firmware %1").arg(version);
    const QString mode = pad_->mode() == SimMode::kBootLoader ? tr("update mode") : tr("normal mode");
    return tr("Plugged in, %1 — firmware %2").arg(mode, version);
}

QString VirtualPadWindow::live_text() const {
    if (!pad_->plugged() || pad_->mode() != SimMode::kNormal) return {};
    const LiveGeneral live = pad_->live_general();
    const QString light = live.light_mode == kPulsingMode
                              ? tr("Light: pulsing every %1 ms").arg(live.light_value)
                              : tr("Light: steady, brightness %1").arg(live.light_value);
    const RumbleState rumble = pad_->rumble();
    // Any nonzero strength counts as running; only 0 shows as still.
    const auto motor = [](uint8_t strength) { return strength != 0 ? tr("running") : tr("still"); };
    // The preview note is appended to the light line, then vibration strengths and motor states
    // follow, each on its own line.
    QString text = light + (live.previewing ? tr(" (preview)") : QString()) + u'\n' +
                   tr("Vibration strength: left %1, right %2").arg(live.vibration_left).arg(live.vibration_right) +
                   u'\n' + tr("Motors: left %1, right %2").arg(motor(rumble.left), motor(rumble.right));
    return text;
}

void VirtualPadWindow::RefreshStatus() {
    plug_->setText(pad_->plugged() ? tr("Unplug") : tr("Plug in"));
    status_->setText(status_text());
    const QString live = live_text();
    live_->setText(live);
    // The label is hidden while empty, so an unplugged or update-mode pad leaves no blank space in
    // the window.
    live_->setVisible(!live.isEmpty());
}

}  // namespace halvex
