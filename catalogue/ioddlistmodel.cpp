#include "catalogue/ioddlistmodel.h"

IODDListModel::IODDListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int IODDListModel::rowCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return 0;
}

QVariant IODDListModel::data(const QModelIndex &index, int role) const
{
    Q_UNUSED(index)
    Q_UNUSED(role)
    return {};
}
