#pragma once

// Sensors made from corpus IODDs (parvella-iodd sensorfile) behind simulated adapters, with
// their IODDs in the program's catalogue, for the views tests that connect them as a user does.
// A test that uses it needs PARVELLA_IODD_PATH (the tool) and links mavrosimcore.

#include "tests/devices/simulatedport.h"
#include "tests/qml/viewtestsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <memory>
#include <vector>

namespace CorpusViews {

inline QString corpusFolder()
{
    return QStringLiteral(PARVELLA_SHARED_DIR "/iodd-corpus");
}

// One corpus IODD (its path below the corpus) in the catalogue and its simulated sensor.
struct CorpusSensor
{
    QString relative;
    QString iodd;
    std::unique_ptr<SimulatedPort> port;
};

inline std::vector<CorpusSensor> &sensors()
{
    static std::vector<CorpusSensor> made;
    return made;
}

// Copies the IODD (and the pictures it names) into the catalogue and starts its sensor; false
// when the tool fails.
inline bool startSensor(const QString &relative, const QString &catalogue, const QString &scratch)
{
    const QFileInfo source(corpusFolder() + '/' + relative);
    const QString iodd = catalogue + '/' + source.fileName();
    if (!QDir().mkpath(catalogue) || !QFile::copy(source.filePath(), iodd)) {
        return false;
    }
    QFile xml(iodd);
    xml.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(xml.readAll());
    QRegularExpressionMatchIterator pictures =
        QRegularExpression(QStringLiteral("\"([^\"/]+\\.png)\"")).globalMatch(text);
    while (pictures.hasNext()) {
        const QString picture = pictures.next().captured(1);
        QFile::copy(source.dir().filePath(picture), catalogue + '/' + picture);
    }
    const QString sensorFile = scratch + '/' + source.completeBaseName() + ".sensor";
    QProcess tool;
    tool.start(QStringLiteral(PARVELLA_IODD_PATH), {"sensorfile", iodd, "--out", sensorFile});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
        qWarning() << "sensorfile failed:" << tool.readAllStandardError();
        return false;
    }
    mavrosim::Options options = quickOptions();
    std::string error;
    if (!mavrosim::loadSensorFile(sensorFile.toStdString(), options.sensor, error)) {
        qWarning() << error.c_str();
        return false;
    }
    sensors().push_back({relative, iodd, std::make_unique<SimulatedPort>(options)});
    return sensors().back().port->isStarted();
}

// The row of the device list for the sensor on a port, or null.
inline QQuickItem *deviceRowOf(const MainWindowDriver &driver, const QString &portPath)
{
    for (QQuickItem *row : MainWindowDriver::descendants(driver.item("devicesList"), "deviceRow")) {
        QQuickItem *address = driver.item("deviceAddress", row);
        if (address && portPath.endsWith(address->property("text").toString())) {
            return row;
        }
    }
    return nullptr;
}

} // namespace CorpusViews
