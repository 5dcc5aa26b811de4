/*
 * Keeps the names twice, as strings in m_names and as items in the base model, and the two must
 * change together. rowCount() answers from m_names, so a row inserted through the base class alone
 * would not be counted. Each function here changes m_names first and the items second.
 */
#include "app/dialogs/CUsernameListModel.h"

#include "app/core/BundlePaths.h"

#include <QColor>
#include <QIcon>

CUsernameListModel::CUsernameListModel(QObject *parent)
    : QStandardItemModel(parent)
{
}

QString CUsernameListModel::deleteIconPath()
{
    return BundlePaths::thirdPartyDir() + QStringLiteral("/Login/Refuse.png");
}

// The two new items belong to nobody until the caller inserts the row, which hands them to the
// model.
QList<QStandardItem *> CUsernameListModel::rowFor(const QString &name) const
{
    auto *deleteIcon = new QStandardItem(QIcon(deleteIconPath()), QString());
    return {new QStandardItem(name), deleteIcon};
}

void CUsernameListModel::setUsernameData(const QStringList &names)
{
    // The row count is the list's: each name joins the list just before
    // its row, so the views that hear of a change see them agree.
    m_names.clear();
    clear();
    // clear() also drops the columns, so both are made again. Unlike addUsername(), the loop keeps
    // repeated names.
    setColumnCount(2);
    for (const QString &name : names) {
        m_names.append(name);
        appendRow(rowFor(name));
    }
}

void CUsernameListModel::addUsername(const QString &name)
{
    if (m_names.contains(name))
        return;
    m_names.prepend(name);
    if (columnCount() < 2)
        setColumnCount(2);
    insertRow(0, rowFor(name));
}

QVariant CUsernameListModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::ForegroundRole && index.isValid())
        return QColor(104, 104, 104);
    return QStandardItemModel::data(index, role);
}

int CUsernameListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_names.size();
}

bool CUsernameListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (row < 0 || row >= m_names.size() || count < 1 || parent.isValid())
        return false;
    const QString name = m_names.at(row);
    // A count past the end is cut: with 3 names, row 1 and count 5, last is 3 and two rows go.
    // Each removal moves the next name to the same index, hence removeAt(row).
    const int last = qMin(row + count, m_names.size());
    for (int i = row; i < last; ++i)
        m_names.removeAt(row);
    const bool removed = QStandardItemModel::removeRows(row, last - row, parent);
    emit removeUser(name);
    if (m_names.isEmpty())
        emit itemequze0();
    return removed;
}
