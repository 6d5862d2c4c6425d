#pragma once
// A small window that stands in for the pad's hands-on side in `halvex --simulate`: press and hold
// any input of the live report, plug and unplug the pad, start it in update mode, and see its mode
// and firmware version, and what it runs with now: its light (mode and brightness or pulse period,
// a preview's included) and whether each vibration motor is running.

#include <memory>
#include <vector>

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace halvex {

class SimulatedController;

class VirtualPadWindow : public QWidget {
    Q_OBJECT
public:
    explicit VirtualPadWindow(std::shared_ptr<SimulatedController> pad, QWidget* parent = nullptr);

    // Refreshes the mode and version texts (also done by a timer while the window is open).
    void RefreshStatus();
    [[nodiscard]] QString status_text() const;
    // Light and motors as the pad runs them; empty while it is unplugged or in update mode.
    [[nodiscard]] QString live_text() const;

private:
    QPushButton* AddInput(const QString& label, std::vector<int> codes);
    void TogglePlug();
    void PlugInUpdateMode();

    std::shared_ptr<SimulatedController> pad_;
    QLabel* status_ = nullptr;
    QLabel* live_ = nullptr;
    QPushButton* plug_ = nullptr;
    QTimer status_timer_;
};

}  // namespace halvex
