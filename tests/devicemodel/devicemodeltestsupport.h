#pragma once

#include "base/logging.h"
#include "devicemodel/iolinkwrapper.h"
#include "tests/iodd/ioddtestsupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <memory>

namespace DeviceModelTest {

inline QString demoIodd()
{
    return QStringLiteral(PARVELLA_SOURCE_DIR "/demo/Norvane-SmartSensor-20261222-IODD1.1.xml");
}

inline QString corpusDir()
{
    return QStringLiteral(PARVELLA_SHARED_DIR "/iodd-corpus");
}

// Every device IODD of the corpus (the text-only language files left out); empty without it.
inline QStringList corpusFiles()
{
    QStringList files;
    const QDir root(corpusDir());
    for (const QString &vendor : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir folder(root.filePath(vendor));
        for (const QString &name : folder.entryList({"*.xml", "*.XML"}, QDir::Files, QDir::Name)) {
            if (!name.contains(QRegularExpression("IODD1\\.1-[a-z]{2}\\.xml$"))) {
                files << folder.filePath(name);
            }
        }
    }
    return files;
}

// The model of the IODD at path in language, built the way the program builds it.
inline std::unique_ptr<IOLinkWrapper> model(const QString &path, const QString &language = "en")
{
    return std::make_unique<IOLinkWrapper>(path, language);
}

} // namespace DeviceModelTest
