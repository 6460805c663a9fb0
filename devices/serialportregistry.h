#pragma once

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QWaitCondition>

#include <functional>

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
    // taken or the library refuses the path. A device asked for by another path than before
    // (a link made anew to a terminal whose number came back) keeps its number, and the
    // library opens it by the new path.
    int portNumber(const QString &devicePath, QString *error = nullptr);
    // The device path that a number was given to; empty for a number not handed out.
    QString devicePath(int portNumber) const;

    // Marks the port as being probed; false (nothing marked) while it is claimed or probed,
    // after waiting up to waitMs for it to be given up (a link still being closed, another
    // scan's probe).
    bool beginProbe(int portNumber, int waitMs = 0);
    void endProbe(int portNumber);

    // Claims the port for a connection and returns the claim's generation. A claim made while
    // a probe runs, or while an earlier claim's link is still being closed, is granted; its
    // holder waits with waitUntilFree() before it opens the link.
    quint64 claim(int portNumber);
    // Gives the claim of that generation up; the other claims stay.
    void release(int portNumber, quint64 generation);
    bool isClaimed(int portNumber) const;
    // Blocks until no probe of the port runs and no claim earlier than generation (0: none) is
    // held, or until stillWanted() (asked every 100 ms) turns false; true when the port is
    // free. The library numbers a link by its port, so that an earlier holder still closing
    // its link would close the new one.
    bool waitUntilFree(int portNumber, quint64 generation,
                       const std::function<bool()> &stillWanted);

    // What names a device: symbolic links and the device they name give the same key.
    static QString deviceKey(const QString &devicePath);

private:
    SerialPortRegistry() = default;

    struct Port
    {
        QString devicePath;
        bool probing = false;
        QSet<quint64> claims;
    };

    mutable QMutex m_mutex;
    QWaitCondition m_probeEnded;
    QWaitCondition m_released;
    QHash<QString, int> m_numbers;
    QHash<int, Port> m_ports;
    quint64 m_lastGeneration = 0;
};
