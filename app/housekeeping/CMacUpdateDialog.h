#pragma once

// One update run: fetch the service's update description, offer a newer
// version, download the package into the data folder's update/, check its
// signature against the installation's key, and hand it to the installer.
// The windows are the dialogs of UpdateDialogs.h and a few message boxes.
//
// The owner connects endUpdate() to a deferred delete. A controller that is
// replaced while it runs is abandon()ed first: its reply is aborted, its
// dialogs and any open box close, and it never acts again.

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class AutoUpdateDlg;
class QMessageBox;
class QNetworkAccessManager;
class QNetworkReply;
class QWidget;
class UpdateProgressDlg;
class UpdateVersionMatchDlg;

class CMacUpdateDialog : public QObject
{
    Q_OBJECT
public:
    CMacUpdateDialog(QWidget *parent, bool interactive);
    ~CMacUpdateDialog() override;

    void abandon();

    // The running program's version, compared with the announced one.
    static QString m_CurrentVersion;
    // Each request fails as a network error after this long without data.
    static int s_requestTimeoutMs;
    static constexpr int kMaxRedirects = 5;

signals:
    void endUpdate();

public slots:
    void GetIni(QNetworkReply *reply);
    void pkgSelect(bool = false);
    void GetPkg(QNetworkReply *reply);
    void SlotDownloadProgress(qint64 received, qint64 total);
    void StartInstall();
    void CloseDialog();

private:
    void UpdateiniDownload();
    void VersionCompare();
    void updateInit();
    void VersionMatchDialog();
    bool IsExistFile();
    void UpdatePkgDownload(const QString &url);
    void PopContinueDialog();
    void CheckSignature(const QString &packagePath);
    void RejectPackage(const QString &packagePath);
    void errNet();
    // The failure box, then the run ends.
    void failWithBox();

    QNetworkReply *get(const QUrl &url);
    void dropReply();
    void discardPart();
    void writeArrived();
    // False once the run was abandoned or deleted while a box was open.
    bool stillRunning(const QPointer<CMacUpdateDialog> &self) const;

    QNetworkAccessManager *m_Manager;
    QNetworkReply *m_Reply = nullptr;
    QFile m_PkgFile;
    QString m_Version;
    QString m_PkgUrl;
    qint64 m_TotalSize = 0;
    bool m_Interactive;
    QString m_Description;
    AutoUpdateDlg *m_AutoUpdateDlg = nullptr;
    UpdateProgressDlg *m_ProgressDlg = nullptr;
    UpdateVersionMatchDlg *m_VersionMatchDlg = nullptr;

    QFile m_PartFile;          // the download in progress: <package>.part
    qint64 m_Written = 0;
    bool m_WriteFailed = false;
    bool m_Oversize = false;
    int m_Redirects = 0;
    bool m_Abandoned = false;
    QPointer<QMessageBox> m_Box;
};
