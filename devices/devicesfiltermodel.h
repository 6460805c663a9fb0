#pragma once

#include <QSortFilterProxyModel>

// The device list as the UI shows it.
class DevicesFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit DevicesFilterModel(QObject *parent = nullptr);
};
