#include "Ui/plug-in/FetchFrame1/DownLoadFrame.h"

#include "Ui/plug-in/FetchFrame1/CDownLoadTableView.h"
#include "Ui/plug-in/FetchFrame1/CDownloadPopMenu.h"
#include "Ui/plug-in/FetchFrame1/DownLoadInfo.h"

#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

int DownLoadFrame::refreshIntervalMs = 1000;

namespace {

QWidget *emptyPage(QStackedWidget *stack, const char *name)
{
    QWidget *page = new QWidget(stack);
    page->setObjectName(QLatin1String(name));
    stack->addWidget(page);
    return page;
}

QLabel *stripLabel(QWidget *parent, const char *name, const char *picture)
{
    QLabel *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(28);
    label->setStyleSheet(QStringLiteral("border-image: url(:/downloadstate/Resource/%1);").arg(QLatin1String(picture)));
    return label;
}

QRadioButton *stripButton(QWidget *parent, const char *name)
{
    QRadioButton *button = new QRadioButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(27);
    return button;
}

} // namespace

DownLoadFrame::DownLoadFrame(QWidget *parent) : DownLoadBaseClass(parent)
{
    setObjectName(QStringLiteral("DownLoadFrame"));
    resize(491, 432);
    QVBoxLayout *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    m_titleFrame = new QStackedWidget(this);
    m_titleFrame->setObjectName(QStringLiteral("titleFrame"));
    m_titleFrame->setFixedHeight(58);
    m_titleFrame->setStyleSheet(
        QStringLiteral("QStackedWidget#titleFrame{border-image: url(:/downloadstate/Resource/d_top_bg.png);}"));
    emptyPage(m_titleFrame, "page");
    emptyPage(m_titleFrame, "page_2");
    QWidget *infoPage = emptyPage(m_titleFrame, "page_5");
    m_info = new DownLoadInfo(infoPage);
    m_info->setObjectName(QStringLiteral("titleInfo"));
    column->addWidget(m_titleFrame);

    QHBoxLayout *row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    QWidget *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("widget"));
    strip->setMinimumSize(96, 231);
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(QStringLiteral("QWidget#widget{border-image: url(:/downloadstate/Resource/d_l_bg.png);}"));
    QVBoxLayout *stripColumn = new QVBoxLayout(strip);
    stripColumn->setSpacing(0);
    stripColumn->setContentsMargins(0, 0, 0, 0);
    m_label = stripLabel(strip, "label", "d_l_t.png");
    m_label2 = stripLabel(strip, "label_2", "d_l_t_click.png");
    m_localBt = stripButton(strip, "localBt");
    m_localBt->setChecked(true);
    m_musicBt = stripButton(strip, "musicBt");
    m_downloadBt = stripButton(strip, "downloadBt");
    for (QWidget *w : {static_cast<QWidget *>(m_label), static_cast<QWidget *>(m_label2),
                       static_cast<QWidget *>(m_localBt), static_cast<QWidget *>(m_musicBt),
                       static_cast<QWidget *>(m_downloadBt)})
        stripColumn->addWidget(w);
    stripColumn->addStretch();
    row->addWidget(strip);

    m_body = new QStackedWidget(this);
    m_body->setObjectName(QStringLiteral("bodyframe"));
    emptyPage(m_body, "page_3");
    emptyPage(m_body, "page_6");
    QWidget *tablePage = emptyPage(m_body, "page_4");
    QGridLayout *grid = new QGridLayout(tablePage);
    grid->setContentsMargins(0, 0, 0, 0);
    m_table = new CDownLoadTableView(tablePage);
    m_table->setObjectName(QStringLiteral("tableView"));
    grid->addWidget(m_table, 0, 0);
    row->addWidget(m_body, 1);
    column->addLayout(row, 1);

    showPages(2);
    retranslate();
    QMetaObject::connectSlotsByName(this);
    // The strip's buttons would switch pages; the panel shows only the table.
    m_musicBt->hide();
    m_downloadBt->hide();
    m_localBt->hide();
    setMouseTracking(true);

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
    delete m_menu;
}

void DownLoadFrame::retranslate()
{
    setWindowTitle(QStringLiteral("DownLoadFrame"));
    m_label->setText(QStringLiteral("歌曲下载 "));
    m_label2->setText(QStringLiteral("本地下载 "));
    m_localBt->setText(QStringLiteral("本地下载"));
    m_musicBt->setText(QStringLiteral("基本铃音"));
    m_downloadBt->setText(QStringLiteral("下载记录"));
}

void DownLoadFrame::showPages(int page)
{
    m_titleFrame->setCurrentIndex(page);
    m_body->setCurrentIndex(page);
}

void DownLoadFrame::setDownLoadPage(QWebPage *) {}

void DownLoadFrame::loginStatusChange(bool) {}

void DownLoadFrame::setDownLoadModle(QAbstractTableModel *model)
{
    if (QAbstractItemModel *previous = m_table->model())
        disconnect(previous, nullptr, this, nullptr);
    m_table->setModel(model);
    if (!model)
        return;
    // The bar follows the rows it sums up; on its clock alone it would show
    // a total a second old beside the rows' own figures.
    connect(model, &QAbstractItemModel::dataChanged, this, &DownLoadFrame::rowsChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &DownLoadFrame::rowsChanged);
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
    if (!isVisible())
        m_timer->stop();
    showTotals();
}

void DownLoadFrame::rowsChanged()
{
    if (isVisible())
        m_rowsChanged->start();
}

void DownLoadFrame::showTotals()
{
    m_info->setInfo(m_table->downloadNum(), float(m_table->getDownLoadSpeet()));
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
        retranslate();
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
