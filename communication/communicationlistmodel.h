#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QDateTime>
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
    QDateTime time;
    // Why an answer did not come; empty for a request or an answer that came.
    QString errorText;
};
Q_DECLARE_METATYPE(CommunicationEntry)

// The log of a device's ISDU exchanges for the communication view: each request and each
// answer (or failure) of a read or write, the latest MaxEntries of them. Lives on the UI
// thread; the communication handler reports the exchanges (exchangeLogged).
class CommunicationListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    // The role numbers are these values themselves, not offsets from Qt::UserRole.
    enum Role
    {
        CommandRole = 0,
        MessageRole = 1,
        OriginRole = 2,
        IndexRole = 3,
        SubIndexRole = 4,
        PayloadLengthRole = 5,
        TimeRole = 6,
        ErrorRole = 7,
        // The message as hexadecimal octets, "0A 0B".
        MessageTextRole = 8
    };

    static constexpr int MaxEntries = 5000;

    explicit CommunicationListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void clear();
    // One line per entry, tab-separated: time, origin, command, index, subindex, octets, error.
    Q_INVOKABLE QString toText() const;

public slots:
    void addEntry(int index, int subIndex, CommunicationEntry::Origin origin,
                  CommunicationEntry::Command command, const QByteArray &message = QByteArray());
    void addLogged(const CommunicationEntry &entry);

signals:
    void countChanged();

private:
    QList<CommunicationEntry> m_entries;
};
