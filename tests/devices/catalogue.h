#pragma once

// IODD folders made from the demo IODD, for matching devices against a catalogue.

#include "tests/catalogue/cataloguescan.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

inline QString demoFolder()
{
    return QStringLiteral(PARVELLA_BINARY_DIR "/demo");
}

inline QString demoIoddName()
{
    return QStringLiteral("Norvane-SmartSensor-20261222-IODD1.1.xml");
}

inline QString demoProductId()
{
    return QStringLiteral("NV-SS24-M12");
}

// Copies the demo IODD with its pictures into folder, with releaseDate and the icon file
// name replaced when given. False when something could not be copied.
inline bool copyDemoIodd(const QString &folder, const QString &releaseDate = QString(),
                         const QString &iconName = QString())
{
    if (!QDir().mkpath(folder)) {
        return false;
    }
    const QDir demo(demoFolder());
    for (const QString &picture : demo.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        const QString target =
            iconName.isEmpty() || picture != "Norvane-SmartSensor-icon.png" ? picture : iconName;
        if (!QFile::copy(demo.filePath(picture), folder + '/' + target)) {
            return false;
        }
    }
    QFile source(demo.filePath(demoIoddName()));
    if (!source.open(QIODevice::ReadOnly)) {
        return false;
    }
    QByteArray xml = source.readAll();
    if (!releaseDate.isEmpty()) {
        xml.replace("releaseDate=\"2026-12-22\"", "releaseDate=\"" + releaseDate.toUtf8() + '"');
    }
    if (!iconName.isEmpty()) {
        xml.replace("deviceIcon=\"Norvane-SmartSensor-icon.png\"",
                    "deviceIcon=\"" + iconName.toUtf8() + '"');
    }
    QFile target(folder + '/' + demoIoddName());
    return target.open(QIODevice::WriteOnly) && target.write(xml) == xml.size();
}
