#include "devices/devicesfiltermodel.h"

#include "devices/deviceslistmodel.h"
#include "devices/logcategory.h"

#include <QDebug>

DevicesFilterModel::DevicesFilterModel(bool filterActive, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_filterActive(filterActive)
{
}

void DevicesFilterModel::setFilterActive(bool active)
{
    qCDebug(lcDevices) << Q_FUNC_INFO;
    beginResetModel();
    m_filterActive = active;
    qCInfo(lcDevices) << "Changed IO-Link filter to" << m_filterActive;
    endResetModel();
}

bool DevicesFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    qCDebug(lcDevices) << Q_FUNC_INFO << sourceRow << sourceParent;
    if (!m_filterActive) {
        return true;
    }
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    // A port that cannot be opened is shown with its reason, not left out unexplained.
    const bool accepted = index.data(DevicesListModel::IsIOLinkDeviceRole).toBool() ||
                          !index.data(DevicesListModel::AccessProblemRole).toString().isEmpty();
    qCDebug(lcDevices) << sourceRow << index.data(DevicesListModel::NameRole) << "is IOLink"
                       << accepted;
    return accepted;
}

bool DevicesFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // True first for the flags, then by name, then by id.
    for (const int role : {DevicesListModel::PreviouslyConnectedRole,
                           DevicesListModel::ConnectedRole, DevicesListModel::AccessibleRole}) {
        const bool a = left.data(role).toBool();
        const bool b = right.data(role).toBool();
        if (a != b) {
            return a;
        }
    }
    const int byName =
        QString::compare(left.data(DevicesListModel::NameRole).toString(),
                         right.data(DevicesListModel::NameRole).toString(), Qt::CaseSensitive);
    if (byName != 0) {
        return byName < 0;
    }
    return left.data(DevicesListModel::IdRole).toString() <
           right.data(DevicesListModel::IdRole).toString();
}

int DevicesFilterModel::getSourceRow(int row) const
{
    const int sourceRow = mapToSource(index(row, 0)).row();
    qCDebug(lcDevices) << Q_FUNC_INFO << "row, source row" << row << sourceRow;
    return sourceRow;
}

int DevicesFilterModel::getFilteredRow(int row) const
{
    const int filteredRow = sourceModel() ? mapFromSource(sourceModel()->index(row, 0)).row() : -1;
    qCDebug(lcDevices) << Q_FUNC_INFO << "row, filtered row" << row << filteredRow;
    return filteredRow;
}

void DevicesFilterModel::sortListView()
{
    sort(0, Qt::AscendingOrder);
}
