/*
 * Draws two columns from pictures loaded once in the constructor and leaves the rest to
 * QItemDelegate. paint chooses by column number; both special columns take their values from the
 * display role, and the progress column also looks up the state in column 0 of its row. The empty
 * bar's width also sets that column's size hint.
 */
#include "Ui/plug-in/FetchFrame1/DownLoadStaeDelegate.h"

#include <QPainter>

namespace {
// In the order of the Picture enum, which indexes the loaded pictures; a new picture needs the
// same place in both, before the count Pictures.
const char *const kPaths[] = {
    ":/downloadstate/Resource/download_completed.png",
    ":/downloadstate/Resource/download_pause.png",
    ":/downloadstate/Resource/download_waiting.png",
    ":/downloadstate/Resource/download_loading.png",
    ":/downloadstate/Resource/download_error.png",
    ":/downloadstate/Resource/download_progress_left.png",
    ":/downloadstate/Resource/download_progress_mid.png",
    ":/downloadstate/Resource/download_progress_right.png",
    ":/downloadstate/Resource/download_bg.png",
};
const int kRowHeight = 26;
} // namespace

DownLoadStaeDelegate::DownLoadStaeDelegate(QObject *parent) : QItemDelegate(parent)
{
    for (int i = 0; i < Pictures; ++i)
        m_pictures[i].load(QString::fromLatin1(kPaths[i]));
}

void DownLoadStaeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    if (index.column() == 0)
        drawStatus(painter, option, index);
    else if (index.column() == 3)
        drawProgress(painter, option, index);
    else
        QItemDelegate::paint(painter, option, index);
}

void DownLoadStaeDelegate::drawStatus(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    // Values without a case, such as 0 or 3, and missing data, which toInt turns into 0, show the
    // waiting picture.
    Picture which = Waiting;
    switch (index.data(Qt::DisplayRole).toInt()) {
    case 1: which = Loading; break;
    case 2: which = Pause; break;
    case 4: which = Completed; break;
    case 5: which = Error; break;
    default: break;
    }
    painter->drawPixmap(option.rect.left() + 2, option.rect.top() + 9, m_pictures[which]);
}

void DownLoadStaeDelegate::drawProgress(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const int percent = index.data(Qt::DisplayRole).toInt();
    const int state = index.model()->index(index.row(), 0).data(Qt::DisplayRole).toInt();
    const QRect &cell = option.rect;
    // The error is tested first, so a failed task shows its text even at 100 percent.
    if (state == 5) {
        painter->drawText(cell, Qt::AlignCenter, QStringLiteral("链接错误 "));
        return;
    }
    if (percent == 100) {
        painter->drawText(cell, Qt::AlignCenter, QStringLiteral("下载完成"));
        return;
    }
    const QPixmap &empty = m_pictures[BarEmpty];
    const QPixmap &left = m_pictures[BarLeft];
    const QPixmap &middle = m_pictures[BarMiddle];
    const QPixmap &right = m_pictures[BarRight];
    // Not clipped: a cell narrower than the bar shows it from left of the cell.
    const int x0 = cell.left() + int((cell.width() - empty.width()) * 0.5);
    const int y0 = cell.top() + 7;
    painter->drawPixmap(x0, y0, empty);
    const int available = empty.width() - left.width() - right.width();
    // The fill is a share of the width left between the two end pieces. With an empty bar of 100
    // and ends of 5 each, 50 percent gives 45: the middle starts at 5, the right end at 50, and
    // the filled part ends at 55.
    const int fill = int(percent * available / 100.0);
    if (percent > 3) {
        // On a short bar the fill can round down to 0 even above 3 percent; the null pixmap then
        // draws nothing.
        const QPixmap stretched = middle.isNull() || fill <= 0
            ? QPixmap()
            : middle.scaled(fill, middle.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        painter->drawPixmap(x0, y0, left);
        painter->drawPixmap(x0 + left.width(), y0, stretched);
        painter->drawPixmap(x0 + left.width() + fill, y0, right);
    }
    painter->drawText(cell, Qt::AlignCenter, QString::asprintf("%d%%", percent));
}

QSize DownLoadStaeDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    switch (index.column()) {
    case 0: return QSize(35, kRowHeight);
    case 1: return QSize(110, kRowHeight);
    case 2: return QSize(80, kRowHeight);
    case 3: return QSize(m_pictures[BarEmpty].width() + 10, kRowHeight);
    default: return QSize(60, kRowHeight);
    }
}

void DownLoadStaeDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}
