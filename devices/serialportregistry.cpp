#include "devices/serialportregistry.h"

#include "mavrocomm.h"

#include <QDeadlineTimer>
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
        // The same device under another name (a link made anew, the old one gone): the library
        // opens it by the name given now.
        Port &port = m_ports[known.value()];
        if (port.devicePath != devicePath) {
            char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
            const QByteArray path = devicePath.toLocal8Bit();
            if (comm_SetPortDevice(static_cast<uint8_t>(known.value()), path.constData(), text) ==
                0) {
                port.devicePath = devicePath;
            }
        }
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

bool SerialPortRegistry::beginProbe(int portNumber, int waitMs)
{
    QMutexLocker locker(&m_mutex);
    const QDeadlineTimer deadline(waitMs);
    const auto busy = [&] {
        const Port &port = m_ports[portNumber];
        return port.probing || !port.claims.isEmpty();
    };
    while (busy() && !deadline.hasExpired()) {
        // Woken by a release or the end of a probe; the slices see both.
        m_released.wait(&m_mutex, qMin<qint64>(100, qMax<qint64>(1, deadline.remainingTime())));
    }
    Port &port = m_ports[portNumber];
    if (port.probing || !port.claims.isEmpty()) {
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
    m_ports[portNumber].claims.insert(++m_lastGeneration);
    return m_lastGeneration;
}

void SerialPortRegistry::release(int portNumber, quint64 generation)
{
    QMutexLocker locker(&m_mutex);
    if (m_ports[portNumber].claims.remove(generation)) {
        m_released.wakeAll();
    }
}

bool SerialPortRegistry::isClaimed(int portNumber) const
{
    QMutexLocker locker(&m_mutex);
    return !m_ports.value(portNumber).claims.isEmpty();
}

bool SerialPortRegistry::waitUntilFree(int portNumber, quint64 generation,
                                       const std::function<bool()> &stillWanted)
{
    constexpr unsigned long SliceMs = 100;
    QMutexLocker locker(&m_mutex);
    const auto isFree = [&] {
        const Port port = m_ports.value(portNumber);
        if (port.probing) {
            return false;
        }
        for (quint64 claim : port.claims) {
            if (claim < generation) {
                return false;
            }
        }
        return true;
    };
    while (!isFree()) {
        if (!stillWanted()) {
            return false;
        }
        m_probeEnded.wait(&m_mutex, SliceMs);
    }
    return true;
}
