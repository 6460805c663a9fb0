#pragma once

#include <QAbstractListModel>

// The IODDs found in the search folder. Until the catalogue scan exists the list is empty.
class IODDListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ getCount NOTIFY countChanged)

public:
    explicit IODDListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int getCount() const { return rowCount(); }

signals:
    void countChanged();
};
