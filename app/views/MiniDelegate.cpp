/*
 * Supplies a cell editor that carries a delete button. createEditor builds it with the row of its
 * index and setEditorData renews that row. A click runs through slotDel and the widget's sendDel
 * to the delegate's signal of the same name, so a receiver connects once to the delegate instead
 * of to each editor.
 */
#include "app/views/MiniDelegate.h"

#include <QPushButton>
#include <QResizeEvent>

CMiniDelegateUi::CMiniDelegateUi(QWidget *parent, int row)
    : QWidget(parent)
    , m_delButton(new QPushButton(this))
    , m_currentIndex(row)
{
    resize(50, 26);
    setFocusPolicy(Qt::NoFocus);
    m_delButton->setObjectName(QStringLiteral("delButton"));
    m_delButton->resize(20, 20);
    m_delButton->setFocusPolicy(Qt::NoFocus);
    m_delButton->setToolTip(QStringLiteral("删除"));
    m_delButton->setStyleSheet(
        QStringLiteral("QPushButton{border-image:url(:/miniListResource/Resource/del_nor.png);}"
                       "QPushButton:hover{border-image:url(:/miniListResource/Resource/del_over.png);}"
                       "QPushButton:pressed{border-image:url(:/miniListResource/Resource/del_click.png);}"));
    m_delButton->move(5, (height() - m_delButton->height()) / 2);
    connect(m_delButton, &QPushButton::clicked, this, &CMiniDelegateUi::slotDel);
}

void CMiniDelegateUi::resizeEvent(QResizeEvent *event)
{
    // In a height of 26 the 20 px button sits at y 3.
    m_delButton->move(5, (event->size().height() - m_delButton->height()) / 2);
    QWidget::resizeEvent(event);
}

void CMiniDelegateUi::slotDel()
{
    // A negative row means that the widget belongs to no row, and the click is dropped.
    if (m_currentIndex >= 0)
        emit sendDel(m_currentIndex);
}

QSize MiniDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(100, 26);
}

QWidget *MiniDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new CMiniDelegateUi(parent, index.row());
    connect(editor, &CMiniDelegateUi::sendDel, this, &MiniDelegate::sendDel);
    return editor;
}

void MiniDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The widget holds a plain row number. The view calls this again when the cell's data changes,
    // which is how an open editor learns its new row after rows above it have gone.
    if (auto *row = qobject_cast<CMiniDelegateUi *>(editor))
        row->setCurrentIndex(index.row());
}

void MiniDelegate::setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const
{
    // The button edits nothing.
}

void MiniDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                        const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}
