#pragma once

// The visible frame of the mini portal: tabs for the music library,
// downloads and local music, back, forward and refresh for the web pages, a
// close button, a page-load progress bar, the network-error page over the
// web pages while the service cannot be reached, and the "do not open next
// time" box. The network state is kept: the error page or the web view
// shows only while the music-library tab is checked, so the download list
// stays in front on its own tab whatever the network does.

#include "interfaces/MiniPortBaseClass.h"

#include <memory>

class CRefreshPage;

namespace Ui {
class MiniPortFrame;
}

class MiniPortFrame : public MiniPortBaseClass
{
    Q_OBJECT
public:
    explicit MiniPortFrame(QWidget *parent = nullptr);
    ~MiniPortFrame() override;

    void setVebView(QWidget *view) override;
    void setLocalPage(QWidget *page) override;
    void setDownloadPage(QWidget *page) override;
    void showPage(MiniPort::PAGE page) override;

    CRefreshPage *refreshPage() const { return m_refreshPage; }

public slots:
    void respBack() override;
    void respGo() override;
    void respRefresh() override;
    void SLOT_NetwkErr() override;
    void SLOT_NetwkOK() override;
    void SLOT_loadProgress(int percent) override;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_musicLib_btn_toggled(bool checked);
    void on_downLownd_btn_toggled(bool checked);
    void on_local_btn_toggled(bool checked);
    void on_prompt_cBox_stateChanged(int state);

private:
    void init();
    void signalSlots();
    // The error page or the web view, as the network state says, on the
    // music-library tab; neither on the other tabs.
    void applyNetworkState();

    std::unique_ptr<Ui::MiniPortFrame> m_ui;
    QWidget *m_webView = nullptr;
    QWidget *m_localPage = nullptr;
    QWidget *m_downloadPage = nullptr;
    CRefreshPage *m_refreshPage = nullptr;
    bool m_networkDown = false;
};
