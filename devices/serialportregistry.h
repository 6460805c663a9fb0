#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

// The library's COM port numbers of this run, one per device path, and who is talking to
// each port. Every path gets its own number the first time it is asked for, registered with
// the adapter library, and keeps it for the whole run, so that two ports never share a link
// number (the library's open-port table is keyed by it).
//
// A port is either probed (the identification of a newly found device, on the scanning
// thread) or claimed (a device is connecting, connected or still closing its link), never
// both: a probe of a claimed port would close the live link. Callable from any thread.
class SerialPortRegistry
{
public:
    static constexpr int FirstPortNumber = 1;
    static constexpr int LastPortNumber = 127;

    static SerialPortRegistry &instance();

    // The port number of the device path; -1 with a reason in *error when every number is
    // taken or the library refuses the path.
    int portNumber(const QString &devicePath, QString *error = nullptr);
    // The device path that a number was given to; empty for a number not handed out.
    QString devicePath(int portNumber) const;

    // Marks the port as being probed; false (nothing marked) while it is claimed or probed.
    bool beginProbe(int portNumber);
    void endProbe(int portNumber);

    // Claims the port for a connection and returns the claim's generation. A claim made while
    // a probe runs is granted; its holder waits with waitForProbe() before it opens the link.
    quint64 claim(int portNumber);
    // Gives the claim up, unless the port has been claimed again since (a newer generation).
    void release(int portNumber, quint64 generation);
    bool isClaimed(int portNumber) const;
    // Blocks until no probe of the port runs.
    void waitForProbe(int portNumber);

    // What names a device: symbolic links and the device they name give the same key.
    static QString deviceKey(const QString &devicePath);

private:
    SerialPortRegistry() = default;

    struct Port
    {
        QString devicePath;
        bool probing = false;
        quint64 claimGeneration = 0; // 0: not claimed
    };

    mutable QMutex m_mutex;
    QWaitCondition m_probeEnded;
    QHash<QString, int> m_numbers;
    QHash<int, Port> m_ports;
    quint64 m_lastGeneration = 0;
};
