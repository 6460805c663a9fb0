#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <deque>

// One event as the gateway keeps it: a sensor's or its port's event as the adapter reported
// it, or the gateway's own note on a port (a sensor lost or back).
struct GatewayEvent
{
    enum Origin
    {
        Port,
        Device
    };

    QDateTime time;
    Origin origin = Device;
    // NOTICE, WARNING or ERROR.
    QString severity;
    int masterNumber = 0;
    int portNumber = 1;
    QString deviceAlias;
    // An IO-Link event has its code and mode (1 single shot, 2 disappears, 3 appears); the
    // gateway's own notes have neither.
    bool hasCode = false;
    quint16 code = 0;
    quint16 mode = 0;
    QString text;
};

// The latest events of every sensor of the gateway, oldest first; the oldest go when it is
// full. Lives on the gateway's thread.
class EventHistory
{
public:
    static constexpr int Capacity = 1000;

    void add(const GatewayEvent &event);
    QList<GatewayEvent> events() const;

private:
    std::deque<GatewayEvent> m_events;
};
