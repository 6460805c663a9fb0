#pragma once

// A communication handler on a worker thread of its own, talking to the simulated adapter over
// a pseudo-terminal, with the variables of the simulated sensor, and a log of what the handler
// and the tasks signal, in the order they signal it, on whichever thread.

#include "communication/communicationqueue.h"
#include "communication/communicationtask.h"
#include "communication/mavrocommcommunicationhandler.h"
#include "communication/serialportdescription.h"
#include "devicemodel/iolinkwrapper.h"
#include "tests/communication/taskfixture.h"
#include "tests/mavrocomm/simulatedadapter.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QtTest>

#include <memory>

// The built-in sensor with the teach-in status indexes and the system commands the handler
// follows up.
inline mavrosim::Options sensorOptions()
{
    mavrosim::Options options = quickOptions();
    std::string text = mavrosim::defaultSensorText();
    const std::string builtInCommands = "syscmd 0x80 0x81 0x82 0xA0";
    text.replace(text.find(builtInCommands), builtInCommands.size(),
                 "syscmd 0x10 0x40 0x41 0x80 0x81 0x82 0xA0\n"
                 "isdu 59 0 ro u8 7\n"
                 "isdu 204 0 ro u8 9\n"
                 "isdu 80 0 rw octets 00112233445566778899aabbccddeeff max 16");
    options.sensor = mavrosim::SensorConfig();
    std::string error;
    if (!mavrosim::parseSensorText(text, "test sensor", options.sensor, error)) {
        qFatal("sensor: %s", error.c_str());
    }
    return options;
}

class SignalLog
{
public:
    struct Entry
    {
        QString name;
        QVariantList arguments;
        qint64 atMs;
    };

    SignalLog() { m_clock.start(); }

    void record(const QString &name, const QVariantList &arguments = QVariantList())
    {
        QMutexLocker locker(&m_mutex);
        m_entries.append({name, arguments, m_clock.elapsed()});
    }
    QList<Entry> entries() const
    {
        QMutexLocker locker(&m_mutex);
        return m_entries;
    }
    QList<Entry> entries(const QString &name) const
    {
        QList<Entry> found;
        for (const Entry &entry : entries()) {
            if (entry.name == name) {
                found << entry;
            }
        }
        return found;
    }
    int count(const QString &name) const { return entries(name).size(); }
    QStringList names() const
    {
        QStringList result;
        for (const Entry &entry : entries()) {
            result << entry.name;
        }
        return result;
    }
    void clear()
    {
        QMutexLocker locker(&m_mutex);
        m_entries.clear();
    }

    // Records every result signal of handler, directly on the thread that emits it.
    void watch(CommunicationHandler *handler)
    {
        using H = CommunicationHandler;
        auto on = [handler](auto signal, auto slot) {
            QObject::connect(handler, signal, handler, slot, Qt::DirectConnection);
        };
        on(&H::valueReceived, [this](QByteArray data) { record("value", {data}); });
        on(&H::writeFinished, [this] { record("written"); });
        on(&H::errorOccurred, [this](QString text) { record("error", {text}); });
        on(&H::connectionError, [this](QString text) { record("connectionError", {text}); });
        on(&H::processDataReceived, [this](QByteArray data) { record("processData", {data}); });
        on(&H::uploadRequestReceived, [this] { record("upload"); });
        on(&H::readRequestReceived, [this](QList<uint> indexes) {
            QVariantList list;
            for (uint index : indexes) {
                list << index;
            }
            record("readRequest", list);
        });
        on(&H::alertReceived, [this](QString text) { record("alert", {text}); });
        on(&H::exchangeLogged, [this](CommunicationEntry entry) {
            record("logged", {uint(entry.origin), uint(entry.command), entry.index, entry.subIndex,
                              entry.message, entry.errorText});
        });
        on(&H::eventReceived, [this](uint code, ushort mode, ushort type) {
            record("event", {code, uint(mode), uint(type)});
        });
    }

    // Records the outcome of task as "finished <label>" with success and error text.
    void watch(CommunicationTask *task, const QString &label)
    {
        QObject::connect(
            task, &CommunicationTask::finished, task,
            [this, label](bool success, uint, uint, QString errorText) {
                record("finished " + label, {success, errorText});
            },
            Qt::DirectConnection);
    }

private:
    mutable QMutex m_mutex;
    QElapsedTimer m_clock;
    QList<Entry> m_entries;
};

// The handler on its worker thread, given the link of a connected adapter (or none).
class HandlerRig
{
public:
    HandlerRig(uint8_t port, bool connectLink = true, mavrosim::Options options = sensorOptions())
        : adapter(port, true, std::move(options))
        , handler(new MavroCommCommunicationHandler(
              SerialPortDescription::fromDevicePath(adapter.adapter.devicePath())))
    {
        log.watch(handler);
        handler->moveToThread(&worker);
        worker.start();
        if (connectLink) {
            handler->setLink(adapter.link);
        }
    }
    ~HandlerRig()
    {
        QMetaObject::invokeMethod(
            handler, [this] { delete handler; }, Qt::BlockingQueuedConnection);
        worker.quit();
        worker.wait();
        // The tasks that never ran are deleted on this thread.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool isReady() const { return adapter.ready; }
    mavrosim::Simulator &sim() { return adapter.adapter.sim(); }

    void add(CommunicationTask *task)
    {
        MavroCommCommunicationHandler *target = handler;
        QMetaObject::invokeMethod(target, [target, task] { target->addTask(task); });
    }
    CommunicationTask *read(VariableWrapper *variable, quint32 subindex, const QString &label)
    {
        auto *task = new CommunicationTask(variable, subindex, CommunicationTask::Read);
        log.watch(task, label);
        add(task);
        return task;
    }
    CommunicationTask *write(VariableWrapper *variable, quint32 subindex, const QByteArray &payload,
                             const QString &label)
    {
        auto *task = new CommunicationTask(variable, subindex, CommunicationTask::Write, payload);
        log.watch(task, label);
        add(task);
        return task;
    }
    // Runs slot on the worker and waits for it.
    void invoke(void (CommunicationHandler::*slot)())
    {
        MavroCommCommunicationHandler *target = handler;
        QMetaObject::invokeMethod(
            target, [target, slot] { (target->*slot)(); }, Qt::BlockingQueuedConnection);
    }
    // Waits until the handler has nothing queued or running.
    bool waitIdle(int timeoutMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (handler->getQueue()->count() > 0) {
            if (clock.elapsed() > timeoutMs) {
                return false;
            }
            QTest::qWait(5);
        }
        return true;
    }

    ConnectedAdapter adapter;
    QThread worker;
    MavroCommCommunicationHandler *handler;
    SignalLog log;
};

// The variables of the simulated sensor, as the device model wraps them.
struct SensorVariables
{
    SensorVariables()
        : wrappers(QStringLiteral(PARVELLA_SOURCE_DIR "/tests/communication/data/sensor.xml"))
    {
    }
    VariableWrapper *operator()(const QString &id) const
    {
        VariableWrapper *wrapper = wrappers.variable(id);
        if (!wrapper) {
            qFatal("no variable %s", qPrintable(id));
        }
        return wrapper;
    }
    WrapperFixture wrappers;
};

inline QString demoIoddPath()
{
    return QStringLiteral(PARVELLA_BINARY_DIR "/demo/Norvane-SmartSensor-20261222-IODD1.1.xml");
}

// Makes the simulated sensor answer every variable of a device model with zeros of its
// length, whole or by subindex as the model reads it.
inline void addSensorEntries(const IOLinkWrapper &model, mavrosim::SensorConfig &sensor)
{
    const auto lengthOf = [](const VariableWrapper::Record *record) {
        const quint32 octets =
            record->byteLength ? record->byteLength : (record->bitLength + 7) / 8;
        return size_t(qMax<quint32>(1, octets));
    };
    for (const VariableWrapper *variable : model.getVariableWrappers()) {
        QList<quint32> subindexes{0};
        if (variable->hasSubindexAccess()) {
            subindexes += variable->getReferencedSubindexes();
        }
        for (quint32 subindex : subindexes) {
            const VariableWrapper::Record *record = variable->findBySubindex(subindex);
            if (!record) {
                continue;
            }
            mavrosim::IsduEntry entry;
            entry.index = variable->getIndex();
            entry.subindex = uint8_t(subindex);
            entry.access = mavrosim::Access::ReadWrite;
            entry.kind = mavrosim::ValueKind::Octets;
            entry.value = mavrosim::Bytes(lengthOf(record), 0);
            entry.maxLength = entry.value.size();
            sensor.entries.push_back(entry);
        }
    }
}
