#include "devices/devicesfiltermodel.h"

#include "app/applicationsettings.h"
#include "devices/deviceslistmodel.h"

#include <QDebug>

DevicesFilterModel::DevicesFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    ApplicationSettings *settings = ApplicationSettings::instance();
    m_filterActive = settings->getFilterUsbDevices();
    connect(settings, &ApplicationSettings::filterUsbDevicesChanged, this,
            &DevicesFilterModel::onFilterActiveChanged);
}

void DevicesFilterModel::onFilterActiveChanged()
{
    qDebug() << Q_FUNC_INFO;
    beginResetModel();
    m_filterActive = ApplicationSettings::instance()->getFilterUsbDevices();
    qInfo() << "Changed IO-Link filter to" << m_filterActive;
    endResetModel();
}

bool DevicesFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    qDebug() << Q_FUNC_INFO << sourceRow << sourceParent;
    if (!m_filterActive) {
        return true;
    }
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    // A port that cannot be opened is shown with its reason, not left out unexplained.
    const bool accepted = index.data(DevicesListModel::IsIOLinkDeviceRole).toBool() ||
                          !index.data(DevicesListModel::AccessProblemRole).toString().isEmpty();
    qDebug() << sourceRow << index.data(DevicesListModel::NameRole) << "is IOLink" << accepted;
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
    qDebug() << Q_FUNC_INFO << "row, source row" << row << sourceRow;
    return sourceRow;
}

int DevicesFilterModel::getFilteredRow(int row) const
{
    const int filteredRow = sourceModel() ? mapFromSource(sourceModel()->index(row, 0)).row() : -1;
    qDebug() << Q_FUNC_INFO << "row, filtered row" << row << filteredRow;
    return filteredRow;
}

void DevicesFilterModel::sortListView()
{
    sort(0, Qt::AscendingOrder);
}
