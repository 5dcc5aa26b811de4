/*
 * Switches the mini portal between its pages and turns the buttons' clicks into signals for the
 * host. setupUi() connects the on_... slots by name; the constructor then creates the error page,
 * which applyNetworkState() uses without a null check. The web view and the download page come
 * later through their setters and are tested for null until then. The music tab's toggles, the
 * network reports and a new web view all end in applyNetworkState(), which decides from the
 * checked tab and m_networkDown.
 */
#include "Ui/plug-in/PortalFrame1/MiniPortFrame.h"

#include "Ui/plug-in/PortalFrame1/CRefreshPage.h"
#include "app/core/SettingsStore.h"

#include "ui_MiniPortFrame.h"

#include <QAbstractButton>
#include <QEvent>
#include <QSettings>

namespace {

const char *const kMiniPortKey = "MusicPlayerSettingBe/MINIPORT";
const QRect kPageArea(0, 68, 498, 475);

// QSettings cannot be copied, so each call opens the store anew and hands it out as a temporary.
QSettings settings()
{
    return SettingsStore::open();
}

} // namespace

MiniPortFrame::MiniPortFrame(QWidget *parent)
    : MiniPortBaseClass(parent)
    , m_ui(new Ui::MiniPortFrame)
{
    m_ui->setupUi(this);

    m_refreshPage = new CRefreshPage(this);
    m_refreshPage->setAcceptDrops(false);
    m_refreshPage->resize(465, 440);
    m_refreshPage->move(8, 53);
    m_refreshPage->hide();

    init();
    setWindowTitle(QStringLiteral("苇音曲库 "));
    // A missing key counts as NO. When the tick changes the box, its stateChanged slot writes YES
    // straight back under the same key.
    if (settings().value(QLatin1String(kMiniPortKey), QStringLiteral("NO")).toString().contains(
            QLatin1String("YES"), Qt::CaseInsensitive))
        m_ui->prompt_cBox->setChecked(true);
    m_ui->local_btn->hide();
}

MiniPortFrame::~MiniPortFrame()
{
    // A view that is still a child is deleted with the frame, which drops the pending deletion; a
    // view moved to another parent is deleted later by the event loop.
    if (m_webView)
        m_webView->deleteLater();
}

void MiniPortFrame::init()
{
    m_refreshPage->lower();
    signalSlots();
}

void MiniPortFrame::signalSlots()
{
    connect(m_ui->back_btn, &QPushButton::clicked, this, &MiniPortFrame::respBack);
    connect(m_ui->go_btn, &QPushButton::clicked, this, &MiniPortFrame::respGo);
    connect(m_ui->refresh_btn, &QPushButton::clicked, this, &MiniPortFrame::respRefresh);
    connect(m_ui->close_btn, &QPushButton::clicked, this, &MiniPortFrame::sendClose);
    connect(m_refreshPage, &CRefreshPage::SigClicked, this, &MiniPortFrame::respRefresh);
}

void MiniPortFrame::setVebView(QWidget *view)
{
    m_webView = view;
    view->setParent(this);
    view->setAcceptDrops(false);
    view->setGeometry(kPageArea);
    view->raise();
    // setParent() hides a widget, so this call is what shows the view, or keeps it hidden and
    // lowers it again when the network is down or another tab is checked.
    applyNetworkState();
}

void MiniPortFrame::setLocalPage(QWidget *page)
{
    m_localPage = page;
}

void MiniPortFrame::setDownloadPage(QWidget *page)
{
    m_downloadPage = page;
    page->setParent(this);
    page->setGeometry(kPageArea);
    page->show();
    page->hide();
    // The tab may have been checked before the page arrived; no further toggled signal would then
    // come to show it.
    if (m_ui->downLownd_btn->isChecked())
        page->show();
}

// Only checks the tab; the toggled slots do the rest. Asking for the tab already checked emits
// neither toggled nor currentPageChange.
void MiniPortFrame::showPage(MiniPort::PAGE page)
{
    switch (page) {
    case MiniPort::MusicLibPage:
        m_ui->musicLib_btn->setChecked(true);
        break;
    case MiniPort::DownloadPage:
        m_ui->downLownd_btn->setChecked(true);
        break;
    case MiniPort::LocalMusicPage:
        m_ui->local_btn->setChecked(true);
        break;
    default:
        break;
    }
}

void MiniPortFrame::respBack()
{
    emit webAction(MiniPort::WebForward);
}

void MiniPortFrame::respGo()
{
    emit webAction(MiniPort::WebBack);
}

void MiniPortFrame::respRefresh()
{
    emit webAction(MiniPort::WebRefresh);
}

void MiniPortFrame::SLOT_NetwkErr()
{
    m_networkDown = true;
    applyNetworkState();
}

void MiniPortFrame::SLOT_NetwkOK()
{
    m_networkDown = false;
    applyNetworkState();
}

void MiniPortFrame::applyNetworkState()
{
    // An error reported on the downloads tab makes both flags here false, so nothing comes to the
    // front; checking the music tab runs this again with pages true, and the error page appears.
    const bool pages = m_ui->musicLib_btn->isChecked();
    const bool errorShown = pages && m_networkDown;
    // The error page takes the focus from the view it replaces, as it does
    // when it is shown before the window is first activated.
    const bool viewHadFocus = m_webView && m_webView->hasFocus();
    if (m_webView) {
        m_webView->setVisible(pages && !m_networkDown);
        if (pages && !m_networkDown)
            m_webView->raise();
        else
            m_webView->lower();
    }
    m_refreshPage->setVisible(errorShown);
    if (errorShown)
        m_refreshPage->raise();
    else
        m_refreshPage->lower();
    if (errorShown && viewHadFocus) {
        if (auto *retry = m_refreshPage->findChild<QAbstractButton *>())
            retry->setFocus(Qt::OtherFocusReason);
    }
}

void MiniPortFrame::SLOT_loadProgress(int percent)
{
    // Zero or less leaves the bar as it stands: after 40, a 0 keeps it showing 40. A 100 shows the
    // bar and hides it again within the same call.
    if (percent > 0) {
        m_ui->progressBar->show();
        m_ui->progressBar->setValue(percent);
    }
    if (m_ui->progressBar->value() == 100)
        m_ui->progressBar->hide();
}

void MiniPortFrame::on_musicLib_btn_toggled(bool checked)
{
    applyNetworkState();
    m_ui->back_btn->setVisible(checked);
    m_ui->refresh_btn->setVisible(checked);
    m_ui->go_btn->setVisible(checked);
    if (checked)
        emit currentPageChange(MiniPort::MusicLibPage);
}

void MiniPortFrame::on_downLownd_btn_toggled(bool checked)
{
    if (m_downloadPage) {
        m_downloadPage->setVisible(checked);
        if (checked)
            m_downloadPage->raise();
    }
    if (checked)
        emit currentPageChange(MiniPort::DownloadPage);
}

void MiniPortFrame::on_local_btn_toggled(bool checked)
{
    if (checked)
        emit currentPageChange(MiniPort::LocalMusicPage);
}

void MiniPortFrame::on_prompt_cBox_stateChanged(int state)
{
    // Anything but a full tick is stored as NO.
    settings().setValue(QLatin1String(kMiniPortKey), state == Qt::Checked ? QStringLiteral("YES") : QStringLiteral("NO"));
}

void MiniPortFrame::changeEvent(QEvent *event)
{
    MiniPortBaseClass::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    // Not limited to activation: any change event that arrives while the window is active emits
    // this, so receivers must bear repeats.
    if (isActiveWindow())
        emit SignalActiveWidow();
}
