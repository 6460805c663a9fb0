#pragma once

#include <QSortFilterProxyModel>

// The device list as the UI shows it: with the setting "app/filterUsbDevices" on, only the
// rows that are IO-Link devices and those whose port cannot be opened (with the reason).
class DevicesFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit DevicesFilterModel(bool filterActive = true, QObject *parent = nullptr);

    Q_INVOKABLE int getSourceRow(int row) const;
    Q_INVOKABLE int getFilteredRow(int row) const;
    Q_INVOKABLE void sortListView();

public slots:
    void setFilterActive(bool active);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    bool m_filterActive = true;
};
