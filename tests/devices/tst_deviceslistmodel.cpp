#include "base/applicationsettings.h"
#include "catalogue.h"
#include "catalogue/ioddlistmodel.h"
#include "devices/deviceitem.h"
#include "devices/devicesfiltermodel.h"
#include "devices/deviceslistmodel.h"
#include "devices/savedsensorstore.h"
#include "simulatedport.h"
#include "testdevice.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestDevicesListModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void emptyScanTogglesScanningAndArmsTheTimer();
    void rowsShowTheirItems();
    void sameIdReplacesTheDeviceOnce();
    void connectingDisconnectsTheOthers();
    void aScanUpdatesTheRowsInPlace();
    void disconnectDuringConnectWins();
    void lostCurrentDeviceIsReleased();
    void selectionIsAnnouncedWhenItsItemChanges();
    void removeRefusesAndDisconnects();
    void filterHidesWhatIsNoIOLinkDevice();
    void sortingOrdersByFlagsNameAndId();
    void savedSensorsAreNeverKept();

private:
    QString m_catalogueFolder;
    QTemporaryDir m_dir;
};

void TestDevicesListModel::initTestCase()
{
    qputenv("PARVELLA_SYSTEM_PORTS", "0");
    qunsetenv("PARVELLA_EXTRA_PORTS");
    if (!QFile::exists(demoFolder() + '/' + demoIoddName())) {
        QSKIP("the demo IODD folder is not built");
    }
    m_catalogueFolder = m_dir.filePath("catalogue");
    QVERIFY(copyDemoIodd(m_catalogueFolder));
}

void TestDevicesListModel::emptyScanTogglesScanningAndArmsTheTimer()
{
    IODDListModel catalogue(m_catalogueFolder);
    QVERIFY(scanned(catalogue));
    DevicesListModel model(&catalogue);
    QSignalSpy scanning(&model, &DevicesListModel::scanningChanged);
    model.startScan();
    QTRY_COMPARE(scanning.count(), 2);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.isScanning());
    QVERIFY(model.isRescanTimerActive());
}

void TestDevicesListModel::rowsShowTheirItems()
{
    IODDListModel catalogue(m_catalogueFolder);
    QVERIFY(scanned(catalogue));
    DevicesListModel model(&catalogue);
    model.addDevice(new TestDevice("/dev/ttyUSB0", true, {"", demoProductId(), "", "SN-7"}));
    QCOMPARE(model.rowCount(), 1);
    const QModelIndex row = model.index(0);
    QCOMPARE(row.data(DevicesListModel::NameRole).toString(),
             QStringLiteral("SmartSensor NV-SS24"));
    QVERIFY(row.data(DevicesListModel::IconRole).toString().startsWith("file:///"));
    QCOMPARE(row.data(DevicesListModel::AddressRole).toString(), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(row.data(DevicesListModel::SerialRole).toString(), QStringLiteral("SN-7"));
    QCOMPARE(row.data(DevicesListModel::IdRole).toString(), QStringLiteral("/dev/ttyUSB0"));
    QVERIFY(row.data(DevicesListModel::HasIODDRole).toBool());
    QVERIFY(row.data(DevicesListModel::IsIOLinkDeviceRole).toBool());
    QVERIFY(row.data(DevicesListModel::AccessibleRole).toBool());
    QVERIFY(!row.data(DevicesListModel::ConnectedRole).toBool());
    QVERIFY(!row.data(DevicesListModel::ConnectingRole).toBool());
    QVERIFY(!row.data(DevicesListModel::PreviouslyConnectedRole).toBool());
    QVERIFY(!row.data(Qt::DisplayRole).isValid());
    QVERIFY(!model.index(1).data(DevicesListModel::NameRole).isValid());
    QCOMPARE(model.roleNames().value(DevicesListModel::IdRole), QByteArray("id"));
    QCOMPARE(int(DevicesListModel::IdRole), 267);
}

void TestDevicesListModel::sameIdReplacesTheDeviceOnce()
{
    IODDListModel catalogue(m_catalogueFolder);
    QVERIFY(scanned(catalogue));
    DevicesListModel model(&catalogue);
    QPointer<TestDevice> first = new TestDevice("/dev/ttyUSB0", true);
    model.addDevice(first);
    auto *second = new TestDevice("/dev/ttyUSB0", true);
    model.addDevice(second);
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(first.isNull());
    QCOMPARE(model.itemAt(0)->getDevice(), second);

    // One change of the new device is one refresh of its row, not two.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.connectToDevice(0);
    QCOMPARE(second->getState(), QStringLiteral("connecting"));
    QCOMPARE(changed.count(), 1);
}

void TestDevicesListModel::connectingDisconnectsTheOthers()
{
    IODDListModel catalogue(m_catalogueFolder);
    QVERIFY(scanned(catalogue));
    DevicesListModel model(&catalogue);
    auto *first = new TestDevice("/dev/ttyUSB0", true);
    auto *second = new TestDevice("/dev/ttyUSB1", true);
    model.addDevice(first);
    model.addDevice(second);
    QSignalSpy current(&model, &DevicesListModel::currentDeviceChanged);

    model.connectToDevice(1);
    QCOMPARE(model.getCurrentDevice(), second);
    QCOMPARE(second->connectRequests, 1);
    QCOMPARE(first->connectRequests, 0);
    QCOMPARE(current.count(), 1);
    QVERIFY(!model.isRescanTimerActive());
    QVERIFY(model.index(1).data(DevicesListModel::ConnectingRole).toBool());

    // Connecting another row while one connects: the first gives up at once, whatever its
    // worker is doing, and only the second is current.
    model.connectToDevice(0);
    QCOMPARE(second->getState(), QStringLiteral("notConnected"));
    QCOMPARE(first->getState(), QStringLiteral("connecting"));
    QCOMPARE(model.getCurrentDevice(), first);
    QCOMPARE(current.count(), 3);
    QVERIFY(!model.index(1).data(DevicesListModel::ConnectingRole).toBool());

    // A device that is not the current one never keeps a link: the list disconnects it.
    second->setState("connected");
    QCOMPARE(second->getState(), QStringLiteral("notConnected"));
    QCOMPARE(model.getCurrentDevice(), first);

    // A row outside the list connects nothing, and disconnects the others as any connect does.
    model.connectToDevice(5);
    QCOMPARE(model.getCurrentDevice(), nullptr);
    QCOMPARE(first->getState(), QStringLiteral("notConnected"));
}

void TestDevicesListModel::disconnectDuringConnectWins()
{
    IODDListModel catalogue(m_catalogueFolder);
    QVERIFY(scanned(catalogue));
    DevicesListModel model(&catalogue);
    auto *device = new TestDevice("/dev/ttyUSB0", true);
    model.addDevice(device);
    QSignalSpy current(&model, &DevicesListModel::currentDeviceChanged);
    model.connectToDevice(0);
    model.disconnectCurrentDevice();
    QCOMPARE(device->getState(), QStringLiteral("notConnected"));
    QCOMPARE(model.getCurrentDevice(), nullptr);
    QCOMPARE(current.count(), 2);
    // The worker's late report of its connect finds no current device to take it.
    device->setState("connected");
    QCOMPARE(device->getState(), QStringLiteral("notConnected"));
    QCOMPARE(model.getCurrentDevice(), nullptr);
}

void TestDevicesListModel::aScanUpdatesTheRowsInPlace()
{
    // One port that the scan finds again, with a sensor behind it.
    SimulatedPort port(demoSensorOptions());
    QVERIFY(port.isStarted());
    qputenv("PARVELLA_EXTRA_PORTS", port.path.toLocal8Bit());
    const auto cleanUp = qScopeGuard([] { qunsetenv("PARVELLA_EXTRA_PORTS"); });
    IODDListModel catalogue(m_catalogueFolder);
    QVERIFY(scanned(catalogue));
    DevicesListModel model(&catalogue);
    QPointer<TestDevice> gone = new TestDevice("/dev/ttyUSB9", true);
    QPointer<TestDevice> stale = new TestDevice(port.path, true);
    auto *connected = new TestDevice("/dev/ttyUSB1", true);
    model.addDevice(gone);
    model.addDevice(stale);
    model.addDevice(connected);
    QPointer<DeviceItem> found = model.itemAt(1);
    QPointer<DeviceItem> connectedItem = model.itemAt(2);
    model.connectToDevice(2);
    connected->setState("connected");
    model.setCurrentIndex(1);

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy index(&model, &DevicesListModel::currentIndexChanged);
    QSignalSpy scanning(&model, &DevicesListModel::scanningChanged);
    model.startScan();
    // Nothing goes before the scan has seen which ports are there.
    QCOMPARE(model.rowCount(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(scanning.count(), 2, 20000);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(removed.count(), 1);
    QVERIFY(gone.isNull());
    QCOMPARE(model.rowCount(), 2);
    // The found port keeps its row and item, with the device the scan identified.
    QVERIFY(found);
    QCOMPARE(model.itemAt(0), found.data());
    QVERIFY(stale.isNull());
    QVERIFY(found->getDevice() && found->getDevice()->isIdentified());
    QCOMPARE(found->getProductName(), QStringLiteral("SmartSensor NV-SS24"));
    // The selection stays on its item, the connected row with its device, though the scan
    // leaves the connected adapter alone.
    QCOMPARE(model.getSelectedItem(), found.data());
    QCOMPARE(model.getCurrentIndex(), 0);
    QCOMPARE(index.count(), 0);
    QCOMPARE(model.itemAt(1), connectedItem.data());
    QCOMPARE(model.getCurrentDevice(), connected);
    // While a device is connected no periodic scan runs.
    QVERIFY(!model.isRescanTimerActive());

    // A second report for the connected adapter is dropped.
    QPointer<TestDevice> again = new TestDevice("/dev/ttyUSB1", true);
    model.addDevice(again);
    QVERIFY(again.isNull());
    QCOMPARE(model.itemAt(1)->getDevice(), connected);
}

void TestDevicesListModel::lostCurrentDeviceIsReleased()
{
    IODDListModel catalogue(m_catalogueFolder);
    QVERIFY(scanned(catalogue));
    DevicesListModel model(&catalogue);
    auto *device = new TestDevice("/dev/ttyUSB0", true);
    model.addDevice(device);
    model.connectToDevice(0);
    device->setState("connected");
    QSignalSpy current(&model, &DevicesListModel::currentDeviceChanged);
    device->setState("notConnected");
    QCOMPARE(model.getCurrentDevice(), nullptr);
    QCOMPARE(current.count(), 1);
}

void TestDevicesListModel::selectionIsAnnouncedWhenItsItemChanges()
{
    IODDListModel catalogue(m_catalogueFolder);
    QVERIFY(scanned(catalogue));
    DevicesListModel model(&catalogue);
    QSignalSpy index(&model, &DevicesListModel::currentIndexChanged);
    // An index set before its row is there: the row before it changes nothing, the row that
    // comes to stand at it is announced.
    model.setCurrentIndex(1);
    QCOMPARE(index.count(), 1);
    model.addDevice(new TestDevice("/dev/ttyUSB0", true));
    QCOMPARE(index.count(), 1);
    model.addDevice(new TestDevice("/dev/ttyUSB3", true));
    QCOMPARE(index.count(), 2);
    QCOMPARE(model.getSelectedItem()->getId(), QStringLiteral("/dev/ttyUSB3"));
    // Rows after it change nothing.
    model.addDevice(new TestDevice("/dev/ttyUSB4", true));
    QCOMPARE(index.count(), 2);

    // The scan finds none of these ports: their rows go, the selection with its row.
    QSignalSpy scanning(&model, &DevicesListModel::scanningChanged);
    model.startScan();
    QTRY_COMPARE(scanning.count(), 2);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.getSelectedItem(), nullptr);
    QCOMPARE(model.getCurrentIndex(), -1);
    QCOMPARE(index.count(), 3);
}

void TestDevicesListModel::removeRefusesAndDisconnects()
{
    IODDListModel catalogue(m_catalogueFolder);
    QVERIFY(scanned(catalogue));
    DevicesListModel model(&catalogue);
    auto *device = new TestDevice("/dev/ttyUSB0", true);
    model.addDevice(device);
    QVERIFY(!model.remove(0));
    QVERIFY(!model.remove(3));
    QVERIFY(!model.removeRows(0, 2));

    model.connectToDevice(0);
    device->setState("connected");
    emit device->syncTasksFinished();
    QVERIFY(model.itemAt(0)->isPreviouslyConnected());
    QSignalSpy current(&model, &DevicesListModel::currentDeviceChanged);
    QPointer<TestDevice> guard(device);
    QVERIFY(model.remove(0));
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(guard.isNull());
    QCOMPARE(model.getCurrentDevice(), nullptr);
    QCOMPARE(current.count(), 1);
}

void TestDevicesListModel::filterHidesWhatIsNoIOLinkDevice()
{
    IODDListModel catalogue(m_catalogueFolder);
    QVERIFY(scanned(catalogue));
    DevicesListModel model(&catalogue);
    DevicesFilterModel filter;
    filter.setSourceModel(&model);
    // A port without sensor and without IODD, then a sensor.
    model.addDevice(new TestDevice("/dev/ttyS0", false, {"", "", "ttyS0", ""}));
    model.addDevice(new TestDevice("/dev/ttyUSB0", true, {"", "SOME-ID", "Sensor", ""}));
    QCOMPARE(filter.rowCount(), 1);
    QCOMPARE(filter.index(0, 0).data(DevicesListModel::NameRole).toString(),
             QStringLiteral("Sensor"));
    QCOMPARE(filter.getSourceRow(0), 1);
    QCOMPARE(filter.getFilteredRow(1), 0);
    QCOMPARE(filter.getFilteredRow(0), -1);
    // A port that cannot be opened stays in sight with its reason.
    auto *locked = new TestDevice("/dev/ttyACM0", false, {"", "", "ttyACM0", ""});
    locked->accessProblem = "No permission to open /dev/ttyACM0";
    model.addDevice(locked);
    QCOMPARE(filter.rowCount(), 2);
    QCOMPARE(filter.index(1, 0).data(DevicesListModel::AccessProblemRole).toString(),
             locked->accessProblem);

    filter.setFilterActive(false);
    QCOMPARE(filter.rowCount(), 3);
    QCOMPARE(filter.getFilteredRow(0), 0);
    QCOMPARE(filter.getSourceRow(1), 1);
    filter.setFilterActive(true);
    QCOMPARE(filter.rowCount(), 2);
}

void TestDevicesListModel::sortingOrdersByFlagsNameAndId()
{
    IODDListModel catalogue(m_catalogueFolder);
    QVERIFY(scanned(catalogue));
    DevicesListModel model(&catalogue);
    DevicesFilterModel filter(false);
    filter.setSourceModel(&model);
    auto *saved = new DeviceItem;
    QVERIFY(saved->fromJsonString("saved", R"({"id":"saved","productName":"Zeta"})"));
    model.addDevice(new TestDevice("b", true, {"", "", "beta", ""}));
    model.addDevice(new TestDevice("a2", true, {"", "", "Alpha", ""}));
    model.addDevice(new TestDevice("a1", true, {"", "", "Alpha", ""}));
    auto *connected = new TestDevice("c", true, {"", "", "gamma", ""});
    model.addDevice(connected);
    model.addDeviceItem(saved);
    model.connectToDevice(3);
    connected->setState("connected");

    filter.sortListView();
    QStringList order;
    for (int row = 0; row < filter.rowCount(); ++row) {
        order << filter.index(row, 0).data(DevicesListModel::IdRole).toString();
    }
    // Previously connected, then connected, then accessible; capitals sort first.
    QCOMPARE(order, QStringList({"saved", "c", "a1", "a2", "b"}));
}

void TestDevicesListModel::savedSensorsAreNeverKept()
{
    SavedSensorStore::saveSensor(nullptr);
    QVERIFY(SavedSensorStore::readSavedSensors().isEmpty());
    SavedSensorStore::removeSavedSensor("anything");
    QVERIFY(SavedSensorStore::readSavedSensors().isEmpty());
}

QTEST_GUILESS_MAIN(TestDevicesListModel)
#include "tst_deviceslistmodel.moc"
