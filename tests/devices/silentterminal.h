#pragma once

// A pseudo-terminal nobody answers on: a serial port without an adapter.

#include <QString>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

class SilentTerminal
{
public:
    SilentTerminal()
        : m_master(posix_openpt(O_RDWR | O_NOCTTY))
    {
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0) {
            path = QString::fromLocal8Bit(ptsname(m_master));
        }
    }
    ~SilentTerminal()
    {
        if (m_master >= 0) {
            close(m_master);
        }
    }
    SilentTerminal(const SilentTerminal &) = delete;
    SilentTerminal &operator=(const SilentTerminal &) = delete;

    // Empty when no terminal could be made.
    QString path;

private:
    int m_master;
};
