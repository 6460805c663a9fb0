#include "devices/serialportregistry.h"

#include "mavrocomm.h"

#include <QFileInfo>
#include <QMutexLocker>

SerialPortRegistry &SerialPortRegistry::instance()
{
    static SerialPortRegistry registry;
    return registry;
}

QString SerialPortRegistry::deviceKey(const QString &devicePath)
{
    const QString canonical = QFileInfo(devicePath).canonicalFilePath();
    return canonical.isEmpty() ? devicePath : canonical;
}

int SerialPortRegistry::portNumber(const QString &devicePath, QString *error)
{
    const QString key = deviceKey(devicePath);
    QMutexLocker locker(&m_mutex);
    const auto known = m_numbers.constFind(key);
    if (known != m_numbers.constEnd()) {
        return known.value();
    }
    const int number = FirstPortNumber + m_numbers.size();
    if (number > LastPortNumber) {
        if (error) {
            *error = QStringLiteral("No free port number for %1: at most %2 ports in one run.")
                         .arg(devicePath)
                         .arg(LastPortNumber - FirstPortNumber + 1);
        }
        return -1;
    }
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    const QByteArray path = devicePath.toLocal8Bit();
    if (comm_SetPortDevice(static_cast<uint8_t>(number), path.constData(), text) != 0) {
        if (error) {
            *error = QString::fromLocal8Bit(text);
        }
        return -1;
    }
    m_numbers.insert(key, number);
    m_ports[number].devicePath = devicePath;
    return number;
}

QString SerialPortRegistry::devicePath(int portNumber) const
{
    QMutexLocker locker(&m_mutex);
    return m_ports.value(portNumber).devicePath;
}

bool SerialPortRegistry::beginProbe(int portNumber)
{
    QMutexLocker locker(&m_mutex);
    Port &port = m_ports[portNumber];
    if (port.probing || port.claimGeneration != 0) {
        return false;
    }
    port.probing = true;
    return true;
}

void SerialPortRegistry::endProbe(int portNumber)
{
    QMutexLocker locker(&m_mutex);
    m_ports[portNumber].probing = false;
    m_probeEnded.wakeAll();
}

quint64 SerialPortRegistry::claim(int portNumber)
{
    QMutexLocker locker(&m_mutex);
    m_ports[portNumber].claimGeneration = ++m_lastGeneration;
    return m_lastGeneration;
}

void SerialPortRegistry::release(int portNumber, quint64 generation)
{
    QMutexLocker locker(&m_mutex);
    Port &port = m_ports[portNumber];
    if (port.claimGeneration == generation) {
        port.claimGeneration = 0;
    }
}

bool SerialPortRegistry::isClaimed(int portNumber) const
{
    QMutexLocker locker(&m_mutex);
    return m_ports.value(portNumber).claimGeneration != 0;
}

void SerialPortRegistry::waitForProbe(int portNumber)
{
    QMutexLocker locker(&m_mutex);
    while (m_ports.value(portNumber).probing) {
        m_probeEnded.wait(&m_mutex);
    }
}
