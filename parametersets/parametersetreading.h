#pragma once

#include "parametersets/isdulink.h"
#include "parametersets/parameterscope.h"
#include "parametersets/parameterset.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class IODeviceT;
class IOLinkDevice;
class IOLinkWrapper;
class ParameterValues;

// A failure of a request in words: the ISDU error code with its meaning in the IODD's texts
// ("0x8023 Access denied"), else the link's text.
QString failureText(const IsduResult &result, const IODeviceT *document);
// "0x8041 Inconsistent parameter set", or the code alone where the IODD names none.
QString isduErrorText(quint16 code, const IODeviceT *document);
// The vendor and device id of a read of the direct parameter page (octets 7 and 8, 9 to 11)
// into sensor; false with the reason in error.
bool takeSensorIds(const IsduResult &page, const IODeviceT *document, SensorIdentityRecord *sensor,
                   QString *error);

// Reads a connected sensor's parameter set: the vendor and device id of its direct parameter
// page, then every parameter of the scope, one after another, each with its name and its
// value as shown (a parameter that cannot be read with the reason). The device model takes
// the values read, so that the views show them.
class ParameterSetReading : public QObject
{
    Q_OBJECT

public:
    // The link's device is connected and has its model; the scope is of that model.
    ParameterSetReading(IsduLink *link, const ParameterScope &scope, QObject *parent = nullptr);
    ~ParameterSetReading() override;

    void start();
    // Reads the scope's set through link, tells each step to progress and hands the finished
    // reading to done; the reading goes afterwards, or with owner.
    static void read(IsduLink *link, const ParameterScope &scope, QObject *owner,
                     const std::function<void(int done)> &progress,
                     const std::function<void(const ParameterSetReading &reading)> &done);
    // Complete once finished: every target of the scope has its entry.
    const ParameterSet &getSet() const { return m_set; }
    // Why the ids could not be read; empty when they were.
    QString getIdsError() const { return m_idsError; }

    // A set with the device's identity strings, its IODD, the time and the model's
    // language, without entries or ids.
    static ParameterSet emptySet(const IOLinkDevice &device);

signals:
    void progress(int done, int total);
    void finished();

private:
    bool takeResult(int position, const IsduResult &result);

    IsduLink *m_link;
    QList<ParameterTarget> m_targets;
    QPointer<IOLinkWrapper> m_model;
    // Used only while the model is there.
    std::unique_ptr<ParameterValues> m_values;
    ParameterSet m_set;
    QString m_idsError;
};
