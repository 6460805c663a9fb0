#pragma once

// One fault of the simulated adapter or sensor, met by the program (the device list, its
// device and worker) at one phase of a connection: what the device ends in, what the user is
// told, how long it takes, how long the UI thread was ever held, and whether the next connect
// works once the fault is gone. Shared by tst_devicefaults and bench_devicefaults.

#include "catalogue.h"
#include "catalogue/ioddlistmodel.h"
#include "communication/communicationhandler.h"
#include "communication/communicationtask.h"
#include "devicemodel/iolinkwrapper.h"
#include "devices/deviceitem.h"
#include "devices/deviceslistmodel.h"
#include "devices/iolinkdevice.h"
#include "mavrosim/simulator.h"
#include "simulatedport.h"
#include "uiwatch.h"
#include "variables/variablewrapper.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

enum class FaultPhase
{
    Sync,
    Poll,
    Write
};

inline const char *phaseName(FaultPhase phase)
{
    switch (phase) {
    case FaultPhase::Sync:
        return "sync";
    case FaultPhase::Poll:
        return "poll";
    case FaultPhase::Write:
        return "write";
    }
    return "";
}

// A fault as a change of the simulator's faults, or the simulator stopped (and started again
// on the same path). Counted faults hold for every confirmation of the phase's requests: ISDU
// read starts while synchronising, status reads while polling, ISDU write starts for a write.
struct AdapterFault
{
    QString name;
    std::function<void(mavrosim::Faults &, uint64_t requestCount)> change;
    bool counted = true;
    enum Stop
    {
        None,
        Kill,
        KillAndRestart
    } stop = None;
};

inline QList<AdapterFault> everyAdapterFault()
{
    using F = mavrosim::Faults;
    const int all = F::always;
    return {
        {"silent", [=](F &f, uint64_t) { f.silent = all; }},
        {"error-channel 0x8011", [=](F &f, uint64_t) { f.errorChannel = all; }},
        {"wrong-channel", [=](F &f, uint64_t) { f.wrongChannel = all; }},
        {"wrong-code", [=](F &f, uint64_t) { f.wrongCode = all; }},
        {"short-length", [=](F &f, uint64_t) { f.shortLength = all; }},
        {"cut-payload 0", [=](F &f, uint64_t) { f.cutPayload = all; }},
        {"checksum-errors", [=](F &f, uint64_t) { f.checksumErrors = all; }},
        {"lost-confirmation", [=](F &f, uint64_t) { f.lostConfirmations = all; }},
        {"delayed 3000",
         [=](F &f, uint64_t) {
             f.delayed = 1;
             f.delayedMs = 3000;
         }},
        {"garbage 55AA",
         [=](F &f, uint64_t) {
             f.garbage = 1;
             f.garbageBytes = {0x55, 0xAA};
         }},
        {"one wrong-code", [=](F &f, uint64_t) { f.wrongCode = 1; }},
        {"five checksum-errors", [=](F &f, uint64_t) { f.checksumErrors = 5; }},
        {"late 1500", [=](F &f, uint64_t) { f.lateMs = 1500; }, false},
        {"split 2", [=](F &f, uint64_t) { f.splitGapMs = 2; }, false},
        {"hang-up", [=](F &f, uint64_t count) { f.disconnectAfter = int(count) + 2; }, false},
        {"never-operate", [=](F &f, uint64_t) { f.neverOperate = true; }, false},
        {"sensor-silent", [=](F &f, uint64_t) { f.sensorSilent = true; }, false},
        {"refuse-set", [=](F &f, uint64_t) { f.sensor.refuseSet = true; }, false},
        {"refuse-index 215", [=](F &f, uint64_t) { f.sensor.refusedIndex = 215; }, false},
        {"kill", {}, false, AdapterFault::Kill},
        {"kill and restart", {}, false, AdapterFault::KillAndRestart},
    };
}

inline AdapterFault adapterFault(const QString &name)
{
    for (const AdapterFault &fault : everyAdapterFault()) {
        if (fault.name == name) {
            return fault;
        }
    }
    qFatal("no fault %s", qPrintable(name));
    return {};
}

struct FaultOutcome
{
    QString endState;
    // What the user was told since the fault, in order.
    QStringList alerts;
    // From the fault to the end state (for one that stays connected: to the end of the watch).
    qint64 msToEnd = -1;
    qint64 uiLongestGapMs = -1;
    bool nextConnectWorks = false;
    // Requests the simulator received from the fault to the end state.
    qint64 requestsAfterFault = -1;
};

// The simulated demo sensor on a symbolic link that stays when the simulator is started again.
class RestartableSensor
{
public:
    RestartableSensor()
    {
        linkPath = m_dir.filePath("ttyFAULT0");
        start();
        number = SerialPortRegistry::instance().portNumber(linkPath);
    }
    ~RestartableSensor() { stop(); }

    bool start()
    {
        mavrosim::Options options = demoSensorOptions();
        options.linkPath = linkPath.toStdString();
        m_simulator = std::make_unique<mavrosim::Simulator>(std::move(options));
        std::string error;
        m_started = m_simulator->start(error);
        return m_started;
    }
    void stop()
    {
        if (m_simulator) {
            m_simulator->stop();
            m_simulator.reset();
        }
    }
    bool isRunning() const { return bool(m_simulator); }
    mavrosim::Simulator &sim() { return *m_simulator; }
    void setFaults(const std::function<void(mavrosim::Faults &)> &change)
    {
        mavrosim::Faults faults = m_simulator->getFaults();
        change(faults);
        m_simulator->setFaults(faults);
    }

    QString linkPath;
    int number = -1;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<mavrosim::Simulator> m_simulator;
    bool m_started = false;
};

class FaultRun
{
public:
    // How long a fault that ends nothing is watched: longer than the longest time a library
    // call may take while the adapter answers (an ISDU request), after which the device gives
    // a held-up call up.
    static constexpr int WatchMs = LibraryCallWatch::IsduBudgetMs + 2000;
    static constexpr int SettleMs = 40000;

    FaultRun(const QString &catalogueFolder)
        : m_catalogue(catalogueFolder)
        , m_model(&m_catalogue)
    {
        qputenv("PARVELLA_SYSTEM_PORTS", "0");
        qputenv("PARVELLA_EXTRA_PORTS", m_sensor.linkPath.toLocal8Bit());
    }

    FaultOutcome run(const AdapterFault &fault, FaultPhase phase)
    {
        FaultOutcome outcome;
        if (!scanned(m_catalogue) || !scan() || m_model.rowCount() != 1) {
            outcome.endState = "no sensor found";
            return outcome;
        }
        UiWatch watch;
        // The connections of this run go with it.
        QObject scope;
        QPointer<IOLinkDevice> device = m_model.itemAt(0)->getDevice();
        QElapsedTimer sinceFault;
        QStringList alerts;
        QObject::connect(device, &IOLinkDevice::alertTextChanged, &scope, [&](const QString &text) {
            if (sinceFault.isValid()) {
                alerts << text;
            }
        });
        const int command = phase == FaultPhase::Sync   ? 0x26
                            : phase == FaultPhase::Poll ? 0x22
                                                        : 0x24;
        uint64_t requestsAtFault = 0;
        const auto applyFault = [&] {
            sinceFault.start();
            requestsAtFault = m_sensor.sim().getRequestCount();
            if (fault.stop != AdapterFault::None) {
                m_sensor.stop();
                return;
            }
            const uint64_t requests = m_sensor.sim().getRequestCount();
            m_sensor.setFaults([&](mavrosim::Faults &faults) {
                fault.change(faults, requests);
                if (fault.counted) {
                    faults.onlyCommand = command;
                }
            });
        };

        bool writeDone = false;
        if (phase == FaultPhase::Sync) {
            QObject::connect(device, &IOLinkDevice::stateChanged, &scope, [&] {
                if (device->getState() == "syncing" && !sinceFault.isValid()) {
                    applyFault();
                }
            });
        }
        m_model.connectToDevice(0);
        if (phase != FaultPhase::Sync) {
            if (!QTest::qWaitFor([&] { return device && device->getState() == "connected"; },
                                 30000)) {
                outcome.endState = "did not connect";
                return outcome;
            }
            QTest::qWait(300);
            applyFault();
            if (phase == FaultPhase::Write) {
                VariableWrapper *tag =
                    device->getIOLinkWrapper()->findVariableWrapper("V_LocationTag");
                tag->setValue(QStringLiteral("fault"), 0);
                auto *task =
                    new CommunicationTask(tag, 0, CommunicationTask::Write, tag->toByteArray(0));
                QObject::connect(task, &CommunicationTask::finished, &scope,
                                 [&writeDone] { writeDone = true; });
                CommunicationHandler *handler = device->getCommunicationHandler();
                QMetaObject::invokeMethod(handler, [handler, task] { handler->addTask(task); });
            }
        }
        // Until the device gives up, or the fault has been met and ridden out.
        QTest::qWaitFor(
            [&] {
                if (!device || device->getState() == "notConnected") {
                    return true;
                }
                if (!sinceFault.isValid()) {
                    return false;
                }
                const bool met = phase != FaultPhase::Write || writeDone;
                return met && device->getState() == "connected" && sinceFault.elapsed() > WatchMs;
            },
            SettleMs);
        outcome.msToEnd = sinceFault.isValid() ? sinceFault.elapsed() : -1;
        if (m_sensor.isRunning() && sinceFault.isValid()) {
            outcome.requestsAfterFault = qint64(m_sensor.sim().getRequestCount() - requestsAtFault);
        }
        outcome.endState = device ? device->getState() : QStringLiteral("deleted");
        outcome.alerts = alerts;
        if (device && device->getState() != "notConnected") {
            m_model.disconnectCurrentDevice();
            // What an adapter that rides a fault out leaves once the sensor is disconnected.
            outcome.msToEnd = sinceFault.elapsed();
        }
        outcome.uiLongestGapMs = watch.longestGapMs();
        // A simulator that was killed stays away for the next connect, unless restarted.
        if (fault.stop == AdapterFault::Kill) {
            outcome.nextConnectWorks = nextConnectWorks();
            m_sensor.start();
        } else {
            if (fault.stop == AdapterFault::KillAndRestart) {
                QTest::qWait(1000);
                m_sensor.start();
            }
            outcome.nextConnectWorks = nextConnectWorks();
        }
        return outcome;
    }

    RestartableSensor &sensor() { return m_sensor; }

private:
    bool scan()
    {
        QSignalSpy scanning(&m_model, &DevicesListModel::scanningChanged);
        m_model.startScan();
        return QTest::qWaitFor([&] { return scanning.count() >= 2 && !m_model.isScanning(); },
                               60000);
    }

    // With the fault gone, a new scan and connect. An adapter that hung up is plugged in
    // again first.
    bool nextConnectWorks()
    {
        if (m_sensor.isRunning() && m_sensor.sim().isDisconnected()) {
            m_sensor.stop();
            m_sensor.start();
        }
        if (m_sensor.isRunning()) {
            m_sensor.setFaults([](mavrosim::Faults &faults) { faults = mavrosim::Faults(); });
        }
        // The worker may still be closing the old link against the fault.
        if (!QTest::qWaitFor(
                [&] { return !SerialPortRegistry::instance().isClaimed(m_sensor.number); },
                SettleMs) ||
            !scan() || m_model.rowCount() != 1) {
            return false;
        }
        QPointer<IOLinkDevice> device = m_model.itemAt(0)->getDevice();
        if (!device || !device->isIdentified()) {
            return false;
        }
        m_model.connectToDevice(0);
        const bool connected =
            QTest::qWaitFor([&] { return device && device->getState() == "connected"; }, 30000);
        m_model.disconnectCurrentDevice();
        // The link is closed before the next run probes the port.
        QTest::qWaitFor([&] { return !SerialPortRegistry::instance().isClaimed(m_sensor.number); },
                        SettleMs);
        return connected;
    }

    RestartableSensor m_sensor;
    IODDListModel m_catalogue;
    DevicesListModel m_model;
};
