#pragma once

#include "iodd/iodevicet.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Helpers shared by the IODD tests: the fixture files under tests/iodd/data and small
// documents written on the fly.
namespace IoddTest {

inline QString dataPath(const QString &name)
{
    return QStringLiteral(PARVELLA_SOURCE_DIR "/tests/iodd/data/") + name;
}

// A document with the fixture standard definitions and the texts of both other languages, in
// language.
inline std::unique_ptr<IODeviceT> fixtureDocument(const QString &language)
{
    std::unique_ptr<IODeviceT> document(new IODeviceT);
    document->loadDocument(dataPath("std-definitions.xml"), IODeviceT::StandardDefinitions);
    document->loadDocument(dataPath("std-units.xml"), IODeviceT::StandardUnitDefinitions);
    for (const QString code : {"de", "fr"}) {
        document->loadDocument(dataPath("std-definitions-" + code + ".xml"),
                               IODeviceT::StandardDefinitionTexts);
        document->loadDocument(dataPath("std-units-" + code + ".xml"),
                               IODeviceT::UnitDefinitionTexts);
    }
    document->language = language;
    return document;
}

// The fixture standard definitions with the device IODD at path.
inline std::unique_ptr<IODeviceT> loadDevice(const QString &path, const QString &language = "en")
{
    std::unique_ptr<IODeviceT> document = fixtureDocument(language);
    document->loadDocument(path, IODeviceT::DeviceIodd);
    return document;
}

inline QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        return QString();
    }
    return path;
}

// A device IODD around the given DeviceFunction content (and external texts).
inline QByteArray deviceXml(const QByteArray &deviceFunction, const QByteArray &texts = {},
                            const QByteArray &version = "V1.0")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<IODevice xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
           "<DocumentInfo version=\"" +
           version + "\"/><ProfileBody><DeviceFunction>" + deviceFunction +
           "</DeviceFunction></ProfileBody><ExternalTextCollection>"
           "<PrimaryLanguage xml:lang=\"en\">" +
           texts + "</PrimaryLanguage></ExternalTextCollection></IODevice>";
}

// The resolved variable with this id, or null.
inline Variable *findVariable(const IODeviceT &document, const QString &id)
{
    for (Variable *variable : document.getVariables()) {
        if (variable->id == id) {
            return variable;
        }
    }
    return nullptr;
}

} // namespace IoddTest
