#include "devices/deviceslistmodel.h"

DevicesListModel::DevicesListModel(IODDListModel *ioddModel, QObject *parent)
    : QAbstractListModel(parent)
    , m_ioddModel(ioddModel)
{
}

int DevicesListModel::rowCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return 0;
}

QVariant DevicesListModel::data(const QModelIndex &index, int role) const
{
    Q_UNUSED(index)
    Q_UNUSED(role)
    return {};
}
