/*
 * Runs the program as one instance. It claims the single instance, builds the main window through
 * the factory and runs it modally. A later start's raise request brings that window forward.
 */
#include "app/cqorin_app.h"

#include "config/build_constants.h"

namespace halvex {

QString AppTitle() { return QString::fromLatin1(build::kAppTitle); }

CqorinApp::CqorinApp(MainWindowFactory factory, QString instance_folder)
    : factory_(std::move(factory)),
      instance_(QString::fromLatin1(build::kInstanceName), std::move(instance_folder))
{
    QObject::connect(&instance_, &SingleInstance::raiseRequested,
                     [this](const QString& title) { Raise(title); });
}

bool CqorinApp::EnsureSingleInstance(const QString& title)
{
    const SingleInstance::Result result = instance_.Acquire(title);
    // A failure is kept apart from losing to a running copy, so InitInstance can return 1 for it
    // and 0 for a hand-over.
    failed_ = result == SingleInstance::Result::Failed;
    return result == SingleInstance::Result::First;
}

int CqorinApp::InitInstance()
{
    if (!EnsureSingleInstance(AppTitle())) {
        return failed_ ? 1 : 0;
    }
    std::unique_ptr<QDialog> window = factory_();
    if (!window) {
        return 1;
    }
    window->setWindowTitle(AppTitle());
    // main_window_ is set only while exec runs, so a raise request before or after the modal run
    // finds null and does nothing.
    main_window_ = window.get();
    window->exec();
    main_window_ = nullptr;
    return 0;
}

void CqorinApp::Raise(const QString& title)
{
    // Like finding the window by its caption: only a window with that exact caption comes forward.
    if (main_window_ != nullptr && main_window_->windowTitle() == title) {
        BringToFront(main_window_);
    }
}

void BringToFront(QWidget* window)
{
    // Clears only the minimised bit, keeping a maximised or full-screen state.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace halvex
