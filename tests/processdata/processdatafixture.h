#pragma once

#include "devicemodel/iolinkwrapper.h"
#include "iodd/iodevicet.h"
#include "iodd/processdataelements.h"
#include "processdata/processdataitemwrapper.h"
#include "processdata/processdatarefwrapper.h"
#include "processdata/processdatawrapper.h"

#include <QByteArray>
#include <QString>

#include <memory>

// What the process data tests share: the demo IODD, frames written in hex, and the device
// model that the program builds for an IODD, with its process data wrappers.
namespace ProcessDataFixture {

inline const QString demoIodd =
    QStringLiteral(PARVELLA_SOURCE_DIR "/demo/Norvane-SmartSensor-20261222-IODD1.1.xml");

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The model of the IODD at path; null when the file could not be read.
inline std::unique_ptr<IOLinkWrapper> loadModel(const QString &path)
{
    std::unique_ptr<IODeviceT> document = IOLinkWrapper::loadDocument(path, QStringLiteral("en"));
    if (!document->loadError.isEmpty()) {
        return nullptr;
    }
    return std::make_unique<IOLinkWrapper>(std::move(document));
}

// Ends the test run when the IODD cannot be loaded: every test after it would only fail.
inline std::unique_ptr<IOLinkWrapper> load(const QString &path)
{
    std::unique_ptr<IOLinkWrapper> model = loadModel(path);
    if (!model) {
        qFatal("cannot load %s", qPrintable(path));
    }
    return model;
}

inline ProcessDataItemWrapper *findItem(const IOLinkWrapper &model, const QString &id)
{
    return IOLinkWrapper::findProcessDataItemById(model.getProcessDataWrappers(), id);
}

// The reference that shows item, or null.
inline ProcessDataRefWrapper *findRef(const IOLinkWrapper &model,
                                      const ProcessDataItemWrapper *item)
{
    for (ProcessDataRefWrapper *ref : model.getProcessDataRefWrappers()) {
        if (ref->getItem() == item) {
            return ref;
        }
    }
    return nullptr;
}

// Decodes a frame with every process data wrapper, as if it arrived interval ms after the one
// before.
inline void feed(const IOLinkWrapper &model, const QByteArray &frame, qint64 interval)
{
    for (ProcessDataWrapper *processData : model.getProcessDataWrappers()) {
        processData->setData(frame, interval);
    }
}

} // namespace ProcessDataFixture
