/*
 * Shows a web page in a frameless, self-drawn window that script in the page can resize and
 * retitle. A script call becomes a signal of the bridge, which MvPage passes on as its own signal
 * and MVDialog answers with setSize or setTitle. One window at a time is current, held in
 * s_MvDialog: the first request builds it, and closing forgets it at once but deletes it later, so
 * the next request builds a new one.
 */
#include "app/online/MVDialog.h"

#include "app/core/BundlePaths.h"
#include "app/core/PlayerWindowArea.h"
#include "app/online/MVDataControl.h"
#include "app/online/MvPage.h"
#include "app/online/WebHosts.h"
#include "platform/desktop/Placement.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWebFrame>
#include <QWebView>

MVDialog *MVDialog::s_MvDialog = nullptr;

// ---------------------------------------------------------------------------
// The page and its bridge

MvPage::MvPage(QObject *parent)
    : QWebPage(parent)
{
    setJsObject(new MVJSobject(this));
    mainFrame()->setScrollBarPolicy(Qt::Horizontal, Qt::ScrollBarAlwaysOff);
    mainFrame()->setScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAlwaysOff);
}

void MvPage::setJsObject(MVJSobject *bridge)
{
    m_bridge = bridge;
    connect(bridge, &MVJSobject::resizeMv, this, &MvPage::resizeMv);
    connect(bridge, &MVJSobject::titleChange, this, &MvPage::titleChange);
    // WebKit clears a frame's script globals for each new document, so the bridge has to be handed
    // over again at every such signal, not just once.
    connect(mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this, &MvPage::NotifyEachFrame);
    connect(this, &QWebPage::frameCreated, this, &MvPage::FrameCreated);
}

void MvPage::FrameCreated(QWebFrame *frame)
{
    connect(frame, &QWebFrame::javaScriptWindowObjectCleared, this, &MvPage::NotifyEachFrame);
}

void MvPage::NotifyEachFrame()
{
    // The frame is found through sender(), so this works only when a frame's signal calls it.
    WebHosts::offerBridge(qobject_cast<QWebFrame *>(sender()), m_bridge);
}

// ---------------------------------------------------------------------------
// The window

MVDialog *MVDialog::getMvDialog()
{
    if (!s_MvDialog)
        s_MvDialog = new MVDialog;
    return s_MvDialog;
}

MVDialog::MVDialog()
    : QWidget(nullptr)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    init();

    const QString pictures = BundlePaths::thirdPartyDir() + QStringLiteral("/Common/");
    m_closeButton = new QPushButton(this);
    m_closeButton->setGeometry(12, 0, 33, 27);
    m_closeButton->setStyleSheet(
        QStringLiteral("QPushButton{border-image:url(%1home_11_nor.png);}"
                       "QPushButton:hover{border-image:url(%1home_11_over.png);}"
                       "QPushButton:pressed{border-image:url(%1home_11_click.png);}")
            .arg(pictures));
    connect(m_closeButton, &QPushButton::clicked, this, &MVDialog::closeMvWindow);

    m_titleLabel = new QLabel(this);
    QFont font(QStringLiteral("黑体"));
    font.setPixelSize(14);
    m_titleLabel->setFont(font);
    m_titleLabel->setGeometry(50, 8, 600, 20);
    m_titleLabel->setStyleSheet(QStringLiteral("color:white;"));

    m_background = new QLabel(this);
    m_background->setStyleSheet(
        QStringLiteral("border-image:url(%1mv_bg.png)46;border-width:46;").arg(pictures));
    // Created last, the background would otherwise lie over the page, the title and the button.
    m_background->lower();
}

MVDialog::~MVDialog()
{
    // A new window may have taken the pointer between closeMvWindow and this deferred deletion;
    // the test leaves it alone.
    if (s_MvDialog == this)
        s_MvDialog = nullptr;
}

void MVDialog::init()
{
    m_dragging = false;
    m_container = new QWidget(this);
    m_view = new QWebView(m_container);
    m_page = new MvPage(this);
    connect(m_page, &MvPage::resizeMv, this, &MVDialog::setSize);
    connect(m_page, &MvPage::titleChange, this, &MVDialog::setTitle);
    m_view->setPage(m_page);
    m_container->move(kPageLeft, kPageTop);
    // The view keeps this size; setSize changes only the container, which clips it.
    m_view->setGeometry(0, 0, 1000, 1000);
    testFunction();
}

void MVDialog::load(const QUrl &url)
{
    if (WebHosts::isWebUrl(url))
        m_view->load(url);
}

void MVDialog::setSize(const QSize &size)
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableSize() : QSize(kFrameWidth, kFrameHeight);
    // With a free area of 1920 x 1040 the page gets at most 1902 x 994; a request for 800 x 600
    // gives a window of 818 x 646. The inner qMax keeps the upper bound from falling below 0.
    const QSize page(qBound(0, size.width(), qMax(0, room.width() - kFrameWidth)),
                     qBound(0, size.height(), qMax(0, room.height() - kFrameHeight)));
    // Read before resize(), which keeps the top-left corner and so shifts the centre.
    const QPoint centre = frameGeometry().center();
    m_container->resize(page);
    resize(page.width() + kFrameWidth, page.height() + kFrameHeight);
    // The page sizes its window once it has loaded: an open window grows
    // or shrinks about its centre and stays on the desktop.
    if (isVisible()) {
        QRect frame(QPoint(), frameGeometry().size());
        frame.moveCenter(centre);
        move(Placement::inside(frame));
    }
}

void MVDialog::showEvent(QShowEvent *event)
{
    // It opens over the player, as the settings window does; a window that
    // comes back from being minimised stays where it was.
    if (!event->spontaneous())
        move(Placement::centredOver(PlayerWindowArea::current(), frameGeometry().size()));
    QWidget::showEvent(event);
}

void MVDialog::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
    raise();
}

void MVDialog::testFunction()
{
    m_history = MVDataControl::GetMvDataControl();
}

void MVDialog::closeMvWindow()
{
    // The close button, a child of this window, is still emitting clicked here, so the deletion
    // has to wait for the event loop.
    deleteLater();
    s_MvDialog = nullptr;
}

void MVDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->pos().y() <= kDragBandHeight)
        m_dragging = true;
    m_pressPos = event->pos();
}

void MVDialog::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

void MVDialog::mouseMoveEvent(QMouseEvent *event)
{
    // The press point is relative to the window: pressed at (200, 20) and dragged to (700, 320) on
    // the screen, the window's corner goes to (500, 300).
    if (m_dragging)
        move(event->globalPos() - m_pressPos);
}

void MVDialog::resizeEvent(QResizeEvent *event)
{
    if (m_background)
        m_background->resize(size());
    QWidget::resizeEvent(event);
}
