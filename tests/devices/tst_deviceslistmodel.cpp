#include "base/applicationsettings.h"
#include "catalogue.h"
#include "catalogue/ioddlistmodel.h"
#include "devices/deviceitem.h"
#include "devices/devicesfiltermodel.h"
#include "devices/deviceslistmodel.h"
#include "devices/savedsensorstore.h"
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
    void manualScanKeepsTheConnectedRowFirst();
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
    second->setState("connecting");
    QCOMPARE(changed.count(), 1);
}

void TestDevicesListModel::connectingDisconnectsTheOthers()
{
    IODDListModel catalogue(m_catalogueFolder);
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

    model.connectToDevice(5);
    QCOMPARE(current.count(), 1);
    QCOMPARE(model.getCurrentDevice(), second);
}

void TestDevicesListModel::manualScanKeepsTheConnectedRowFirst()
{
    IODDListModel catalogue(m_catalogueFolder);
    DevicesListModel model(&catalogue);
    QPointer<TestDevice> other = new TestDevice("/dev/ttyUSB0", true);
    auto *connected = new TestDevice("/dev/ttyUSB1", true);
    model.addDevice(other);
    model.addDevice(connected);
    model.setCurrentIndex(1);
    model.connectToDevice(1);
    connected->setState("connected");
    QVERIFY(model.index(1).data(DevicesListModel::ConnectedRole).toBool());

    QSignalSpy scanning(&model, &DevicesListModel::scanningChanged);
    model.startScan();
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(other.isNull());
    QCOMPARE(model.itemAt(0)->getDevice(), connected);
    QCOMPARE(model.getCurrentIndex(), 0);
    QCOMPARE(model.getSelectedItem(), model.itemAt(0));
    QTRY_COMPARE(scanning.count(), 2);
    // While a device is connected no periodic scan runs.
    QVERIFY(!model.isRescanTimerActive());

    // A second report for the connected adapter is dropped.
    QPointer<TestDevice> again = new TestDevice("/dev/ttyUSB1", true);
    model.addDevice(again);
    QVERIFY(again.isNull());
    QCOMPARE(model.itemAt(0)->getDevice(), connected);
}

void TestDevicesListModel::lostCurrentDeviceIsReleased()
{
    IODDListModel catalogue(m_catalogueFolder);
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
    DevicesListModel model(&catalogue);
    model.addDevice(new TestDevice("/dev/ttyUSB0", true));
    model.setCurrentIndex(0);
    QVERIFY(model.getSelectedItem());

    QSignalSpy index(&model, &DevicesListModel::currentIndexChanged);
    model.startScan();
    QCOMPARE(model.getSelectedItem(), nullptr);
    QCOMPARE(index.count(), 1);

    // The same index comes to name a new row: announced as well.
    model.addDevice(new TestDevice("/dev/ttyUSB3", true));
    QCOMPARE(index.count(), 2);
    QCOMPARE(model.getSelectedItem()->getId(), QStringLiteral("/dev/ttyUSB3"));
    // Rows after it change nothing.
    model.addDevice(new TestDevice("/dev/ttyUSB4", true));
    QCOMPARE(index.count(), 2);
    QTRY_VERIFY(!model.isScanning());
}

void TestDevicesListModel::removeRefusesAndDisconnects()
{
    IODDListModel catalogue(m_catalogueFolder);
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
