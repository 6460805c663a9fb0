#pragma once

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

// Collects the messages logged while it exists, instead of passing them on, so that a test can
// check what was logged (and that nothing else was). Messages may come from any thread.
class LogCapture
{
public:
    struct Message
    {
        QtMsgType type;
        QString text;
    };

    LogCapture()
    {
        current() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QList<Message> messages() const
    {
        QMutexLocker locker(&m_mutex);
        return m_messages;
    }
    void clear()
    {
        QMutexLocker locker(&m_mutex);
        m_messages.clear();
    }

    int count(QtMsgType type, const QString &pattern = QString()) const
    {
        const QRegularExpression expression(pattern);
        int n = 0;
        for (const Message &message : messages()) {
            if (message.type == type && message.text.contains(expression)) {
                ++n;
            }
        }
        return n;
    }
    bool contains(QtMsgType type, const QString &pattern) const { return count(type, pattern); }
    // Warnings, criticals and fatals: what a clean run must not log.
    int problems() const { return count(QtWarningMsg) + count(QtCriticalMsg) + count(QtFatalMsg); }
    QString dump() const
    {
        QString text;
        for (const Message &message : messages()) {
            text += QString::number(message.type) + ": " + message.text + '\n';
        }
        return text;
    }

private:
    static LogCapture *&current()
    {
        static LogCapture *capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (LogCapture *capture = current()) {
            QMutexLocker locker(&capture->m_mutex);
            capture->m_messages.append({type, text});
        }
    }

    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QList<Message> m_messages;
};
