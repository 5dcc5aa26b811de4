/*
 * Joins the task table, its context menu and the information bar, and turns what the user does
 * into the base class's signals. A right click makes popUpMenu collect the selected rows' states
 * and open the menu; the choice comes back to MenuAction or addToFavoriteList, which read the
 * selection again and emit it with the command. The bar's totals come from the table through
 * showTotals, run both by a repeating clock while the panel is visible and by a zero-delay timer
 * after row changes.
 */
#include "Ui/plug-in/FetchFrame1/DownLoadFrame.h"

#include "Ui/plug-in/FetchFrame1/CDownLoadTableView.h"
#include "Ui/plug-in/FetchFrame1/CDownloadPopMenu.h"

#include "ui_DownLoadFrame.h"

#include <QCursor>
#include <QEvent>
#include <QTimer>

// Read at each showing, so a new value takes effect the next time the panel is shown.
int DownLoadFrame::refreshIntervalMs = 1000;

DownLoadFrame::DownLoadFrame(QWidget *parent)
    : DownLoadBaseClass(parent)
    , ui(new Ui_DownLoadFrame)
{
    ui->setupUi(this);
    ui->widget->setAttribute(Qt::WA_StyledBackground);
    m_table = new CDownLoadTableView(ui->page_4);
    m_table->setObjectName(QStringLiteral("tableView"));
    ui->gridLayout->addWidget(m_table, 0, 0);
    // The strip's buttons would switch pages; the panel shows only the table.
    ui->musicBt->hide();
    ui->downloadBt->hide();
    ui->localBt->hide();
    setMouseTracking(true);

    // The base class has downLoadAction for one row and for a list of rows; qOverload picks the
    // one that matches the table's signal.
    connect(m_table, &CDownLoadTableView::downLoadAction, this,
            qOverload<int, DLACTION>(&DownLoadBaseClass::downLoadAction));
    connect(m_table, &CDownLoadTableView::showMenu, this, &DownLoadFrame::popUpMenu);
    // The menu lives as long as the frame; its panels are top-level pop-ups.
    m_menu = new CDownloadPopMenu;
    connect(m_menu, &CDownloadPopMenu::sendMainMenuCommand, this, &DownLoadFrame::MenuAction);
    connect(m_menu, &CDownloadPopMenu::sendAddToList, this, &DownLoadFrame::addToFavoriteList);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &DownLoadFrame::setInfo);
    m_rowsChanged = new QTimer(this);
    m_rowsChanged->setSingleShot(true);
    m_rowsChanged->setInterval(0);
    connect(m_rowsChanged, &QTimer::timeout, this, &DownLoadFrame::showTotals);
}

DownLoadFrame::~DownLoadFrame()
{
    // The menu was created without a parent, so no QObject tree deletes it.
    delete m_menu;
    delete ui;
}

void DownLoadFrame::showPages(int page)
{
    ui->titleFrame->setCurrentIndex(page);
    ui->bodyframe->setCurrentIndex(page);
}

void DownLoadFrame::setDownLoadPage(QWebPage *) {}

void DownLoadFrame::loginStatusChange(bool) {}

void DownLoadFrame::setDownLoadModle(QAbstractTableModel *model)
{
    // The old model must be read before setModel replaces it. Without the disconnect it would go
    // on calling rowsChanged, and setting the same model twice would connect it twice.
    if (QAbstractItemModel *previous = m_table->model())
        disconnect(previous, nullptr, this, nullptr);
    m_table->setModel(model);
    if (!model)
        return;
    // The bar follows the rows it sums up; on its clock alone it would show
    // a total a second old beside the rows' own figures.
    connect(model, &QAbstractItemModel::dataChanged, this, &DownLoadFrame::rowsChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &DownLoadFrame::rowsChanged);
    connect(model, &QAbstractItemModel::rowsInserted, this, &DownLoadFrame::rowsChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &DownLoadFrame::rowsChanged);
}

void DownLoadFrame::getMusicList(QStringList names)
{
    m_menu->getChildMenuList(names);
}

void DownLoadFrame::popUpMenu()
{
    QList<THEDownloadState> states;
    for (int row : m_table->getSelectRows()) {
        const QModelIndex index = m_table->model() ? m_table->model()->index(row, 0) : QModelIndex();
        // Column 0 holds the state as a number; a row without a valid index counts as 0, so the
        // list keeps one entry for each selected row.
        states.append(THEDownloadState(index.isValid() ? index.data(Qt::DisplayRole).toInt() : 0));
    }
    // The host answers with the play-list names before this returns.
    emit showMenu();
    m_menu->setPosAndStatusAndList(QCursor::pos(), states);
}

void DownLoadFrame::MenuAction(int code)
{
    const QList<int> rows = m_table->getSelectRows();
    switch (code) {
    case 7: emit downLoadAction(rows, DLPlay); break;
    case 8: emit downLoadAction(rows, DLRestart); break;
    case 9: m_table->selectAll(); break;
    case 10: m_table->delMusics(rows); break;
    case 11:
        // openDirPath takes a single row, so the first selected one stands for all.
        if (!rows.isEmpty())
            emit openDirPath(rows.first());
        break;
    case 12: emit downLoadAction(rows, DLPause); break;
    case 13: emit downLoadAction(rows, DLContinue); break;
    case 14: emit downLoadAction(rows, DLAddToDefault); break;
    case 15: emit downLoadAction(rows, DLAddToNew); break;
    default: break;
    }
}

void DownLoadFrame::addToFavoriteList(QString name)
{
    emit addToFavorites(m_table->getSelectRows(), name);
}

void DownLoadFrame::setInfo()
{
    // The clock stops itself at the first tick that finds the panel hidden, after one last update;
    // showEvent starts it again.
    if (!isVisible())
        m_timer->stop();
    showTotals();
}

void DownLoadFrame::rowsChanged()
{
    // Starting a running timer begins it anew, so several changes before control returns to the
    // event loop end in one showTotals.
    if (isVisible())
        m_rowsChanged->start();
}

void DownLoadFrame::showTotals()
{
    ui->titleInfo->setInfo(m_table->downloadNum(), float(m_table->getDownLoadSpeet()));
}

void DownLoadFrame::mousePressEvent(QMouseEvent *event)
{
    DownLoadBaseClass::mousePressEvent(event);
}

void DownLoadFrame::showEvent(QShowEvent *event)
{
    DownLoadBaseClass::showEvent(event);
    m_timer->start(refreshIntervalMs);
}

void DownLoadFrame::changeEvent(QEvent *event)
{
    DownLoadBaseClass::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void DownLoadFrame::on_musicBt_toggled(bool checked)
{
    if (checked)
        showPages(0);
}

void DownLoadFrame::on_downloadBt_toggled(bool checked)
{
    if (checked)
        showPages(1);
}

void DownLoadFrame::on_localBt_toggled(bool checked)
{
    if (checked)
        showPages(2);
}
