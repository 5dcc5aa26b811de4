/*
 * Sets up a plain two-column table without headers or grid, and filters its own viewport's events
 * to catch clicks on the delete column. A hit is passed to the model's removeRows(), which does
 * the deleting and the announcing.
 */
#include "app/dialogs/CUsernameListView.h"

#include <QFont>
#include <QHeaderView>
#include <QMouseEvent>

CUsernameListView::CUsernameListView(QWidget *parent)
    : QTableView(parent)
{
    QFont font(QStringLiteral("华文黑体"));
    font.setPixelSize(14); // fourteen Mac points, where a point is a pixel
    setFont(font);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setShowGrid(false);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Fixed sections cannot be dragged but still obey setColumnWidth(), by which
    // CustomComboBox::showPopup() sets both widths.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setCascadingSectionResizes(false);
    // The delete icon's column is narrower than the font's least section.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(23);
    setMouseTracking(true);
    setStyleSheet(QStringLiteral("QListView { border:3px; border-radius:5px;}"));
    watchOwnEvents();
}

void CUsernameListView::watchOwnEvents()
{
    // Only children that exist now are found, so this has to be called again after something adds
    // widgets or installs its own filter.
    QList<QWidget *> watched = findChildren<QWidget *>();
    if (!watched.contains(viewport()))
        watched << viewport();
    for (QWidget *widget : watched) {
        // Filters installed last run first.
        widget->removeEventFilter(this);
        widget->installEventFilter(this);
    }
}

bool CUsernameListView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == viewport()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // With column 0 at 205, a release at x = 206 deletes and one at 205 does not. Below the
        // last row rowAt() gives -1, which the model refuses.
        if (mouse->button() == Qt::LeftButton && mouse->pos().x() > columnWidth(0) && model())
            model()->removeRows(rowAt(mouse->pos().y()), 1);
    }
    return QTableView::eventFilter(watched, event);
}
