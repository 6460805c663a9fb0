#pragma once

#include "processdata/processdatawrapper.h"
#include "tools/parvella-iodd/processdatasession.h"

#include <QByteArray>
#include <QString>

#include <memory>

// What the process data tests share: the demo IODD, frames written in hex, and loading an IODD
// into the wrappers the program builds.
namespace ProcessDataFixture {

inline const QString demoIodd =
    QStringLiteral(PARVELLA_SOURCE_DIR "/demo/Norvane-SmartSensor-20261222-IODD1.1.xml");

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Ends the test run when the IODD cannot be loaded: every test after it would only fail.
inline std::unique_ptr<ProcessDataSession> load(const QString &path)
{
    auto session = std::make_unique<ProcessDataSession>();
    QString error;
    if (!session->load(path, QStringLiteral("en"), &error)) {
        qFatal("%s", qPrintable(error));
    }
    return session;
}

// Decodes a frame with every process data wrapper, as if it arrived interval ms after the one
// before.
inline void feed(const ProcessDataSession &session, const QByteArray &frame, qint64 interval)
{
    for (ProcessDataWrapper *processData : session.processData()) {
        processData->setData(frame, interval);
    }
}

} // namespace ProcessDataFixture
