#pragma once

// The list of the login dialog's drop-down: a two-column table of the saved
// names and their delete icons. A left-button release over the delete
// column removes the row under the pointer; the release then goes on to the
// drop-down's ordinary handling.

#include <QTableView>

class CUsernameListView : public QTableView
{
    Q_OBJECT
public:
    explicit CUsernameListView(QWidget *parent = nullptr);

    // Puts this view's filter in front of the ones already on its viewport
    // and children (the drop-down installs its own when it takes the view).
    void watchOwnEvents();

    bool eventFilter(QObject *watched, QEvent *event) override;
};
