// A stand-in main window for the single-instance tests. Prints "shown" once its window is up and
// "restored" when a second start has brought it forward; "--minimised" starts it minimised,
// "--close-after MS" closes it on its own.

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

#include "app/cqorin_app.h"

namespace {

// Without --close-after the window still closes itself after 20 seconds. A probe that no second
// start brings forward therefore ends on its own.
constexpr int kSafetyCloseMs = 20000;
// After a restore is reported, the window closes itself this many milliseconds later.
constexpr int kCloseAfterRestoreMs = 100;

void Say(const char* line)
{
    // Each line is flushed at once, so a process reading the output through a pipe sees it as soon
    // as it is said.
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class ProbeWindow : public QDialog {
public:
    explicit ProbeWindow(bool minimised, int close_after) : minimised_(minimised)
    {
        QTimer::singleShot(close_after > 0 ? close_after : kSafetyCloseMs, this, &QDialog::accept);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        // Only the first show is announced. Later show events, such as the one after a restore,
        // print nothing.
        if (!announced_) {
            announced_ = true;
            if (minimised_) {
                setWindowState(windowState() | Qt::WindowMinimized);
            }
            // The state is read back after the request, so the line tells whether the window
            // really ended up minimised.
            Say(isMinimized() ? "shown minimised" : "shown");
        }
    }
    void changeEvent(QEvent* event) override
    {
        QDialog::changeEvent(event);
        // A state change counts as a restore only if it comes after the first show and leaves the
        // window not minimised. The title must then equal the application's title.
        if (event->type() == QEvent::WindowStateChange && announced_ && !isMinimized()) {
            Say(windowTitle() == halvex::AppTitle() ? "restored" : "restored-wrong-title");
            QTimer::singleShot(kCloseAfterRestoreMs, this, &QDialog::accept);
        }
    }

private:
    bool minimised_;
    bool announced_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool minimised = args.contains("--minimised");
    const qsizetype close_at = args.indexOf("--close-after");
    // If the value after --close-after is missing or not a number, close_after is 0, which falls
    // back to the safety close.
    const int close_after = close_at >= 0 && close_at + 1 < args.size() ? args[close_at + 1].toInt() : 0;

    halvex::CqorinApp cqorin([&] { return std::make_unique<ProbeWindow>(minimised, close_after); });
    const int code = cqorin.InitInstance();
    // Tells the test whether InitInstance returned with or without a main window still held.
    Say(cqorin.mainWindow() == nullptr ? "ended" : "ended-with-window");
    return code;
}
