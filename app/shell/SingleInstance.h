#pragma once

// One running player per user. The first instance holds a lock file in the
// user's runtime folder and listens on a local socket beside it; a second
// start finds the lock held by a live process, hands its file arguments
// over the socket and ends. A lock left behind by a crashed instance is
// recovered (its process no longer runs).

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum Outcome {
        Acquired,        // this is the user's one instance
        AnotherInstance, // a live instance of this user holds the lock
        Unguarded        // the lock could not be used; run without it
    };

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock; a warning goes to standard error for Unguarded.
    Outcome acquire();

    // Second instance: hands the files to the running one; false when it
    // could not be reached. Relative paths are made absolute here, in the
    // folder this process was started from.
    bool handOver(const QStringList &files);

    // First instance: accepts the files that later starts hand over. Each
    // arrives as filesReceived; only existing regular files are passed on.
    bool listen();

    // The lock file and the socket of this user (empty without a runtime folder).
    static QString lockFilePath();
    static QString socketPath();

    // The paths made absolute in the current folder.
    static QStringList absolutePaths(const QStringList &paths);

    // Keeps the absolute paths that name existing regular local files.
    static QStringList acceptedFiles(const QStringList &paths);

signals:
    void filesReceived(const QStringList &files);

private:
    void readHandOver(class QLocalSocket *socket);
    // Checks the files on a thread of its own (a stat each: tens of
    // milliseconds for thousands) and emits those accepted in this thread.
    void acceptInBackground(const QStringList &files);

    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
    QList<class QThread *> m_checks;
};
