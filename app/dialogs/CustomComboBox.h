#pragma once

// The login dialog's user-name field: an editable box whose drop-down lists
// the saved names, each with a delete icon. The drop-down opens only when
// there are names.

#include <QComboBox>

class CUsernameListModel;
class CUsernameListView;

class CustomComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CustomComboBox(QWidget *parent = nullptr);

    // Puts the name first in the list unless it is listed.
    void AddUsername(const QString &name, int);
    // An empty list changes nothing.
    void SetData(const QStringList &names);

    CUsernameListModel *usernameModel() const { return m_model; }
    CUsernameListView *usernameView() const { return m_view; }

    void showPopup() override;

public slots:
    void hideView();

signals:
    // A saved name was deleted from the drop-down.
    void removeUser(QString name);

private:
    QString m_style;
    QString m_pictureFolder;
    CUsernameListModel *m_model;
    CUsernameListView *m_view;
};
