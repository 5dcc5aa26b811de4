/*
 * Builds the row widgets of a song table and wires each one to this delegate in both directions.
 * The text setters only store their values; createEditor hands the stored ones to the new widget,
 * so a row's texts must be set before its widget is made. A row's signals leave through the
 * delegate's signals of the same name, while the delegate's sig signals reach all attached rows at
 * once. The list type is stored as well as sent, so that rows made later start with it.
 */
#include "app/views/PlayListDelegate.h"

#include "app/views/CPlayListDelegateUi.h"

PlayListDelegate::PlayListDelegate(QString pictureFolder, QList<QString> texts, QObject *parent)
    : QItemDelegate(parent)
    , m_picFolder(pictureFolder)
{
    // With any other number of texts the three stay empty until the setters are called.
    if (texts.size() == 3) {
        m_songName = texts.at(0);
        m_singerName = texts.at(1);
        m_totalTime = texts.at(2);
    }
}

void PlayListDelegate::setBGPic(QString folder) { m_picFolder = folder; }
void PlayListDelegate::setSongName(QString text) { m_songName = text; }
void PlayListDelegate::setSingerName(QString text) { m_singerName = text; }
void PlayListDelegate::setTotalTime(QString text) { m_totalTime = text; }

void PlayListDelegate::setTotalTime(QTime time)
{
    // Three minutes and seven seconds become "03:07"; an invalid time gives an empty text.
    m_totalTime = time.toString(QStringLiteral("mm:ss"));
}

QWidget *PlayListDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &index) const
{
    auto *row = new CPlayListDelegateUi(index.row(), m_picFolder, parent);
    prepare(row, index.row());
    attach(row);
    return row;
}

void PlayListDelegate::prepare(CPlayListDelegateUi *row, int number) const
{
    // Model rows count from 0 and the shown numbers from 1, so row 4 reads "5".
    row->setRowNum(QString::number(number + 1));
    row->setSongName(m_songName);
    row->setSingerName(m_singerName);
    row->setTotalTime(m_totalTime);
    row->setBGPic(m_picFolder);
    row->slotSetList(m_listType.toInt());
}

// Each call adds a new set of connections, so a row that is still attached must go through detach
// first, or every signal would arrive twice.
void PlayListDelegate::attach(CPlayListDelegateUi *row) const
{
    using Ui = CPlayListDelegateUi;
    using D = PlayListDelegate;
    connect(row, &Ui::sendAddTo, this, &D::sendAddTo);
    connect(row, &Ui::sendBigSize, this, &D::sendBigSize);
    connect(row, &Ui::sendDel, this, &D::sendDel);
    connect(row, &Ui::sendMoveTo, this, &D::sendMoveTo);
    connect(row, &Ui::sendOrderRing, this, &D::sendOrderRing);
    connect(row, &Ui::sendPlayPause, this, &D::sendPlayPause);
    connect(row, &Ui::sendSearch, this, &D::sendSearch);
    connect(row, &Ui::sendEntered, this, &D::sendEntered);
    connect(row, &Ui::sendLeave, this, &D::sendLeave);

    connect(this, &D::sigInfoState, row, &Ui::slotPlayState);
    connect(this, &D::sigTotalTime, row, &Ui::slotChangeTotalTime);
    connect(this, &D::sigSingerName, row, &Ui::slotChangeSingerName);
    connect(this, &D::sigSongName, row, &Ui::slotChangeSongName);
    // The signal and the slot each have a text and a QTime form, so the overload has to be named
    // for the compiler to choose.
    connect(this, QOverload<QString, QString, QString, QString>::of(&D::sigSongInfo), row,
            QOverload<QString, QString, QString, QString>::of(&Ui::slotSongInfo));
    connect(this, QOverload<QString, QString, QString, QTime>::of(&D::sigSongInfo), row,
            QOverload<QString, QString, QString, QTime>::of(&Ui::slotSongInfo));
    connect(this, &D::sigNewSize, row, &Ui::slotResizeParent);
    connect(this, &D::sigSetWhichList, row, &Ui::slotSetList);
}

// Cuts both directions but leaves the row's connections to other objects alone.
void PlayListDelegate::detach(CPlayListDelegateUi *row) const
{
    disconnect(row, nullptr, this, nullptr);
    disconnect(this, nullptr, row, nullptr);
}

void PlayListDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

void PlayListDelegate::setEditorData(QWidget *, const QModelIndex &) const
{
    // The widget edits no model data.
}

void PlayListDelegate::setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const
{
}

QSize PlayListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize hint = QItemDelegate::sizeHint(option, index);
    hint.setHeight(26);
    return hint;
}

// Blank text keeps the current type. " 2 " is stored as "2" and sent as 2; text that is not a
// number is sent as 0.
void PlayListDelegate::slotSetWhichList(QString text)
{
    if (text.trimmed().isEmpty())
        return;
    m_listType = text.trimmed();
    emit sigSetWhichList(m_listType.toInt());
}
