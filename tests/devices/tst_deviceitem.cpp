#include "base/applicationsettings.h"
#include "catalogue.h"
#include "catalogue/ioddentry.h"
#include "catalogue/ioddlistmodel.h"
#include "devices/deviceitem.h"
#include "testdevice.h"

#include "../variables/logcapture.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

class TestDeviceItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void namesComeFromDeviceOrIodd_data();
    void namesComeFromDeviceOrIodd();
    void iconIsALocalFileUrl();
    void newestOfSeveralIoddsIsShown();
    void rescanToFolderWithoutIoddFallsBack();
    void entryLookupAnnouncesQueued();
    void replacedDeviceIsDeleted();
    void jsonRecordRoundTrip();
    void jsonRecordRefusals_data();
    void jsonRecordRefusals();

private:
    QTemporaryDir m_dir;
};

void TestDeviceItem::initTestCase()
{
    if (!QFile::exists(demoFolder() + '/' + demoIoddName())) {
        QSKIP("the demo IODD folder is not built");
    }
    // '#' and a blank: both must survive in the icon URL.
    QVERIFY(copyDemoIodd(m_dir.filePath("demo #1 folder")));
}

void TestDeviceItem::namesComeFromDeviceOrIodd_data()
{
    QTest::addColumn<QString>("deviceVendor");
    QTest::addColumn<QString>("deviceProduct");
    QTest::addColumn<QString>("productId");
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("product");

    QTest::newRow("device names win") << "Own vendor"
                                      << "Own product" << demoProductId() << "Own vendor"
                                      << "Own product";
    QTest::newRow("IODD fills the gaps") << ""
                                         << "" << demoProductId() << "Norvane Messtechnik GmbH"
                                         << "SmartSensor NV-SS24";
    QTest::newRow("no IODD, no names") << ""
                                       << ""
                                       << "UNKNOWN-ID"
                                       << ""
                                       << "";
}

void TestDeviceItem::namesComeFromDeviceOrIodd()
{
    QFETCH(QString, deviceVendor);
    QFETCH(QString, deviceProduct);
    QFETCH(QString, productId);
    QFETCH(QString, vendor);
    QFETCH(QString, product);

    IODDListModel catalogue;
    catalogue.setIoddSearchPath(m_dir.filePath("demo #1 folder"));
    QVERIFY(scanned(catalogue));
    DeviceItem item;
    item.setId("/dev/ttyUSB0");
    item.setIoddModel(&catalogue);
    auto *device =
        new TestDevice("/dev/ttyUSB0", true, {deviceVendor, productId, deviceProduct, "SN-1"});
    item.setDevice(device);

    QCOMPARE(device->parent(), &item);
    QCOMPARE(item.getVendorName(), vendor);
    QCOMPARE(item.getProductName(), product);
    QCOMPARE(item.getSerialNumber(), QStringLiteral("SN-1"));
    const bool matched = productId == demoProductId();
    QCOMPARE(item.getIoddEntry() != nullptr, matched);
    QCOMPARE(device->getIoddPath().isEmpty(), !matched);
    QVERIFY(item.isIOLinkDevice());
    QVERIFY(!item.isMultipleIODD());
}

void TestDeviceItem::iconIsALocalFileUrl()
{
    IODDListModel catalogue;
    catalogue.setIoddSearchPath(m_dir.filePath("demo #1 folder"));
    QVERIFY(scanned(catalogue));
    DeviceItem item;
    item.setIoddModel(&catalogue);
    item.setDevice(new TestDevice("/dev/ttyUSB0", true, {"", demoProductId(), "", ""}));

    const QUrl icon(item.getDeviceIcon());
    QVERIFY(icon.isLocalFile());
    QCOMPARE(icon.toLocalFile(), m_dir.filePath("demo #1 folder/Norvane-SmartSensor-icon.png"));
    QVERIFY(QFile::exists(icon.toLocalFile()));
    QVERIFY(item.getDeviceIcon().startsWith("file:///"));
    QVERIFY(!item.getDeviceIcon().startsWith("file:////"));
    QCOMPARE(QUrl(item.getDeviceSymbol()).toLocalFile(),
             m_dir.filePath("demo #1 folder/Norvane-SmartSensor-pic.png"));

    DeviceItem unknown;
    unknown.setIoddModel(&catalogue);
    unknown.setDevice(new TestDevice("/dev/ttyUSB1", false, {"", "OTHER", "", ""}));
    QCOMPARE(unknown.getDeviceIcon(), QStringLiteral("qrc:/icons/usb_black_24dp.svg"));
    QVERIFY(!unknown.isIOLinkDevice());
}

void TestDeviceItem::newestOfSeveralIoddsIsShown()
{
    QTemporaryDir dir;
    QVERIFY(copyDemoIodd(dir.filePath("a-older"), "2025-01-01", "older-icon.png"));
    QVERIFY(copyDemoIodd(dir.filePath("b-newer"), "2027-01-01", "newer-icon.png"));
    IODDListModel catalogue;
    catalogue.setIoddSearchPath(dir.path());
    QVERIFY(scanned(catalogue));
    QCOMPARE(catalogue.getCount(), 2);

    DeviceItem item;
    item.setIoddModel(&catalogue);
    item.setDevice(new TestDevice("/dev/ttyUSB0", true, {"", demoProductId(), "", ""}));
    QVERIFY(item.isMultipleIODD());
    QCOMPARE(QUrl(item.getDeviceIcon()).toLocalFile(), dir.filePath("b-newer/newer-icon.png"));
    QCOMPARE(item.getDevice()->getIoddPath(), dir.filePath("b-newer/" + demoIoddName()));
}

void TestDeviceItem::rescanToFolderWithoutIoddFallsBack()
{
    QTemporaryDir empty;
    IODDListModel catalogue;
    catalogue.setIoddSearchPath(m_dir.filePath("demo #1 folder"));
    QVERIFY(scanned(catalogue));
    DeviceItem item;
    item.setIoddModel(&catalogue);
    auto *device = new TestDevice("/dev/ttyUSB0", true, {"", demoProductId(), "Device name", ""});
    item.setDevice(device);
    QCOMPARE(item.getVendorName(), QStringLiteral("Norvane Messtechnik GmbH"));
    QVERIFY(!device->getIoddPath().isEmpty());

    QSignalSpy announced(&item, &DeviceItem::attributeChanged);
    catalogue.setIoddSearchPath(empty.path());
    QVERIFY(scanned(catalogue));
    QVERIFY(announced.count() >= 1);
    QCOMPARE(item.getIoddEntry(), nullptr);
    QCOMPARE(item.getVendorName(), QString());
    QCOMPARE(item.getProductName(), QStringLiteral("Device name"));
    QCOMPARE(item.getDeviceIcon(), QStringLiteral("qrc:/icons/usb_black_24dp.svg"));
    QCOMPARE(device->getIoddPath(), QString());
    QVERIFY(!item.isMultipleIODD());

    // And back: the names now come from the IODD.
    catalogue.setIoddSearchPath(m_dir.filePath("demo #1 folder"));
    QVERIFY(scanned(catalogue));
    QCOMPARE(item.getProductName(), QStringLiteral("SmartSensor NV-SS24"));
    QVERIFY(!device->getIoddPath().isEmpty());
}

void TestDeviceItem::entryLookupAnnouncesQueued()
{
    IODDListModel catalogue;
    catalogue.setIoddSearchPath(m_dir.filePath("demo #1 folder"));
    QVERIFY(scanned(catalogue));
    DeviceItem item;
    QVERIFY(item.fromJsonString("k", R"({"id":"k","productId":"NV-SS24-M12"})"));
    item.setIoddModel(&catalogue);
    QSignalSpy announced(&item, &DeviceItem::attributeChanged);
    QVERIFY(item.getIoddEntry());
    // Not from inside the getter that the list's data() and the filter call.
    QCOMPARE(announced.count(), 0);
    QVERIFY(announced.wait(1000));
    // The cached entry is not announced again.
    item.getIoddEntry();
    QTest::qWait(20);
    QCOMPARE(announced.count(), 1);
}

void TestDeviceItem::replacedDeviceIsDeleted()
{
    DeviceItem item;
    QPointer<TestDevice> first = new TestDevice("/dev/ttyUSB0", true, {"", "P", "First", "S1"});
    item.setDevice(first);
    auto *second = new TestDevice("/dev/ttyUSB0", true, {"", "P", "Second", ""});
    item.setDevice(second);
    QVERIFY(first.isNull());
    QCOMPARE(item.getDevice(), second);
    // The first name stays; an empty serial number does not wipe a known one.
    QCOMPARE(item.getProductName(), QStringLiteral("First"));
    QCOMPARE(item.getSerialNumber(), QStringLiteral("S1"));

    QSignalSpy connection(&item, &DeviceItem::connectionChanged);
    second->setState("connected");
    QCOMPARE(connection.count(), 1);
    QVERIFY(item.isConnected());
}

void TestDeviceItem::jsonRecordRoundTrip()
{
    DeviceItem item;
    QVERIFY(item.fromJsonString(
        "/dev/ttyUSB0",
        QString::fromUtf8(R"({"id":"/dev/ttyUSB0","productId":"NV-SS24-M12",)"
                          R"("productName":"Capteur optique é","serialNumber":"S-1",)"
                          R"("time":"2023-03-01T14:05:09"})")));
    QCOMPARE(item.getProductName(), QString::fromUtf8("Capteur optique é"));
    QCOMPARE(item.getTime(), QDateTime(QDate(2023, 3, 1), QTime(14, 5, 9)));
    QVERIFY(item.isPreviouslyConnected());
    QVERIFY(item.isIOLinkDevice());
    QCOMPARE(item.toJsonString(),
             QString::fromUtf8(R"({"id":"/dev/ttyUSB0","productId":"NV-SS24-M12",)"
                               R"("productName":"Capteur optique é","serialNumber":"S-1",)"
                               R"("time":"2023-03-01T14:05:09"})"));

    DeviceItem restored;
    QVERIFY(restored.fromJsonString("/dev/ttyUSB0", item.toJsonString()));
    QCOMPARE(restored.toJsonString(), item.toJsonString());

    DeviceItem fresh;
    fresh.setId("x");
    QCOMPARE(fresh.toJsonString(),
             QStringLiteral(R"({"id":"x","productId":"","productName":"","serialNumber":"",)"
                            R"("time":""})"));
}

void TestDeviceItem::jsonRecordRefusals_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("warning");
    QTest::newRow("not JSON") << "{\"id\":"
                              << "^Can't parse JSON: ";
    QTest::newRow("not an object") << "[1,2]"
                                   << "^JSON does not contain an object\\.$";
    QTest::newRow("other id") << R"({"id":"other"})"
                              << "^JSON id does not match the key: \"other\" \"key\"$";
}

void TestDeviceItem::jsonRecordRefusals()
{
    QFETCH(QString, json);
    QFETCH(QString, warning);
    DeviceItem item;
    LogCapture log;
    QVERIFY(!item.fromJsonString("key", json));
    QCOMPARE(log.count(QtWarningMsg, warning), 1);
    QVERIFY(!item.isPreviouslyConnected());
}

QTEST_GUILESS_MAIN(TestDeviceItem)
#include "tst_deviceitem.moc"
