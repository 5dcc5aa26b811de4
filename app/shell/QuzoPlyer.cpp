/*
 * Builds a frameless window around a background picture and creates the controller, whose slots
 * the menu entries call. The controller signals back to swap the picture or to show and close the
 * window. The background label has to exist before hideShowMiniport or a resize event uses it, so
 * it is made first. Press, move and release share a drag flag and two positions, and a drag passes
 * its offset on to the controller.
 */
#include "app/shell/QuzoPlyer.h"

#include "app/core/BundlePaths.h"
#include "app/core/SettingsStore.h"
#include "app/shell/XeluPlayerMainWindow.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSettings>

namespace {

// A press this close to the top starts a drag; the window's top never goes
// above kTopLimit.
const int kDragStripHeight = 34;
const int kTopLimit = 23;

QString commonPicture(const QString &name)
{
    return BundlePaths::path(QStringLiteral("Resources/3rd/Common/") + name);
}

// "NO", also the default when nothing is stored, means the portal is shown and leads to
// home_bg.png.
QString miniPortSetting()
{
    return SettingsStore::open()
        .value(QStringLiteral("MusicPlayerSettingBe/MINIPORT"), QStringLiteral("NO"))
        .toString();
}

} // namespace

QuzoPlyer::QuzoPlyer()
    : QMainWindow(nullptr)
{
    // Frameless and translucent before the controller first shows the
    // window: a native window takes its visual and frame when it is made.
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setBackGorund();
    m_pMainWindow = new XeluPlayerMainWindow(this);
    if (!m_pMainWindow->isMiniMode())
        show();
    connect(m_pMainWindow, SIGNAL(hideShowMiniPort(bool)), this, SLOT(hideShowMiniport(bool)));
    connect(m_pMainWindow, SIGNAL(sendShowHideBackendImage(bool)), this, SLOT(reciveShowHideBackendImage(bool)));
    // The connections above miss anything emitted in the controller's constructor, so the stored
    // setting is applied here directly.
    hideShowMiniport(miniPortSetting() == QLatin1String("NO"));
    buildApplicationMenu();
}

void QuzoPlyer::setBackGorund()
{
    const bool portalClosed = miniPortSetting().contains(QLatin1String("YES"), Qt::CaseInsensitive);
    const QPixmap picture(commonPicture(portalClosed ? QStringLiteral("main_bg.png") : QStringLiteral("home_bg.png")));
    m_pBackground = new QLabel(this);
    m_pBackground->setPixmap(picture);
    resize(picture.size());

    // Made after the background label, so it stacks above it; height() already follows the
    // picture.
    auto *slogan = new QLabel(QStringLiteral("苇音音乐 · 好歌随心听"), this);
    slogan->resize(200, 30);
    slogan->move(20, height() - 30);
    slogan->setStyleSheet(QStringLiteral("color:white;"));
}

void QuzoPlyer::buildApplicationMenu()
{
    // On the Mac this parentless bar is the application menu; desktops with
    // a global menu bar show it too.
    auto *bar = new MainMenuBar(nullptr);
    QMenu *menu = bar->addMenu(QStringLiteral("苇音助手"));
    const struct {
        QString caption;
        const char *slot;
    } items[] = {
        {tr("About &Harmovo"), SLOT(SlotAbout())},
        {tr("Preferences"), SLOT(SlotSetting())},
        {QStringLiteral("在线升级"), SLOT(SlotUpdateWindow())},
        {QStringLiteral("使用帮助"), SLOT(SlotHelp())},
        {QStringLiteral("苇音音乐网"), SLOT(SlotOfficeWeb())},
    };
    for (const auto &item : items) {
        auto *action = new QAction(item.caption, this);
        menu->addAction(action);
        // Slots are looked up by name at run time: renaming one in the controller still compiles,
        // but its entry then does nothing.
        connect(action, SIGNAL(triggered()), m_pMainWindow, item.slot);
    }
}

void QuzoPlyer::OpenNewFile(const QString &path)
{
    OpenNewFiles({path});
}

void QuzoPlyer::OpenNewFiles(const QStringList &paths)
{
    if (m_pMainWindow)
        m_pMainWindow->OpenNewFiles(paths);
}

void QuzoPlyer::hideShowMiniport(bool shown)
{
    const QPixmap picture(commonPicture(shown ? QStringLiteral("home_bg.png") : QStringLiteral("main_bg.png")));
    m_pBackground->setPixmap(picture);
    resize(picture.size());
}

void QuzoPlyer::reciveShowHideBackendImage(bool show)
{
    // close() hides the window without deleting it unless WA_DeleteOnClose is set, so a later true
    // can show it again.
    if (show)
        this->show();
    else
        close();
}

void QuzoPlyer::resizeEvent(QResizeEvent *event)
{
    m_pBackground->setGeometry(0, 0, width(), height());
    QMainWindow::resizeEvent(event);
}

void QuzoPlyer::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Change events can arrive before the constructor has assigned the controller.
    if (m_pMainWindow)
        m_pMainWindow->manageWindowStatus();
}

void QuzoPlyer::mousePressEvent(QMouseEvent *event)
{
    m_windowPos = pos();
    m_pressPos = event->pos();
    if (m_pressPos.y() <= kDragStripHeight) {
        m_bDrag = true;
        m_pMainWindow->GetPressPos();
    }
}

void QuzoPlyer::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_bDrag)
        return;
    // m_windowPos keeps its value from the press, so globlMove gets the total offset, not the
    // latest step. With the window at (100, 100) and a press at (50, 10), a pointer at (180, 130)
    // gives target (130, 120) and offset (30, 20).
    QPoint target = event->globalPos() - m_pressPos;
    if (target.y() < kTopLimit)
        target.setY(kTopLimit);
    // Taken after the clamp, so the controller gets the same limited movement as this window.
    if (target != m_windowPos)
        m_pMainWindow->globlMove(target - m_windowPos);
    move(target);
}

void QuzoPlyer::mouseReleaseEvent(QMouseEvent *)
{
    m_bDrag = false;
    m_windowPos = pos();
}
