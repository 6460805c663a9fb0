#include "devices/devicesfiltermodel.h"

DevicesFilterModel::DevicesFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}
