#include "base/applicationsettings.h"
#include "base/workerthreads.h"
#include "catalogue.h"
#include "catalogue/ioddlistmodel.h"
#include "communication/communicationhandler.h"
#include "communication/communicationmetatypes.h"
#include "communication/communicationqueue.h"
#include "devicemodel/iolinkwrapper.h"
#include "devices/deviceitem.h"
#include "devices/deviceslistmodel.h"
#include "devices/eventhistorymodel.h"
#include "devices/iolinkserialdevice.h"
#include "devices/serialdevicediscovery.h"
#include "devices/serialportregistry.h"
#include "languages/translationcatalogues.h"
#include "processdata/processdatahandler.h"
#include "processdata/processdataitemwrapper.h"
#include "processdata/processdatawrapper.h"
#include "simulatedport.h"
#include "variables/recorditemwrapper.h"
#include "variables/variablewrapper.h"

#include <QFile>
#include <QPointer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Keeps every core busy while it lives, as other builds and tests do on a shared machine.
class CpuLoad
{
public:
    CpuLoad()
    {
        for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i) {
            m_threads.emplace_back([this] {
                volatile quint64 spin = 0;
                while (!m_stop) {
                    ++spin;
                }
            });
        }
    }
    ~CpuLoad()
    {
        m_stop = true;
        for (std::thread &thread : m_threads) {
            thread.join();
        }
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

void offerPorts(const QStringList &paths)
{
    qputenv("PARVELLA_EXTRA_PORTS", paths.join(':').toLocal8Bit());
}

// Runs one scan of the list to its end.
bool scan(DevicesListModel &model)
{
    QSignalSpy scanning(&model, &DevicesListModel::scanningChanged);
    model.startScan();
    return QTest::qWaitFor([&] { return scanning.count() >= 2 && !model.isScanning(); }, 30000);
}

// The input item of the process data whose condition applies.
ProcessDataItemWrapper *appliedInput(IOLinkWrapper *model)
{
    for (ProcessDataWrapper *wrapper : model->getProcessDataWrappers()) {
        for (ProcessDataItemWrapper *item : wrapper->getItems()) {
            if (!item->isOutput() && item->conditionApplies()) {
                return item;
            }
        }
    }
    return nullptr;
}

} // namespace

class TestIOLinkDevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void connectSyncPollAndDisconnect();
    void linkLostOnTheWay_data();
    void linkLostOnTheWay();
    void connectingRightAfterCreation();
    void aLostConnectionKeepsTheProcessDataWindow();
    void portWithoutSensorIsNamedAfterThePort();
    void deviceDeletedWhileConnecting();
    void deviceDeletedWhileItsModelLoads();
    void portInUseIsNotProbed();
    void teardownRepeatedUnderLoad();
    void eventTexts_data();
    void eventTexts();
    void eventTextsAreTranslated();

private:
    QTemporaryDir m_dir;
};

void TestIOLinkDevice::initTestCase()
{
    qputenv("PARVELLA_SYSTEM_PORTS", "0");
    registerCommunicationMetaTypes();
    if (!QFile::exists(demoFolder() + '/' + demoIoddName())) {
        QSKIP("the demo IODD folder is not built");
    }
    QVERIFY(copyDemoIodd(m_dir.filePath("catalogue")));
}

void TestIOLinkDevice::connectSyncPollAndDisconnect()
{
    SimulatedPort port(demoSensorOptions());
    QVERIFY(port.isStarted());
    offerPorts({port.path});
    IODDListModel catalogue(m_dir.filePath("catalogue"));
    QVERIFY(scanned(catalogue));
    DevicesListModel model(&catalogue);

    QVERIFY(scan(model));
    QCOMPARE(model.rowCount(), 1);
    const QModelIndex row = model.index(0);
    QCOMPARE(row.data(DevicesListModel::NameRole).toString(),
             QStringLiteral("SmartSensor NV-SS24"));
    QCOMPARE(row.data(DevicesListModel::SerialRole).toString(), QStringLiteral("NV24-000815"));
    QVERIFY(row.data(DevicesListModel::HasIODDRole).toBool());
    QVERIFY(row.data(DevicesListModel::IsIOLinkDeviceRole).toBool());
    auto *device = qobject_cast<IOLinkSerialDevice *>(model.itemAt(0)->getDevice());
    QVERIFY(device);
    QCOMPARE(device->identifier(), port.path);
    QCOMPARE(device->getIoddPath(), m_dir.filePath("catalogue/" + demoIoddName()));

    QStringList states;
    connect(device, &IOLinkDevice::stateChanged, this, [&] { states << device->getState(); });
    QSignalSpy alerts(device, &IOLinkDevice::alertTextChanged);
    model.setCurrentIndex(0);
    model.connectToDevice(0);
    QCOMPARE(model.getCurrentDevice(), device);
    QTRY_COMPARE_WITH_TIMEOUT(device->getState(), QStringLiteral("connected"), 30000);
    QCOMPARE(states, QStringList({"connecting", "syncing", "connected"}));
    QVERIFY(row.data(DevicesListModel::ConnectedRole).toBool());

    // Every referenced variable was read from the sensor.
    QPointer<IOLinkWrapper> wrapper = device->getIOLinkWrapper();
    QVERIFY(wrapper);
    int read = 0;
    for (VariableWrapper *variable : wrapper->getVariableWrappers()) {
        const QList<quint32> referenced = variable->getReferencedSubindexes();
        if (variable->isReadable() && !referenced.isEmpty()) {
            QVERIFY2(variable->getValue(referenced.first()).isValid(),
                     qPrintable(variable->getId()));
            ++read;
        }
    }
    QCOMPARE(read, 27);
    QCOMPARE(wrapper->getSyncTasksRemaining(), 0);
    QCOMPARE(wrapper->findVariableWrapper("V_MeasurementFilter")->getValue(0), QVariant(8));
    QCOMPARE(wrapper->findVariableWrapper("V_OperatingHours")->getValue(0).toUInt(), 1234u);
    QCOMPARE(wrapper->findVariableWrapper("V_LocationTag")->getValue(0).toString(),
             QStringLiteral("***"));
    QVERIFY(model.itemAt(0)->isPreviouslyConnected());
    QCOMPARE(model.itemAt(0)->getSerialNumber(), QStringLiteral("NV24-000815"));

    // Process data is polled and decoded: switching signal 1 on, quality good.
    ProcessDataItemWrapper *input = appliedInput(wrapper);
    QVERIFY(input);
    QTRY_COMPARE_WITH_TIMEOUT(input->getRecordItem(4)->getValue(), QVariant(true), 5000);
    QCOMPARE(input->getRecordItem(2)->getValue(), QVariant(true));
    QCOMPARE(input->getRecordItem(3)->getValue(), QVariant(false));
    // ... and the output frame reaches the adapter.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            size_t length = 0;
            port.sim().withAdapter([&](mavrosim::Adapter &adapter) {
                length = adapter.getProcessDataOutput().size();
            });
            return length == 1;
        }(),
        5000);

    // Events: the IODD's own text, else the table's.
    port.sim().injectEvent(0xE4, 0x1804);
    QTRY_VERIFY_WITH_TIMEOUT(!alerts.isEmpty(), 5000);
    QCOMPARE(alerts.takeFirst().at(0).toString(),
             QString::fromUtf8("Event (Error): Short circuit at C/Q – check wire connection\n"
                               "Code: 0x1804\nMode: Appear"));
    port.sim().injectEvent(0xA4, 36000);
    QTRY_VERIFY_WITH_TIMEOUT(!alerts.isEmpty(), 5000);
    QCOMPARE(alerts.takeFirst().at(0).toString(),
             QStringLiteral("Event (Warning): Lens contaminated\nCode: 0x8CA0\nMode: Disappear"));

    // Both are in the session's history with the severity of the table and of the IODD; the
    // one that appeared is active until its device is no longer connected.
    EventHistoryModel *history = model.eventHistory();
    QCOMPARE(history->rowCount(), 2);
    QCOMPARE(history->eventAt(0).severity, SensorEvent::Error);
    QCOMPARE(history->eventAt(1).severity, SensorEvent::Warning);
    QCOMPARE(history->eventAt(1).deviceId, port.path);
    QVERIFY(history->isActive(0));
    QVERIFY(!history->isActive(1));

    // Disconnect: back to notConnected, the model gone, the port free again.
    model.disconnectCurrentDevice();
    QCOMPARE(model.getCurrentDevice(), nullptr);
    QTRY_COMPARE(device->getState(), QStringLiteral("notConnected"));
    QCOMPARE(states.last(), QStringLiteral("notConnected"));
    QCOMPARE(device->getIOLinkWrapper(), nullptr);
    QTRY_VERIFY(wrapper.isNull());
    // Asked for by the user: no process data window stays.
    QVERIFY(!device->keepsProcessData());
    QCOMPARE(model.getProcessDataDevice(), nullptr);
    QCOMPARE(history->getActiveCount(), 0);
    QTRY_VERIFY(!SerialPortRegistry::instance().isClaimed(port.number));
    QCOMPARE(port.operatingMode(), 0);

    // The scan that the UI starts after a disconnection finds the sensor again, and the next
    // one follows 10 s after it.
    QVERIFY(scan(model));
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(model.index(0).data(DevicesListModel::IsIOLinkDeviceRole).toBool());
    QVERIFY(model.isRescanTimerActive());
    QSignalSpy scanning(&model, &DevicesListModel::scanningChanged);
    QTest::qWait(8000);
    QCOMPARE(scanning.count(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(scanning.count() >= 1, 6000);
    QTRY_VERIFY_WITH_TIMEOUT(!model.isScanning(), 30000);
}

void TestIOLinkDevice::linkLostOnTheWay_data()
{
    QTest::addColumn<QString>("lostIn");
    QTest::addColumn<bool>("hangUp");
    QTest::addColumn<int>("requestsLeft");
    QTest::addColumn<QStringList>("expectedStates");
    // The adapter hangs up a few requests after the device enters the state. A synchronisation
    // cut short never passes through connected.
    QTest::newRow("hang-up while synchronising")
        << "syncing" << true << 6 << QStringList({"connecting", "syncing", "notConnected"});
    QTest::newRow("hang-up while polling")
        << "connected" << true << 20
        << QStringList({"connecting", "syncing", "connected", "notConnected"});
    // The user (or the list) disconnects while the model synchronises.
    QTest::newRow("disconnect while synchronising")
        << "syncing" << false << 0 << QStringList({"connecting", "syncing", "notConnected"});
}

void TestIOLinkDevice::linkLostOnTheWay()
{
    QFETCH(QString, lostIn);
    QFETCH(bool, hangUp);
    QFETCH(int, requestsLeft);
    QFETCH(QStringList, expectedStates);
    SimulatedPort port(demoSensorOptions());
    QVERIFY(port.isStarted());
    offerPorts({port.path});
    IODDListModel catalogue(m_dir.filePath("catalogue"));
    QVERIFY(scanned(catalogue));
    DevicesListModel model(&catalogue);
    QVERIFY(scan(model));
    IOLinkDevice *device = model.itemAt(0)->getDevice();
    QVERIFY(device && device->isIdentified());

    QStringList states;
    connect(device, &IOLinkDevice::stateChanged, this, [&] {
        states << device->getState();
        if (device->getState() != lostIn || states.count(lostIn) > 1) {
            return;
        }
        if (hangUp) {
            const auto after = int(port.sim().getRequestCount()) + requestsLeft;
            port.setFaults([after](mavrosim::Faults &faults) { faults.disconnectAfter = after; });
        } else {
            QTimer::singleShot(0, &model, &DevicesListModel::disconnectCurrentDevice);
        }
    });
    model.connectToDevice(0);
    QTRY_VERIFY_WITH_TIMEOUT(states.contains(lostIn), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(states.last(), QStringLiteral("notConnected"), 30000);
    QCOMPARE(states, expectedStates);
    QCOMPARE(port.sim().isDisconnected(), hangUp);
    // Released as if the user had disconnected; the model is gone and nothing is left queued.
    QCOMPARE(model.getCurrentDevice(), nullptr);
    QTRY_COMPARE(device->getIOLinkWrapper(), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!SerialPortRegistry::instance().isClaimed(port.number), 15000);
    QTRY_COMPARE(device->getCommunicationHandler()->getQueue()->getTasks().size(), 0);
    if (!hangUp) {
        QCOMPARE(port.operatingMode(), 0);
    }
    // A new scan is possible at once.
    QVERIFY(scan(model));
    QCOMPARE(model.rowCount(), 1);
}

// A device connected before its states have started (a tool makes it and connects at once):
// the connection handler's first signals must not pass by, even when the worker sends them
// before the device's thread returns to its event loop.
void TestIOLinkDevice::connectingRightAfterCreation()
{
    SimulatedPort port(demoSensorOptions());
    QVERIFY(port.isStarted());
    IOLinkSerialDevice device(SerialPortDescription::fromDevicePath(port.path));
    QVERIFY(device.isIdentified());
    device.setIoddPath(m_dir.filePath("catalogue/" + demoIoddName()));
    device.connectToDevice();
    QThread::msleep(500);
    QTRY_COMPARE_WITH_TIMEOUT(device.getState(), QStringLiteral("connected"), 30000);
    device.disconnectFromDevice();
    QTRY_COMPARE_WITH_TIMEOUT(device.getState(), QStringLiteral("notConnected"), 15000);
}

// The sensor goes while it is recorded: the recording ends with a mark, and what the window
// held stays (its model with it, but not as the device's model) through rescans, until the
// user clears it; a disconnect the user asks for keeps nothing.
void TestIOLinkDevice::aLostConnectionKeepsTheProcessDataWindow()
{
    SimulatedPort port(demoSensorOptions());
    QVERIFY(port.isStarted());
    offerPorts({port.path});
    IODDListModel catalogue(m_dir.filePath("catalogue"));
    DevicesListModel model(&catalogue);
    QVERIFY(scan(model));
    IOLinkDevice *device = model.itemAt(0)->getDevice();
    ProcessDataHandler *handler = device->processDataHandler();
    model.connectToDevice(0);
    QTRY_COMPARE_WITH_TIMEOUT(device->getState(), QStringLiteral("connected"), 30000);
    QCOMPARE(model.getProcessDataDevice(), device);
    QTemporaryDir dir;
    QVERIFY(handler->startRecording(QUrl::fromLocalFile(dir.filePath("lost.csv"))));
    QTRY_VERIFY_WITH_TIMEOUT(handler->getExportText().count('\n') > 20, 10000);

    QSignalSpy kept(device, &IOLinkDevice::keepsProcessDataChanged);
    const auto after = int(port.sim().getRequestCount()) + 1;
    port.setFaults([after](mavrosim::Faults &faults) { faults.disconnectAfter = after; });
    QTRY_COMPARE_WITH_TIMEOUT(device->getState(), QStringLiteral("notConnected"), 30000);
    QCOMPARE(model.getCurrentDevice(), nullptr);
    QVERIFY(device->keepsProcessData());
    QCOMPARE(kept.count(), 1);
    QCOMPARE(device->getIOLinkWrapper(), nullptr);
    QCOMPARE(model.getProcessDataDevice(), device);
    QVERIFY(!handler->isRecording());
    QFile file(dir.filePath("lost.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().trimmed().endsWith("Connection ended;"));
    const QString window = handler->getExportText();
    QVERIFY(window.count('\n') > 20);
    QVERIFY(!handler->getProcessDataRefs().isEmpty());
    QCOMPARE(handler->translate("TN_PD_ProcessValue"), QStringLiteral("Process value (distance)"));
    // The rescans keep its row and device.
    QVERIFY(scan(model));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.itemAt(0)->getDevice(), device);
    QCOMPARE(handler->getExportText(), window);

    // Cleared by the user: nothing kept.
    handler->clear();
    QVERIFY(!device->keepsProcessData());
    QCOMPARE(model.getProcessDataDevice(), nullptr);
    QVERIFY(handler->getProcessDataRefs().isEmpty());
}

void TestIOLinkDevice::portWithoutSensorIsNamedAfterThePort()
{
    mavrosim::Options options = demoSensorOptions();
    options.hasSensor = false;
    SimulatedPort port(options);
    QVERIFY(port.isStarted());
    offerPorts({port.path});
    IODDListModel catalogue(m_dir.filePath("catalogue"));
    QVERIFY(scanned(catalogue));
    DevicesListModel model(&catalogue);
    // The identification waits the library's ten seconds for the port state.
    QVERIFY(scan(model));
    QCOMPARE(model.rowCount(), 1);
    const QModelIndex row = model.index(0);
    // Named as Qt names listed ports: the path below /dev ("pts/2").
    QVERIFY(port.path.startsWith("/dev/"));
    QCOMPARE(row.data(DevicesListModel::NameRole).toString(), port.path.mid(5));
    QVERIFY(!row.data(DevicesListModel::IsIOLinkDeviceRole).toBool());
    QVERIFY(!row.data(DevicesListModel::HasIODDRole).toBool());
    QVERIFY(!model.itemAt(0)->getDevice()->isIdentified());
    // The link is closed again: the port is free for the next user.
    QCOMPARE(port.operatingMode(), 0);
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    const int16_t link = mst_Connect(port.number, port.number, text);
    QCOMPARE(link, port.number);
    mst_Disconnect(link, text);
}

void TestIOLinkDevice::deviceDeletedWhileConnecting()
{
    mavrosim::Options options = demoSensorOptions();
    SimulatedPort port(options);
    QVERIFY(port.isStarted());
    offerPorts({port.path});
    IODDListModel catalogue(m_dir.filePath("catalogue"));
    QVERIFY(scanned(catalogue));
    DevicesListModel model(&catalogue);
    QVERIFY(scan(model));
    QPointer<IOLinkDevice> device = model.itemAt(0)->getDevice();
    // Slow answers keep the worker inside the connect sequence for a while.
    port.setFaults([](mavrosim::Faults &faults) { faults.lateMs = 40; });
    model.connectToDevice(0);
    QTRY_COMPARE(device->getState(), QStringLiteral("connecting"));
    QTest::qWait(60);
    model.disconnectCurrentDevice();
    // The port goes: the rescan deletes its row, and the device with it, while its worker
    // still runs.
    offerPorts({});
    QVERIFY(scan(model));
    QVERIFY(device.isNull());
    QCOMPARE(model.rowCount(), 0);
    offerPorts({port.path});
    QVERIFY(scan(model));
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(!SerialPortRegistry::instance().isClaimed(port.number));
    QCOMPARE(port.operatingMode(), 0);
}

void TestIOLinkDevice::deviceDeletedWhileItsModelLoads()
{
    SimulatedPort port(demoSensorOptions());
    QVERIFY(port.isStarted());
    offerPorts({port.path});
    IODDListModel catalogue(m_dir.filePath("catalogue"));
    QVERIFY(scanned(catalogue));
    DevicesListModel model(&catalogue);
    QVERIFY(scan(model));
    QPointer<IOLinkDevice> device = model.itemAt(0)->getDevice();
    // Two hops after syncing begins: the second is queued behind the start of the IODD load,
    // so the device goes while its model loads.
    bool deleted = false;
    const auto deleteDevice = [&] {
        deleted = true;
        model.disconnectCurrentDevice();
        // The port goes: the rescan deletes the row and its device.
        offerPorts({});
        model.startScan();
    };
    connect(device, &IOLinkDevice::stateChanged, this, [&] {
        if (device->getState() == "syncing") {
            QMetaObject::invokeMethod(
                &model,
                [&] { QMetaObject::invokeMethod(&model, deleteDevice, Qt::QueuedConnection); },
                Qt::QueuedConnection);
        }
    });
    model.connectToDevice(0);
    QTRY_VERIFY_WITH_TIMEOUT(deleted, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(device.isNull(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!model.isScanning() && model.rowCount() == 0, 30000);
    offerPorts({port.path});
    QVERIFY(scan(model));
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(!SerialPortRegistry::instance().isClaimed(port.number));
    QCOMPARE(port.operatingMode(), 0);
}

void TestIOLinkDevice::portInUseIsNotProbed()
{
    SimulatedPort first(demoSensorOptions());
    SimulatedPort second(demoSensorOptions());
    QVERIFY(first.isStarted() && second.isStarted());
    offerPorts({first.path, second.path});
    IOLinkSerialDevice device(SerialPortDescription::fromDevicePath(first.path));
    device.setIoddPath(m_dir.filePath("catalogue/" + demoIoddName()));
    device.connectToDevice();
    QTRY_COMPARE_WITH_TIMEOUT(device.getState(), QStringLiteral("connected"), 30000);

    // A scan that was not told about the connected device (one queued before it connected).
    QThread thread;
    SerialDeviceDiscovery discovery;
    discovery.moveToThread(&thread);
    thread.start();
    QList<IOLinkDevice *> found;
    const auto cleanUp = qScopeGuard([&] {
        thread.quit();
        thread.wait();
        qDeleteAll(found);
    });
    connect(&discovery, &SerialDeviceDiscovery::deviceDiscovered, this,
            [&](IOLinkDevice *discovered) { found << discovered; });
    QSignalSpy scanning(&discovery, &SerialDeviceDiscovery::scanningChanged);
    discovery.startScan(nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(scanning.count(), 2, 30000);
    QTRY_COMPARE(found.size(), 1);
    QCOMPARE(found.at(0)->identifier(), second.path);
    QVERIFY(found.at(0)->isIdentified());

    // The live link was not touched: polling goes on.
    QCOMPARE(device.getState(), QStringLiteral("connected"));
    const uint64_t requests = first.sim().getRequestCount();
    QTRY_VERIFY(first.sim().getRequestCount() > requests + 5);
}

// Devices deleted, and whole device lists deleted with their scanning thread, at every moment
// of a connection, again and again while every core is busy: nothing waits for a worker, no
// worker posts to one that is going away, and every worker ends with its port released.
void TestIOLinkDevice::teardownRepeatedUnderLoad()
{
    SimulatedPort port(demoSensorOptions());
    QVERIFY(port.isStarted());
    offerPorts({port.path});
    QElapsedTimer longestTeardown;
    qint64 longestMs = 0;
    {
        IODDListModel catalogue(m_dir.filePath("catalogue"));
        QVERIFY(scanned(catalogue));
        const CpuLoad load;
        for (int round = 0; round < 24; ++round) {
            auto model = std::make_unique<DevicesListModel>(&catalogue);
            QVERIFY(scan(*model));
            QCOMPARE(model->rowCount(), 1);
            model->connectToDevice(0);
            // A moment of the connect, the synchronisation or the polling.
            QTest::qWait(int(QRandomGenerator::global()->bounded(1500)));
            longestTeardown.start();
            if (round % 2 == 0) {
                // The device goes with its row; the list scans on.
                model->disconnectCurrentDevice();
                model->startScan();
                longestMs = qMax(longestMs, longestTeardown.elapsed());
                QTest::qWait(int(QRandomGenerator::global()->bounded(300)));
            }
            longestTeardown.start();
            model.reset();
            longestMs = qMax(longestMs, longestTeardown.elapsed());
        }
    }
    qInfo() << "longest teardown on the UI thread:" << longestMs << "ms";
    // Every worker of the devices, the lists and the catalogue ends by itself.
    QVERIFY(WorkerThreads::waitForAll(60000));
    QCOMPARE(WorkerThreads::runningCount(), 0);
    QVERIFY(!SerialPortRegistry::instance().isClaimed(port.number));
    QCOMPARE(port.operatingMode(), 0);
}

void TestIOLinkDevice::eventTexts_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<ushort>("mode");
    QTest::addColumn<QString>("alert");
    QTest::newRow("table") << 0x1804u << ushort(3)
                           << QString::fromUtf8("Event (Error): Short circuit at C/Q – check "
                                                "wire connection\nCode: 0x1804\nMode: Appear");
    QTest::newRow("unknown code") << 0x7777u << ushort(1)
                                  << "Event (Unknown): Undefined\nCode: 0x7777\nMode: Single Shot";
    QTest::newRow("no mode") << 0xFF26u << ushort(0)
                             << "Event (Notification): Port status changed\nCode: 0xFF26\nMode: "
                                "Undefined";
}

void TestIOLinkDevice::eventTexts()
{
    QFETCH(uint, code);
    QFETCH(ushort, mode);
    QFETCH(QString, alert);
    // A device without model: the texts come from the table.
    SimulatedPort port;
    QVERIFY(port.isStarted());
    IOLinkSerialDevice device(SerialPortDescription::fromDevicePath(port.path));
    QSignalSpy alerts(&device, &IOLinkDevice::alertTextChanged);
    device.onEventReceived(code, mode);
    QCOMPARE(alerts.count(), 1);
    QCOMPARE(alerts.at(0).at(0).toString(), alert);
}

void TestIOLinkDevice::eventTextsAreTranslated()
{
    QTranslator german;
    QVERIFY(german.load(TranslationCatalogues::path("de")));
    QCoreApplication::installTranslator(&german);
    const auto cleanUp = qScopeGuard([&] { QCoreApplication::removeTranslator(&german); });
    SimulatedPort port;
    QVERIFY(port.isStarted());
    IOLinkSerialDevice device(SerialPortDescription::fromDevicePath(port.path));
    QSignalSpy alerts(&device, &IOLinkDevice::alertTextChanged);
    device.onEventReceived(0x7777, 0);
    device.onEventReceived(0xFF26, 3);
    QCOMPARE(alerts.at(0).at(0).toString(),
             QStringLiteral("Ereignis (Unbekannt): Unbestimmt\nCode: 0x7777\nModus: Unbestimmt"));
    QCOMPARE(
        alerts.at(1).at(0).toString(),
        QStringLiteral("Ereignis (Hinweis): Portstatus geändert\nCode: 0xFF26\nModus: Gekommen"));
}

QTEST_MAIN(TestIOLinkDevice)
#include "tst_iolinkdevice.moc"
