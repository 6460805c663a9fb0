#pragma once

#include "menus/menuentry.h"

// One element of an array display: its position (from 1) and its value, an event code for
// V_DetailedDeviceStatus.
class ArrayEntry : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint index READ getIndex NOTIFY indexChanged)
    Q_PROPERTY(uint content READ getContent NOTIFY contentChanged)

public:
    ArrayEntry(quint32 index, QObject *parent = nullptr);

    quint32 getIndex() const { return m_index; }
    quint32 getContent() const { return m_content; }
    void setContent(quint32 content);

signals:
    void indexChanged();
    void contentChanged();

private:
    quint32 m_index;
    quint32 m_content = 65535;
};

// The elements of an array variable, shown one per line.
class MenuEntryArrayDisplay : public MenuEntry
{
    Q_OBJECT
    Q_PROPERTY(QList<QObject *> byteArray READ getByteArray NOTIFY valueChanged)

public:
    explicit MenuEntryArrayDisplay(VariableWrapper *variable, QObject *parent = nullptr);

    QString qmlFileName() const override;

    // The elements, each refreshed from the variable first once the device has given a value.
    QList<QObject *> getByteArray() const;
    int getElementCount() const { return m_elements.size(); }

private:
    QList<ArrayEntry *> m_elements;
};
