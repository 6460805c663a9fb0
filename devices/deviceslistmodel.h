#pragma once

#include <QAbstractListModel>

class IODDListModel;

// The sensors found behind the master adapters. Until device discovery exists the list is
// empty and there is never a current device.
class DevicesListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QObject *currentDevice READ getCurrentDevice NOTIFY currentDeviceChanged)

public:
    DevicesListModel(IODDListModel *ioddModel, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    QObject *getCurrentDevice() const { return nullptr; }

signals:
    void currentDeviceChanged();

private:
    IODDListModel *m_ioddModel = nullptr;
};
