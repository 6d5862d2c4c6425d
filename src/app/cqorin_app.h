#pragma once
// The process entry: one copy per user, then the main window run modally; the process ends when
// it closes. A second start brings the running window forward, un-minimised, and ends without a
// window of its own.

#include <functional>
#include <memory>

#include <QDialog>
#include <QString>

#include "app/single_instance.h"

namespace halvex {

[[nodiscard]] QString AppTitle();

class CqorinApp {
public:
    using MainWindowFactory = std::function<std::unique_ptr<QDialog>()>;

    explicit CqorinApp(MainWindowFactory factory, QString instance_folder = QString());

    // Runs the whole program; returns the process exit code (0 also after a hand-over).
    [[nodiscard]] int InitInstance();
    // True when this process may go on.
    [[nodiscard]] bool EnsureSingleInstance(const QString& title);

    [[nodiscard]] QDialog* mainWindow() const { return main_window_; }
    [[nodiscard]] bool failed() const { return failed_; }

private:
    void Raise(const QString& title);

    MainWindowFactory factory_;
    SingleInstance instance_;
    QDialog* main_window_ = nullptr;
    bool failed_ = false;
};

// Un-minimises, raises and activates a window at its old place and size.
void BringToFront(QWidget* window);

}  // namespace halvex
