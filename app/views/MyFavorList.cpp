/*
 * Runs a column of list names over a string list model and turns presses, menu commands, edits and
 * drops into signals that name a list by its row. Edits are told apart by flags set beforehand:
 * each dataChanged notice reaches dispatchChange, which uses the flags to ignore the change, arm
 * the next one or check it as a rename in renameItem. Code that writes to the model must therefore
 * set the right flag first. A press records the current row and its position, which the menu, the
 * drag and the drop rely on later.
 */
#include "app/views/MyFavorList.h"

#include "app/core/BundlePaths.h"
#include "app/dialogs/PromptProvider.h"
#include "app/menus/GlobalMenuItem.h"
#include "app/menus/MenuRows.h"
#include "app/menus/SecondLevel.h"
#include "app/playlists/backend/MainLabelBE.h"
#include "platform/desktop/Placement.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStringListModel>
#include <QtDebug>

namespace {

const char kItemListFormat[] = "application/x-qabstractitemmodeldatalist";
const QString kIllegalName = QStringLiteral("含有非法字符，重命名不成功！");
const QString kRenameFailed = QStringLiteral("重命名不成功！");

void tell(const QString &text)
{
    PromptProvider::current()->message(nullptr, text);
}

} // namespace

QSize CListHeightDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(100, MyFavorList::rowHeight());
}

MyFavorList::MyFavorList(MainLabelBE *be, QWidget *parent, QList<QString> names)
    : QListView(parent)
    , m_model(new QStringListModel(names, this))
    , m_dropLine(nullptr)
    , m_mainLabelBE(be)
{
    setModel(m_model);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setAcceptDrops(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setFocusPolicy(Qt::NoFocus);
    setItemDelegate(new CListHeightDelegate(this));
    connect(this, &QAbstractItemView::clicked, this, &MyFavorList::respCellClicked);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &MyFavorList::respDataChanged);

    // A child of the viewport, so the line lies over the names and shares the coordinates of the
    // drag events.
    m_dropLine = new QLabel(viewport());
    m_dropLine->setGeometry(0, 0, width(), 1);
    m_dropLine->hide();

    // Has to come before the connect below, as it creates m_rightMenu.
    buildMenu();
    connect(m_rightMenu, &SecondLevel::sendItemClicked, this, &MyFavorList::respItemClicked);

    if (!names.isEmpty()) {
        markSelected(0);
        m_currentRow = 0;
    }
}

MyFavorList::~MyFavorList()
{
    // The menu is a window of its own, without a parent.
    delete m_rightMenu;
}

void MyFavorList::buildMenu()
{
    // The separators' line picture lies in the first skin folder.
    const QString skin = BundlePaths::skinResourceDir() + QStringLiteral("/pottery");
    QList<MenuItemNode> nodes{MenuRows::node(QStringLiteral("play"), QStringLiteral("播放")),
                              MenuRows::separator(QStringLiteral("line1"), skin),
                              MenuRows::node(QStringLiteral("rename"), QStringLiteral("重命名")),
                              MenuRows::node(QStringLiteral("createlist"), QStringLiteral("新建列表")),
                              MenuRows::node(QStringLiteral("deletelist"), QStringLiteral("删除列表")),
                              MenuRows::separator(QStringLiteral("line2"), skin),
                              MenuRows::node(QStringLiteral("uploadlist"), QStringLiteral("上传列表")),
                              MenuRows::node(QStringLiteral("downloadlist"), QStringLiteral("下载列表"))};
    m_rightMenu = new SecondLevel(nodes, nullptr);
    m_rightMenu->hide();
}

int MyFavorList::rowCount() const
{
    return m_model->rowCount();
}

QString MyFavorList::nameAt(int row) const
{
    return m_model->data(m_model->index(row, 0), Qt::DisplayRole).toString();
}

void MyFavorList::markSelected(int row)
{
    // select leaves the view's current index and m_currentRow alone; a caller that wants the row
    // to be the current one sets m_currentRow itself.
    selectionModel()->select(m_model->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

void MyFavorList::openEditor(int row)
{
    // Both values are set before the editor opens, because commitData reads the row and
    // closeEditor reads the flag.
    m_editRow = row;
    m_editorCommitted = false;
    edit(m_model->index(row, 0));
}

void MyFavorList::writeBack(int row, const QString &name)
{
    // An equal text sends no notice, so m_ignoreNextChange would stay set and swallow the next
    // real change.
    if (nameAt(row) == name)
        return;
    // setData calls back into dispatchChange before it returns. Without the flag the restored name
    // would be checked as another rename, since m_editPending can still be set at this point.
    m_ignoreNextChange = true;
    m_model->setData(m_model->index(row, 0), name);
}

// --- names from the back-end ---

void MyFavorList::respSetModel(const QList<QString> names)
{
    m_model->setStringList(names);
    if (!names.isEmpty()) {
        markSelected(0);
        // Forces the layout now, so that visualRect measures the new first row. dragMoveEvent
        // divides by this height and shows no line while it is 0.
        executeDelayedItemsLayout();
        m_rowPitch = visualRect(m_model->index(0, 0)).height();
    }
    // Menu edits and respSelectionAndEitItem clear this flag when they begin, so a rename started
    // there is still checked.
    m_ignoreNextChange = true;
    placeDropLine();
}

void MyFavorList::clear()
{
    m_model->setStringList(QStringList());
}

void MyFavorList::respDeleteList(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // A removal sends no dataChanged, so the edit flags stay untouched. m_currentRow keeps its
    // number until respRestoreLastSelectedList or a press sets it.
    m_model->removeRows(row, 1);
    viewport()->update();
}

void MyFavorList::respSetAllMenuHide()
{
    m_rightMenu->hide();
}

void MyFavorList::respRestoreLastSelectedList(int row)
{
    if (row < 0 || row >= rowCount()) {
        qWarning("error!The listindex is out of range!");
        return;
    }
    clearSelection();
    markSelected(row);
    m_currentRow = row;
    emit sendSwitchList(row);
}

void MyFavorList::respSelectionAndEditItem(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    markSelected(row);
    openEditor(row);
    // The next change of data now counts as a rename. The name stored below is the one renameItem
    // puts back if the new text is refused.
    m_editPending = true;
    m_ignoreNextChange = false;
    m_currentName = nameAt(row);
}

void MyFavorList::respCellClicked(const QModelIndex &index)
{
    m_currentName = index.data(Qt::DisplayRole).toString();
}

// --- the menu ---

void MyFavorList::respItemClicked(QString key)
{
    GlobalMenuItem *item = m_rightMenu->getItem(key);
    // A click on a disabled entry leaves the menu open.
    if (!item || !item->getItemEnable())
        return;
    m_rightMenu->hide();

    if (key == QLatin1String("play")) {
        emit sendPlayCurrentList(m_currentRow);
    } else if (key == QLatin1String("rename")) {
        if (m_currentRow < 0 || m_currentRow >= rowCount())
            return;
        // The rename is armed before the editor opens; the commit then leads through
        // dispatchChange to renameItem.
        m_renamePending = true;
        m_ignoreNextChange = false;
        m_currentName = nameAt(m_currentRow);
        markSelected(m_currentRow);
        openEditor(m_currentRow);
    } else if (key == QLatin1String("createlist")) {
        m_ignoreNextChange = false;
        const QString name = MainLabelBE::NextNewFavoriteListName(m_mainLabelBE ? m_mainLabelBE->ListNameList()
                                                                                 : m_model->stringList());
        m_currentName = name;
        const int row = rowCount();
        m_model->insertRows(row, 1);
        // Set between insertRows and setData. The setData notice turns this flag into
        // m_editPending, so the default name itself is not checked but the text typed over it is.
        // m_ignoreNextChange must be off by now, or that notice would be used up there.
        m_newListPending = true;
        m_model->setData(m_model->index(row, 0), name, Qt::EditRole);
        scrollToBottom();
        clearSelection();
        markSelected(row);
        openEditor(row);
        m_currentRow = row;
        // The new list is announced before the switch, which names it only by its row.
        emit sendAddNewList(name);
        emit sendSwitchList(m_currentRow);
    } else if (key == QLatin1String("deletelist")) {
        m_ignoreNextChange = false;
        // This only asks for the deletion; the name stays in the column until respDeleteList takes
        // it out.
        emit sendDeleteList(m_currentRow);
    } else if (key == QLatin1String("uploadlist")) {
        emit sendUpLoadList();
    } else if (key == QLatin1String("downloadlist")) {
        emit sendDownLoadList();
    }
}

// --- edits ---

void MyFavorList::respDataChanged(const QModelIndex &topLeft, const QModelIndex &)
{
    dispatchChange(topLeft.row());
}

void MyFavorList::dispatchChange(int row)
{
    // This test comes first so that a name restored by writeBack ends here, even while a rename is
    // being checked. One notice passes through one branch: for a new list the first turns
    // m_newListPending into m_editPending, and the second, from the editor's commit, reaches
    // renameItem.
    if (m_ignoreNextChange) {
        m_ignoreNextChange = false;
    } else if (m_newListPending) {
        m_newListPending = false;
        m_editPending = true;
    } else if (m_editPending) {
        renameItem(row);
        m_editPending = false;
    } else if (m_renamePending) {
        m_renamePending = false;
        renameItem(row);
    }
    // Any other change is the column's own: reorders are carried out where
    // the drop arrives.
}

void MyFavorList::commitData(QWidget *editor)
{
    m_editorCommitted = true;
    // The base class writes the text into the model, so dispatchChange runs inside this call and
    // clears the pending flag. A flag still set afterwards means that no notice came.
    QListView::commitData(editor);
    // A text committed unchanged changes no data and sends no notice; it is
    // checked all the same, as a rename to the same name.
    if (m_editPending || m_renamePending)
        dispatchChange(m_editRow);
}

void MyFavorList::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QListView::closeEditor(editor, hint);
    // An editor closed without a commit (Escape) renames nothing: the next
    // change must not be checked as its rename.
    if (!m_editorCommitted) {
        m_editPending = false;
        m_renamePending = false;
        m_newListPending = false;
    }
    // A check that came after this would carry row -1, which renameItem turns away.
    m_editRow = -1;
}

void MyFavorList::renameItem(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    const QString text = nameAt(row);
    // Spaces around the name are forgiven, but one inside it is refused like other signs: " a-1 "
    // passes as "a-1", while "a b" does not.
    const QString t = text.trimmed();

    for (const QChar c : t) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-')) {
            writeBack(row, m_currentName);
            tell(kIllegalName);
            return;
        }
    }
    // An unchanged name is refused only on a row that is not the current one. On the current row
    // it goes on and is reported as a rename to itself.
    if (t.isEmpty() || (t == m_currentName.trimmed() && row != m_currentRow)) {
        tell(kRenameFailed);
        if (t.isEmpty())
            writeBack(row, m_currentName);
        return;
    }

    QString name = t;
    // Takes off leading characters that are neither digit nor letter: "--rock" becomes "rock",
    // while "-" alone becomes empty and fails below.
    while (!name.isEmpty() && !name.at(0).isDigit() && !name.at(0).isLetter())
        name = name.mid(1).trimmed();
    name = name.trimmed();

    bool taken = false;
    for (int other = 0; other < rowCount(); ++other) {
        // The row itself is left out of the comparison, which is exact and tells upper case from
        // lower case.
        if (other != row && nameAt(other) == name)
            taken = true;
    }
    if (!name.isEmpty() && !taken) {
        // The accepted name becomes the one to restore if a later edit is refused.
        m_currentName = name;
        emit sendReNameList(row, name);
        return;
    }
    tell(kRenameFailed);
    writeBack(row, m_currentName);
}

// --- pointer ---

void MyFavorList::mousePressEvent(QMouseEvent *event)
{
    m_pressedHere = 1;
    // Kept for dropEvent, which tells an upward from a downward move by it, and for placing the
    // menu.
    m_pressPos = event->pos();
    if (event->button() == Qt::RightButton)
        m_rightPressed = true;
    QListView::mousePressEvent(event);
    // Read after the base class has handled the press, as that moves the current index to the
    // pressed name.
    m_currentRow = currentIndex().isValid() ? currentIndex().row() : -1;
    if (event->button() == Qt::LeftButton) {
        m_rightMenu->hide();
        emit sendSwitchList(m_currentRow);
    } else if (event->button() == Qt::RightButton) {
        emit sendSwitchList(m_currentRow);
    }
}

void MyFavorList::mouseMoveEvent(QMouseEvent *event)
{
    // A right-button drag neither selects nor starts a drag.
    if (m_rightPressed)
        QWidget::mouseMoveEvent(event);
    else
        QListView::mouseMoveEvent(event);
}

void MyFavorList::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressedHere = -1;
    m_rightPressed = false;
    if (event->button() == Qt::LeftButton && m_currentRow < 0) {
        m_rightMenu->hide();
        return;
    }
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::RightButton)
        return;

    // m_listIsNull is read only after this signal, so an answer given during the emit still counts
    // for the play entry.
    emit sendCheckFavorNull();
    const bool onRow = m_currentRow >= 0 && indexAt(event->pos()).isValid();
    m_rightMenu->respSetItemEnable(QStringLiteral("play"), onRow && !m_listIsNull);
    m_rightMenu->respSetItemEnable(QStringLiteral("rename"), onRow);
    m_rightMenu->respSetItemEnable(QStringLiteral("deletelist"), onRow);
    const bool overCurrent = visualRect(m_model->index(m_currentRow, 0)).contains(event->pos());
    // If the pointer has left the current name before the release, the menu opens where the press
    // was.
    const QPoint at = overCurrent ? event->globalPos() : viewport()->mapToGlobal(m_pressPos);
    m_rightMenu->move(Placement::atPoint(at, m_rightMenu->size()));
    m_rightMenu->show();
}

void MyFavorList::mouseDoubleClickEvent(QMouseEvent *)
{
    // A double-click neither edits a name nor plays its list.
}

// --- drags ---

bool MyFavorList::isForeignItemDrag(const QDropEvent *event) const
{
    // Rows of the song tables carry the same format as the names: only a
    // drag that began with a press in this column moves a name.
    return event->mimeData()->hasFormat(QLatin1String(kItemListFormat))
        && (event->source() != this || m_pressedHere < 0);
}

void MyFavorList::startDrag(Qt::DropActions supportedActions)
{
    // The call returns only when the drag is over, so dropEvent in this column has already run
    // when the lines below do.
    QListView::startDrag(supportedActions);
    // The drag took the button's release, wherever it ended or if it was
    // cancelled: the press here is over.
    m_pressedHere = -1;
    m_dropLine->hide();
}

void MyFavorList::dragEnterEvent(QDragEnterEvent *event)
{
    if (isForeignItemDrag(event)) {
        event->ignore();
        return;
    }
    QListView::dragEnterEvent(event);
}

void MyFavorList::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_rightPressed || isForeignItemDrag(event)) {
        event->ignore();
        return;
    }
    const int names = rowCount();
    if (names > 0 && m_rowPitch > 0) {
        // With a pitch of 25, y 60 gives k 2 and a line at y 50, the upper edge of the third row.
        // Below the last name qMin holds the line at the end of the names.
        const int k = event->pos().y() / m_rowPitch;
        m_dropLine->move(0, qMin(k, names) * m_rowPitch);
        // A single name has no order to change, so no line is shown.
        m_dropLine->setVisible(names >= 2);
    }
    event->acceptProposedAction();
}

void MyFavorList::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_dropLine->hide();
    QListView::dragLeaveEvent(event);
}

void MyFavorList::dropEvent(QDropEvent *event)
{
    m_dropLine->hide();
    if (isForeignItemDrag(event)) {
        event->ignore();
        return;
    }
    // The dragged row stays where it is for the drag itself: the column moves
    // the name on its own.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (m_rightPressed) {
        m_rightPressed = false;
        return;
    }

    const int names = rowCount();
    const QModelIndex under = indexAt(event->pos());
    // The moved name goes before the name under the pointer; a drop below the last name counts as
    // a landing after all of them.
    const int landing = under.isValid() ? under.row() : names;
    const int from = m_currentRow;
    const QPoint pressPos = m_pressPos;
    m_pressPos = QPoint();
    const QPoint dropPos = event->pos();
    // The drag took the button's release: the press here has ended.
    m_pressedHere = -1;

    // Nothing moves without a valid dragged row, at the height of the press or on the dragged name
    // itself.
    if (from < 0 || from >= names || dropPos.y() == pressPos.y()
        || visualRect(m_model->index(from, 0)).contains(dropPos))
        return;

    QStringList order = m_model->stringList();
    const bool upward = dropPos.y() < pressPos.y();
    // The empty slot shifts rows at or below it by one, so an upward move finds its source at from
    // + 1. With A B C D, D dropped on B gives A D B C and to 1; A dropped on C gives B A C D and
    // to 1, because removing A from above moves the slot up.
    order.insert(landing, QString());
    const int source = upward ? from + 1 : from;
    order[landing] = order.at(source);
    order.removeAt(source);
    // Resets the model: no dataChanged reaches the edit flags, but the selection is lost and is
    // set again below.
    m_model->setStringList(order);
    const int to = upward ? landing : landing - 1;
    // Dropping a name on the one just below it leaves the order as it was and sends equal rows.
    emit dropTo(from, to);

    // The moved name is the selected and current one.
    clearSelection();
    m_currentRow = to;
    markSelected(to);
}

// --- layout and looks ---

void MyFavorList::placeDropLine()
{
    int lineWidth = width();
    // When the names are higher than the column, the line ends before the vertical scroll bar.
    if (rowCount() > 0 && rowCount() * rowHeight() > height())
        lineWidth -= verticalScrollBar()->sizeHint().width();
    m_dropLine->resize(lineWidth, 1);
}

void MyFavorList::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    placeDropLine();
}

void MyFavorList::setBGPic(QString folder)
{
    m_rightMenu->setBGPic(folder);
    m_dropLine->setStyleSheet(QStringLiteral("border-image:url(") + folder
                              + QStringLiteral("/Playlist/framelistframe/drag_line.png);"));
    // The colours are fixed; the folder decides only the line's picture and what the menu makes of
    // it.
    setStyleSheet(QStringLiteral("QListView{color:rgb(6,67,108);background:rgb(193,223,243);"
                                 "selection-color:rgb(255,255,255);selection-background-color:rgb(117,182,233);}"));
}
