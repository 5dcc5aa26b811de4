#pragma once

// The saved login names of the login dialog's drop-down: one row per name,
// the name in column 0 and a delete icon in column 1. Names added later
// come first.

#include <QStandardItemModel>
#include <QStringList>

class CUsernameListModel : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit CUsernameListModel(QObject *parent = nullptr);

    // The delete icon's picture.
    static QString deleteIconPath();

    QStringList names() const { return m_names; }
    void setUsernameData(const QStringList &names);
    // A name already listed (compared exactly) is not added again.
    void addUsername(const QString &name);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // Removes the rows and announces the name of the first one; a row
    // outside the list removes nothing.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

signals:
    void removeUser(QString name);
    // The list became empty.
    void itemequze0();

private:
    QList<QStandardItem *> rowFor(const QString &name) const;

    QStringList m_names;
};
