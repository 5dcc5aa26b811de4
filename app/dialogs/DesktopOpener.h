#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QUrl;

// Hands the addresses of QDesktopServices::openUrl (folders, web pages) to
// the desktop's opener program, xdg-open, and tells the user once, through
// the prompt provider, when it could not be started or ended with a
// failure. The program starts without a shell and is waited for by a
// thread of its own: a file manager that stays open holds nothing up and
// outlives the player.
class DesktopOpener : public QObject
{
    Q_OBJECT

public:
    explicit DesktopOpener(const QString &program = QStringLiteral("xdg-open"), QObject *parent = nullptr);
    ~DesktopOpener() override;

    // Takes the file, http and https addresses of QDesktopServices::openUrl.
    // A handler set later for a scheme (a test's recorder) takes that
    // scheme's addresses instead.
    void install();

    // Whether the session has a desktop to open addresses on: not the
    // offscreen or the minimal platform, which name the address instead.
    static bool desktopPresent();

    // The box's text for an address that could not be opened.
    static QString failureText(const QUrl &url);

public slots:
    void open(const QUrl &url);

private:
    void announce(const QUrl &url);

    struct Watch;
    QString m_program;
    std::shared_ptr<Watch> m_watch;
};
