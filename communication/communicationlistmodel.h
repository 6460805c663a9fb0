#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>

// One logged ISDU request or answer.
class CommunicationEntry
{
    Q_GADGET

public:
    enum Command : quint32
    {
        Read = 0,
        Write = 1
    };
    Q_ENUM(Command)
    enum Origin : quint32
    {
        Local = 0,
        Remote = 1
    };
    Q_ENUM(Origin)

    Command command = Read;
    QByteArray message;
    Origin origin = Local;
    quint32 index = 0;
    quint32 subIndex = 0;
    quint32 payloadLength = 0;
};

// The log of a device's ISDU exchanges for a debugging view. Only a view or a test adds rows.
class CommunicationListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The role numbers are these values themselves, not offsets from Qt::UserRole.
    enum Role
    {
        CommandRole = 0,
        MessageRole = 1,
        OriginRole = 2,
        IndexRole = 3,
        SubIndexRole = 4,
        PayloadLengthRole = 5
    };

    explicit CommunicationListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void clear();

public slots:
    void addEntry(int index, int subIndex, CommunicationEntry::Origin origin,
                  CommunicationEntry::Command command, const QByteArray &message = QByteArray());

private:
    QList<CommunicationEntry> m_entries;
};
