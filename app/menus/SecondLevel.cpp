#include "app/menus/SecondLevel.h"

#include "app/menus/CScrollButton.h"
#include "app/menus/GlobalMenuItem.h"
#include "app/menus/MenuFont.h"
#include "app/menus/MenuStyle.h"
#include "app/menus/MenuPictures.h"
#include "platform/desktop/DesktopGeometry.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QtDebug>

namespace {

using MenuStyle::borderImage;

constexpr int kRowHeight = 28;
constexpr int kMargin = 15;
constexpr int kScrollInterval = 50;

// Every panel that exists, so a panel that receives the cascade's pointer
// moves can hand them to the others.
QList<SecondLevel *> &allPanels()
{
    static QList<SecondLevel *> panels;
    return panels;
}

bool isLineName(const QString &name)
{
    return name.startsWith(QLatin1String("line"));
}

// The number of a separator "lineN"; 0 for "line" or anything else.
int lineNumber(const QString &name)
{
    return name.mid(4).toInt();
}

// This panel's own row or separator of that name (lookups by name also
// reach the rows of child panels).
template <typename Widget>
Widget *named(const QList<Widget *> &widgets, const QString &name)
{
    for (Widget *widget : widgets) {
        if (widget->objectName() == name)
            return widget;
    }
    return nullptr;
}

int desktopHeight()
{
    return DesktopGeometry::primaryVirtual().height();
}

} // namespace

SecondLevel::SecondLevel(QList<MenuItemNode> &nodes, QWidget *parent)
    : QMenu(parent)
    , m_backgroundLabel(nullptr)
    , m_stripLabel(nullptr)
{
    setFont(MenuFont::caption());
    // A background from the owner's style sheets would make a row's
    // shortcut label, empty or not, an opaque block over the end of its
    // caption; the panel's own pictures are border images.
    setStyleSheet(QStringLiteral("QLabel{background:transparent;}"));
    m_upTimer.setInterval(kScrollInterval);
    m_downTimer.setInterval(kScrollInterval);
    resize(150, 0);
    hide();

    m_allNodes = nodes;

    m_stripLabel = new QLabel(this);
    m_stripLabel->setGeometry(2, 2, 20, 0);
    m_backgroundLabel = new QLabel(this);
    m_backgroundLabel->move(22, 2);
    m_backgroundLabel->lower();
    m_stripLabel->lower();

    createMenu(nodes);
    filterCMD(nodes);

    connect(&m_upTimer, &QTimer::timeout, this, &SecondLevel::respUpTimeOut, Qt::QueuedConnection);
    connect(&m_downTimer, &QTimer::timeout, this, &SecondLevel::respDownTimeOut, Qt::QueuedConnection);
    allPanels().append(this);
}

SecondLevel::~SecondLevel()
{
    allPanels().removeAll(this);
}

double SecondLevel::calcMaxWidth(QList<MenuItemNode> &nodes)
{
    const QFontMetrics metrics(font());
    double widest = 100;
    for (const MenuItemNode &node : qAsConst(nodes)) {
        if (node.m_command.isEmpty() || !node.m_nextIcon.isEmpty())
            continue;
        double width = metrics.horizontalAdvance(node.m_command) + 50;
        if (!node.m_shortCut.isEmpty())
            width += metrics.horizontalAdvance(node.m_shortCut) + 10;
        widest = qMax(widest, width);
    }
    return widest;
}

void SecondLevel::filterCMD(QList<MenuItemNode> nodes)
{
    for (const MenuItemNode &node : qAsConst(nodes)) {
        if (!node.m_command.trimmed().isEmpty())
            m_cmdnodlist.append(node);
    }
}

void SecondLevel::createMenu(QList<MenuItemNode> &nodes)
{
    const int panelWidth = int(calcMaxWidth(nodes));
    const bool scrolls = nodes.size() > desktopHeight() / double(kRowHeight);
    resize(width(), kMargin);

    if (scrolls) {
        m_upButton = new CScrollButton(this);
        m_upButton->setObjectName(QStringLiteral("upscrollbtn"));
        m_upButton->resize(panelWidth, m_upButton->height());
        m_upButton->move(0, 0);
        m_upButton->raise();
        resize(panelWidth, kMargin + m_upButton->height());
        connect(m_upButton, &CScrollButton::sendStartScroll, this, &SecondLevel::respStartUpScroll);
        connect(m_upButton, &CScrollButton::sendStopScroll, this, &SecondLevel::respStopUpScroll, Qt::QueuedConnection);
    }

    m_linePositions.clear();
    int rowCounter = -1;
    for (const MenuItemNode &node : qAsConst(nodes)) {
        if (!node.m_command.isEmpty()) {
            auto *row = new GlobalMenuItem(this);
            row->setObjectName(node.m_objectName);
            row->setCommand(node.m_command);
            row->setPreIcon(node.m_preIcon);
            row->move(0, height());
            resize(width(), height() + kRowHeight);
            if (!node.m_nextIcon.isEmpty())
                row->setNextIcon(node.m_nextIcon);
            else
                row->setShortCut(node.m_shortCut);
            row->respResize(panelWidth);
            resize(panelWidth, height());
            connect(row, &GlobalMenuItem::sendEntered, this, &SecondLevel::sendItemEntered);
            connect(row, &GlobalMenuItem::sendLeft, this, &SecondLevel::sendItemLeft);
            connect(row, &GlobalMenuItem::sendClicked, this, &SecondLevel::sendItemClicked);
            m_rows.append(row);
            m_pieces.append({row, nullptr});
            ++rowCounter;
        } else if (node.m_nextIcon.isEmpty()) {
            ++rowCounter;
        } else {
            auto *line = new QLabel(this);
            line->setObjectName(node.m_objectName.trimmed().isEmpty() ? QString::number(m_linePositions.size())
                                                                      : node.m_objectName);
            line->resize(width() - 40, 2);
            line->setStyleSheet(borderImage(MenuPictures::separator(node.m_nextIcon)));
            // On the top edge of the next row; the panel does not grow for it.
            line->move(30, height());
            m_linePositions.append(rowCounter);
            m_lines.append(line);
            m_pieces.append({nullptr, line});
        }
    }
    showLinesBetweenShownRows();

    resize(width(), height() + kMargin);

    if (scrolls) {
        m_downButton = new CScrollButton(this);
        m_downButton->setObjectName(QStringLiteral("dscrollbtn"));
        m_downButton->resize(panelWidth, m_downButton->height());
        resize(width(), desktopHeight() / kRowHeight * kRowHeight);
        m_downButton->move(0, height() - m_downButton->height());
        m_downButton->raise();
        connect(m_downButton, &CScrollButton::sendStartScroll, this, &SecondLevel::respStartDownScroll);
        connect(m_downButton, &CScrollButton::sendStopScroll, this, &SecondLevel::respStopDownScroll, Qt::QueuedConnection);
    }

    m_stripLabel->resize(20, height() - 4);
    m_backgroundLabel->resize(width() - m_stripLabel->width() - 4, height() - 4);
}

GlobalMenuItem *SecondLevel::getItem(QString id)
{
    return findChild<GlobalMenuItem *>(id);
}

QLabel *SecondLevel::getLine(QString name)
{
    return findChild<QLabel *>(name);
}

GlobalMenuItem *SecondLevel::ownItem(const QString &id) const
{
    return named(m_rows, id);
}

void SecondLevel::respSetItemEnable(QString id, bool on)
{
    if (GlobalMenuItem *row = getItem(id)) {
        row->setItemEnable(on);
        update();
    }
}

void SecondLevel::respSetItemEnable(int index, bool on)
{
    if (index >= 0 && index < m_cmdnodlist.size())
        respSetItemEnable(m_cmdnodlist.at(index).m_objectName, on);
}

void SecondLevel::setShortCut(QString id, QString text)
{
    if (GlobalMenuItem *row = getItem(id))
        row->setShortCut(text);
}

bool SecondLevel::itemIsVisible(int index)
{
    if (index < 0 || index >= m_cmdnodlist.size()) {
        qWarning("error!\n out of range ----- bool SecondLevel::itemIsVisible(int index)");
        return false;
    }
    GlobalMenuItem *row = getItem(m_cmdnodlist.at(index).m_objectName);
    if (!row) {
        qWarning("error ! \n this->getItem(m_cmdnodlist.value(index).m_objectName) is NULL");
        return false;
    }
    return row->isVisibleTo(this);
}

bool SecondLevel::itemIsVisible(QString id)
{
    if (id.trimmed().isEmpty()) {
        qWarning("error! \nbool SecondLevel::itemIsVisible(QString obj) --- obj is empty");
        return false;
    }
    GlobalMenuItem *row = getItem(id);
    if (!row) {
        qWarning("error ! \n this->getItem(obj) is NULL");
        return false;
    }
    return row->isVisibleTo(this);
}

void SecondLevel::setItemHideShow(int index, bool show)
{
    if (index < 0 || index >= m_rows.size())
        return;
    GlobalMenuItem *row = m_rows.at(index);
    if (row->isVisibleTo(this) == show)
        return;

    // The separators below the row move with the rows below it.
    int firstLineBelow = -1;
    for (int i = 0; i < m_linePositions.size(); ++i) {
        if (m_linePositions.at(i) >= index) {
            firstLineBelow = i;
            break;
        }
    }
    const int dy = show ? kRowHeight : -kRowHeight;
    auto moveLinesBelow = [&]() {
        if (firstLineBelow < 0)
            return;
        for (QLabel *line : qAsConst(m_lines)) {
            if (isLineName(line->objectName()) && lineNumber(line->objectName()) > firstLineBelow)
                line->move(line->x(), line->y() + dy);
        }
    };

    // Every row keeps the slot it shows in when visible: a hidden row stays
    // where it is and the rows after it close up over it, hidden ones too,
    // so hiding and showing rows in any order puts each back in its place.
    row->setItemEnable(show);
    row->setVisible(show);
    for (int i = index + 1; i < m_rows.size(); ++i)
        m_rows.at(i)->move(m_rows.at(i)->x(), m_rows.at(i)->y() + dy);
    moveLinesBelow();
    showLinesBetweenShownRows();
    resize(width(), height() + dy);
}

void SecondLevel::showLinesBetweenShownRows()
{
    // Hidden rows must leave no separator above the first or below the last
    // shown row, nor two where rows between them went: of the separators
    // between two shown rows the first shows.
    QLabel *pending = nullptr;
    bool rowAbove = false;
    for (const Piece &piece : qAsConst(m_pieces)) {
        if (piece.line) {
            piece.line->hide();
            if (rowAbove && !pending)
                pending = piece.line;
        } else if (piece.row->isVisibleTo(this)) {
            if (pending) {
                pending->move(pending->x(), piece.row->y());
                pending->show();
                pending = nullptr;
            }
            rowAbove = true;
        }
    }
}

void SecondLevel::restoreLayout()
{
    // The layout the panel was built with, every row shown and enabled: rows
    // 28 px apart below the top margin (or the top scroll button), each
    // separator on the top edge of the row after it, the bottom margin
    // below the last row. A laid-out panel never has a row under its frame.
    if (m_allNodes.isEmpty())
        return;
    int y = kMargin;
    if (m_upButton) {
        m_upButton->move(0, 0);
        y += m_upButton->height();
    }
    for (const MenuItemNode &node : qAsConst(m_allNodes)) {
        if (!node.m_command.isEmpty()) {
            if (GlobalMenuItem *row = ownItem(node.m_objectName)) {
                row->move(0, y);
                row->show();
                row->setItemEnable(true);
                y += kRowHeight;
            }
        } else if (QLabel *line = named(m_lines, node.m_objectName)) {
            line->move(line->x(), y);
        }
    }
    if (m_downButton) {
        resize(width(), desktopHeight() / kRowHeight * kRowHeight);
        m_downButton->move(0, height() - m_downButton->height());
        m_downButton->raise();
        m_upButton->raise();
    } else {
        resize(width(), y + kMargin);
    }
    showLinesBetweenShownRows();
    update();
}

void SecondLevel::resizeAllItems(double width)
{
    // Never narrower than the widest caption needs (shortcut texts change
    // later and are the owner's to count).
    QList<MenuItemNode> captions = m_allNodes;
    for (MenuItemNode &node : captions)
        node.m_shortCut.clear();
    const int w = qMax(int(width), int(calcMaxWidth(captions)));
    for (GlobalMenuItem *row : qAsConst(m_rows))
        row->respResize(w);
    for (QLabel *line : qAsConst(m_lines)) {
        if (isLineName(line->objectName()))
            line->resize(w, line->height());
    }
    resize(w, height());
}

void SecondLevel::setMenuPreIconNull()
{
    for (GlobalMenuItem *row : qAsConst(m_rows))
        row->setPreIconNull();
    for (QLabel *line : qAsConst(m_lines)) {
        if (isLineName(line->objectName())) {
            line->resize(width() - 20, line->height());
            line->move(10, line->y());
        }
    }
    m_backgroundLabel->setGeometry(2, 2, width() - 4, height() - 4);
    m_stripLabel->resize(0, 0);
}

void SecondLevel::setBGPic(QString folder)
{
    m_stripLabel->setStyleSheet(borderImage(MenuPictures::strip(folder)));
    setMenuListPic(folder);
    const QList<GlobalMenuItem *> rows = findChildren<GlobalMenuItem *>();
    if (rows.isEmpty())
        return;
    for (GlobalMenuItem *row : rows) {
        row->setBGPic(folder);
        if (row->hasNextIcon())
            row->setNextIcon(MenuPictures::nextLevelArrow(folder));
    }
    const QList<QLabel *> labels = findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (isLineName(label->objectName()))
            label->setStyleSheet(borderImage(MenuPictures::line(folder)));
    }
    if (m_upButton)
        m_upButton->setBGPic(MenuPictures::upArrow(folder), MenuPictures::upBackground(folder));
    if (m_downButton) {
        m_downButton->setBGPic(MenuPictures::downArrow(folder), MenuPictures::downBackground(folder));
        m_downButton->setArrowState(-1, false);
    }
}

void SecondLevel::setMenuListPic(QString folder)
{
    m_backgroundLabel->setStyleSheet(borderImage(MenuPictures::background(folder)));
    m_backgroundLabel->lower();
}

void SecondLevel::setPrePic(QString picture)
{
    const QList<GlobalMenuItem *> rows = findChildren<GlobalMenuItem *>();
    for (GlobalMenuItem *row : rows) {
        if (row->hasPreIcon())
            row->setPreIcon(picture);
    }
}

void SecondLevel::setNextPic(QString picture)
{
    const QList<GlobalMenuItem *> rows = findChildren<GlobalMenuItem *>();
    for (GlobalMenuItem *row : rows) {
        if (row->hasNextIcon())
            row->setNextIcon(picture);
    }
}

bool SecondLevel::event(QEvent *event)
{
    // A deferred delete deletes the panel inside the base handler: nothing
    // of it may be touched after.
    if (event->type() == QEvent::DeferredDelete)
        return QMenu::event(event);
    // A menu forgets its size when an action (a sub-menu) is added, and
    // would take its natural size at the next show; a panel keeps its own.
    const bool sized = testAttribute(Qt::WA_Resized);
    const bool handled = QMenu::event(event);
    if (sized && !testAttribute(Qt::WA_Resized))
        setAttribute(Qt::WA_Resized, true);
    return handled;
}

void SecondLevel::mousePressEvent(QMouseEvent *event)
{
    // The press may have closed or deleted the panel in a receiver.
    QPointer<SecondLevel> alive(this);
    emit sendClickMouse();
    if (!alive)
        return;

    QWidget *parent = parentWidget();
    const QPoint local = event->pos();
    const bool insidePanel = rect().contains(local);
    bool inParentArea = false;
    if (parent) {
        // The parent's size, placed directly left of the panel, top edges level.
        const QRect parentArea(x() - parent->width(), y(), parent->width(), parent->height());
        inParentArea = parentArea.contains(local + pos());
    }

    for (const MenuItemNode &node : qAsConst(m_cmdnodlist)) {
        GlobalMenuItem *row = getItem(node.m_objectName);
        if (row && row->hasNextIcon()) {
            if (insidePanel)
                return;
            if (parent && inParentArea) {
                if (event->button() == Qt::RightButton)
                    QWidget::mousePressEvent(event);
                else
                    QMenu::mousePressEvent(event);
                return;
            }
            QWidget::mousePressEvent(event);
            if (!alive)
                return;
        } else if (parent && inParentArea) {
            return;
        }
    }
    QMenu::mousePressEvent(event);
}

void SecondLevel::mouseMoveEvent(QMouseEvent *event)
{
    // Every move of the pointer over a cascade reaches its topmost panel
    // only; each shown panel enters and leaves its rows by it. The menu's
    // own action tracking is not run: the panels hold no actions, and a
    // sub-menu added to a panel must not open by itself.
    const QPoint globalPos = event->globalPos();
    const QList<SecondLevel *> panels = allPanels();
    for (SecondLevel *panel : panels) {
        if (allPanels().contains(panel) && panel->isVisible())
            panel->followPointer(globalPos);
    }
    event->accept();
}

void SecondLevel::followPointer(const QPoint &globalPos)
{
    GlobalMenuItem *under = nullptr;
    if (geometry().contains(globalPos)) {
        for (GlobalMenuItem *row : qAsConst(m_rows)) {
            if (row->isVisibleTo(this) && row->geometry().contains(mapFromGlobal(globalPos))) {
                under = row;
                break;
            }
        }
    }
    // Leave before entering, as the pointer does.
    const QList<GlobalMenuItem *> rows = m_rows;
    for (GlobalMenuItem *row : rows) {
        if (row != under && row->isEntered()) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(row, &leave);
        }
    }
    if (under && !under->isEntered() && m_rows.contains(under)) {
        QEnterEvent enter(under->mapFromGlobal(globalPos), under->mapFromGlobal(globalPos), globalPos);
        QApplication::sendEvent(under, &enter);
    }
}

void SecondLevel::showEvent(QShowEvent *event)
{
    QMenu::showEvent(event);
    // A panel that opens under a resting pointer has its row entered at
    // once, as if the pointer had come onto it: a row with a next level
    // opens that level without the pointer leaving and coming back. Once
    // the panel is up, so that the next level opens after it.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            followPointer(QCursor::pos());
    });
}

void SecondLevel::hideEvent(QHideEvent *event)
{
    // A closed panel has no row under the pointer; the next opening
    // reports the row entered again.
    followPointer(QPoint(-1000000, -1000000));
    QMenu::hideEvent(event);
}

void SecondLevel::resizeEvent(QResizeEvent *event)
{
    // The strip and the background stay inside the frame whatever changed
    // the height (hidden rows, a new layout): a label over the frame would
    // cut the panel's edge away.
    QMenu::resizeEvent(event);
    if (m_stripLabel->width() > 0)
        m_stripLabel->resize(m_stripLabel->width(), height() - 4);
    m_backgroundLabel->resize(width() - m_backgroundLabel->x() - 2, height() - 4);
}

void SecondLevel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(0, 0, w, 0);
    painter.drawLine(0, 0, 0, h);
    painter.drawLine(0, h - 1, w + 1, h - 1);
    painter.drawLine(w - 1, 0, w - 1, h);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(1, 1, w - 2, 1);
    painter.drawLine(1, 1, 1, h - 2);
    painter.drawLine(1, h - 2, w - 1, h - 2);
    painter.drawLine(w - 2, 1, w - 2, h - 2);
}

void SecondLevel::changeEvent(QEvent *event)
{
    // Not the menu's handling: a style or font change must not give the
    // panel a menu's natural size.
    QWidget::changeEvent(event);
}

void SecondLevel::respStartUpScroll()
{
    m_upStop = false;
    m_upTimer.start(kScrollInterval);
}

void SecondLevel::respStopUpScroll()
{
    m_upStop = true;
}

void SecondLevel::respStartDownScroll()
{
    m_downStop = false;
    m_downTimer.start(kScrollInterval);
}

void SecondLevel::respStopDownScroll()
{
    m_downStop = true;
}

void SecondLevel::respUpTimeOut()
{
    if (m_upStop)
        m_upTimer.stop();
    else
        startUpScroll();
}

void SecondLevel::respDownTimeOut()
{
    if (m_downStop)
        m_downTimer.stop();
    else
        startDownScroll();
}

void SecondLevel::moveOwnRowsAndLines(int dy)
{
    for (GlobalMenuItem *row : qAsConst(m_rows))
        row->move(row->x(), row->y() + dy);
    for (QLabel *line : qAsConst(m_lines)) {
        if (isLineName(line->objectName()))
            line->move(line->x(), line->y() + dy);
    }
}

void SecondLevel::startUpScroll()
{
    if (!m_upButton || !m_downButton || m_rows.isEmpty())
        return;
    if (m_rows.last()->y() > m_downButton->y() - kRowHeight) {
        moveOwnRowsAndLines(-kRowHeight);
        m_upButton->raise();
        m_downButton->setArrowState(0, false);
    } else {
        m_upButton->setArrowState(-1, false);
        m_downButton->setArrowState(0, false);
    }
}

void SecondLevel::startDownScroll()
{
    if (!m_upButton || !m_downButton || m_rows.isEmpty())
        return;
    if (m_rows.first()->y() < m_upButton->height()) {
        moveOwnRowsAndLines(kRowHeight);
        m_downButton->raise();
        m_upButton->setArrowState(0, false);
    } else {
        m_downButton->setArrowState(-1, false);
        m_upButton->setArrowState(0, false);
    }
}
