#pragma once
// One running copy per user: a lock file in the runtime folder marks the running copy, and a local
// socket beside it lets a second start ask that copy to come to the front. A lock left behind by a
// crashed copy is recognised (its process is gone) and taken over.

#include <memory>

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace halvex {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Result {
        First,       // this process runs; requests arrive as raiseRequested
        HandedOver,  // another copy runs and has been asked to come forward
        Failed,      // the lock could not be made at all
    };

    // name: file name stem of the lock and the socket; folder: where they live (the user's
    // runtime folder when empty).
    explicit SingleInstance(QString name, QString folder = QString());

    // title: the caption of the window the running copy should bring forward.
    [[nodiscard]] Result Acquire(const QString& title);

    [[nodiscard]] QString lockPath() const;
    [[nodiscard]] QString socketPath() const;

signals:
    void raiseRequested(const QString& title);

private:
    void Listen();
    void ReadRequest();
    [[nodiscard]] bool AskRunningCopy(const QString& title) const;

    QString name_;
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};

}  // namespace halvex
