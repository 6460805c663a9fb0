#pragma once

#include "devices/sensorevent.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QUrl>

// Every event of the session, oldest first, as the event panel and its export show them. An
// event that appeared stays active until its device reports it gone, or until the device is no
// longer connected (nobody watches it then). Lives on the UI thread; texts follow the UI
// language.
class EventHistoryModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(int activeCount READ getActiveCount NOTIFY countChanged)

public:
    enum Roles
    {
        TimeRole = Qt::UserRole,
        CodeRole,
        CodeTextRole,
        ModeTextRole,
        SeverityRole,
        SeverityTextRole,
        TextRole,
        DescriptionRole,
        ActiveRole,
        DeviceRole,
    };

    // The oldest events go beyond this, so that a sensor that floods does not exhaust memory.
    static constexpr int MaxEvents = 10000;

    explicit EventHistoryModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void addEvent(const SensorEvent &event);
    // The device is no longer connected: its events are no longer active.
    void endActiveEvents(const QString &deviceId);
    void setLanguage(const QString &language);
    int getActiveCount() const;
    const SensorEvent &eventAt(int row) const { return m_rows.at(row).event; }
    bool isActive(int row) const { return m_rows.at(row).active; }

    Q_INVOKABLE void clear();
    // One line per event, tab-separated under a header line: time, severity, mode, code, text,
    // active, device.
    Q_INVOKABLE QString exportText() const;
    // Writes exportText() to a local file; the reason when that failed, else empty.
    Q_INVOKABLE QString saveToFile(const QUrl &url) const;

signals:
    void countChanged();

private:
    struct Row
    {
        SensorEvent event;
        bool active = false;
    };
    void announceRow(int row);

    QList<Row> m_rows;
    QString m_language = QStringLiteral("en");
};
