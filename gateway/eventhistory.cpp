/*
 * Appends at the back and trims from the front, so event 1001 pushes out event 1.
 */
#include "gateway/eventhistory.h"

void EventHistory::add(const GatewayEvent &event)
{
    m_events.push_back(event);
    while (m_events.size() > size_t(Capacity)) {
        m_events.pop_front();
    }
}

QList<GatewayEvent> EventHistory::events() const
{
    return QList<GatewayEvent>(m_events.begin(), m_events.end());
}
