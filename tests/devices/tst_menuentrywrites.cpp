#include "simulatedioddsensor.h"

#include "communication/communicationmetatypes.h"
#include "communication/communicationtask.h"
#include "devicemodel/iolinkwrapper.h"
#include "menus/menuentry.h"
#include "menus/menuentryselectionornumber.h"
#include "menus/menuentrysystemcommand.h"
#include "menus/menuentrytextedit.h"

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// What the menu entries of a connected device send to sensors that parvella-iodd sensorfile
// makes from corpus IODDs: each input exactly one write of what it shows, and nothing read that
// the sensor cannot give.
class TestMenuEntryWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writeOnlyEntriesWriteOnceAndNeverRead_data();
    void writeOnlyEntriesWriteOnceAndNeverRead();
    void selectionOrNumberWritesBoth_data();
    void selectionOrNumberWritesBoth();
    void textEditWritesWhatItShows_data();
    void textEditWritesWhatItShows();
};

namespace {

QString corpusIodd(const QString &relative)
{
    return QStringLiteral(PARVELLA_SHARED_DIR "/iodd-corpus/") + relative;
}

// The device's entries of a variable that match.
QList<MenuEntry *> entriesOf(IOLinkDevice *device, const QString &id,
                             const std::function<bool(MenuEntry *)> &matches = {})
{
    QList<MenuEntry *> found;
    for (MenuEntry *entry : device->getIOLinkWrapper()->getMenuEntries()) {
        if (entry->getId() == id && (!matches || matches(entry))) {
            found << entry;
        }
    }
    return found;
}

// The sensor of an IODD behind the simulated adapter and a device of the program connected to
// it; problem says why there is none.
struct ConnectedSensor
{
    explicit ConnectedSensor(const QString &iodd)
        : sensor(iodd, folder.path())
    {
        if (!sensor.failure.isEmpty()) {
            problem = sensor.failure;
            return;
        }
        QString error;
        device = connectedDevice(sensor.path(), iodd, &error);
        problem = error.toUtf8();
    }

    QTemporaryDir folder;
    SimulatedIoddSensor sensor;
    std::unique_ptr<IOLinkSerialDevice> device;
    QByteArray problem;
};

} // namespace

void TestMenuEntryWrites::initTestCase()
{
    QLoggingCategory::setFilterRules("parvella.*.info=false");
    registerCommunicationMetaTypes();
}

void TestMenuEntryWrites::writeOnlyEntriesWriteOnceAndNeverRead_data()
{
    QTest::addColumn<QString>("iodd");
    QTest::addColumn<QString>("id");
    // The button value of the command button to press; -1: the entry takes input.
    QTest::addColumn<int>("button");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QByteArray>("payload");

    const QString stego = QStringLiteral("stego/STEGO-SmartSensor-CSS014-08-20190726-IODD1.1.xml");
    QTest::newRow("button of a write-only command")
        << stego << "V_Production_Command" << 4 << QVariant() << QByteArray::fromHex("04");
    // A string of fixed length goes out filled up with zero octets.
    QTest::newRow("write-only string")
        << stego << "V_Production_Password" << -1 << QVariant("s3cret")
        << QByteArray("s3cret").append(10, '\0');
    QTest::newRow("write-only selection")
        << QStringLiteral("keyence/KEYENCE-MP-F10-20230410-IODD1.1.xml") << "V_Tuning" << -1
        << QVariant(2) << QByteArray::fromHex("02");
}

// Nothing reads a write-only variable, neither the synchronisation nor the write: its entry is
// not readable, sends exactly one write of the chosen value, and the sensor holds that value.
void TestMenuEntryWrites::writeOnlyEntriesWriteOnceAndNeverRead()
{
    QFETCH(QString, iodd);
    QFETCH(QString, id);
    QFETCH(int, button);
    QFETCH(QVariant, input);
    QFETCH(QByteArray, payload);
    const QString path = corpusIodd(iodd);
    if (!QFile::exists(path)) {
        QSKIP(qPrintable("not here: " + path + " (the shared folder is missing)"));
    }
    ConnectedSensor connected(path);
    QVERIFY2(connected.problem.isEmpty(), connected.problem.constData());
    SimulatedIoddSensor &sensor = connected.sensor;
    IOLinkSerialDevice *device = connected.device.get();

    const QList<MenuEntry *> entries = entriesOf(device, id, [button](MenuEntry *entry) {
        auto *command = qobject_cast<MenuEntrySystemCommand *>(entry);
        return button < 0 ? !command : command && int(command->getButtonValue()) == button;
    });
    QVERIFY2(!entries.isEmpty(), qPrintable("no input for " + id));
    MenuEntry *entry = entries.first();
    QVERIFY(entry->isWriteOnly());
    const quint16 index = quint16(entry->getIndex());
    QCOMPARE(sensor.isduReads(index), 0);

    sensor.sim().clearExchanges();
    if (button >= 0) {
        QMetaObject::invokeMethod(entry, "onButtonClicked");
    } else {
        entry->setDataFromUserInput(input);
    }
    QTRY_COMPARE_WITH_TIMEOUT(sensor.isduWrites(index), 1, 10000);
    // A second write or a read would follow at once.
    QTest::qWait(500);
    QCOMPARE(sensor.isduWrites(index), 1);
    QCOMPARE(sensor.isduReads(index), 0);
    QCOMPARE(sensor.isduWritten(index).first().toHex(), payload.toHex());
}

void TestMenuEntryWrites::selectionOrNumberWritesBoth_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("singleValue"); // the text id chosen
    QTest::addColumn<QByteArray>("singlePayload");
    QTest::addColumn<double>("number"); // then entered, as shown (scaled by the gradient)
    QTest::addColumn<QByteArray>("numberPayload");

    QTest::newRow("UInteger16: disabled, max value or 1 to 999")
        << "V_X_ParamU16"
        << "TN_SV_X_ParamU16_maxvalue" << QByteArray::fromHex("03e8") << 2.5
        << QByteArray::fromHex("00fa"); // gradient 0.01
    QTest::newRow("Float32: -INF, +INF or -1000000 to 2000000")
        << "V_X_ParamF"
        << "TN_SV_X_ParamF_pINF" << QByteArray::fromHex("7f800000") << -1.5
        << QByteArray::fromHex("c66a6000"); // -15000 under gradient 0.0001
}

// A number with single values beside its range: a single value chosen and another number
// entered each go out as one write of exactly that value, which the sensor then holds, and
// the entry shows the single value's text, then the number.
void TestMenuEntryWrites::selectionOrNumberWritesBoth()
{
    QFETCH(QString, id);
    QFETCH(QString, singleValue);
    QFETCH(QByteArray, singlePayload);
    QFETCH(double, number);
    QFETCH(QByteArray, numberPayload);
    const QString path =
        corpusIodd("iolinkcommunity/IO-Link-09-AllSimpleDatatypesDevice-20240824-IODD1.1.xml");
    if (!QFile::exists(path)) {
        QSKIP(qPrintable("not here: " + path + " (the shared folder is missing)"));
    }
    ConnectedSensor connected(path);
    QVERIFY2(connected.problem.isEmpty(), connected.problem.constData());
    SimulatedIoddSensor &sensor = connected.sensor;
    IOLinkSerialDevice *device = connected.device.get();
    // Its parameter menu's entry (the observation menu only shows it).
    const QList<MenuEntry *> entries = entriesOf(device, id, [](MenuEntry *entry) {
        return qobject_cast<MenuEntrySelectionOrNumber *>(entry) != nullptr;
    });
    QVERIFY2(!entries.isEmpty(), qPrintable("no selection or number for " + id));
    auto *entry = qobject_cast<MenuEntrySelectionOrNumber *>(entries.first());
    QVERIFY(entry->isValid());
    const quint16 index = quint16(entry->getIndex());

    sensor.sim().clearExchanges();
    entry->chooseSingleValue(entry->getTextIds().indexOf(singleValue));
    QTRY_COMPARE_WITH_TIMEOUT(sensor.isduWrites(index), 1, 10000);
    QCOMPARE(sensor.value(index).toHex(), singlePayload.toHex());
    QCOMPARE(entry->getSingleValue(), singleValue);

    entry->setDataFromUserInput(number);
    QTRY_COMPARE_WITH_TIMEOUT(sensor.isduWrites(index), 2, 10000);
    QCOMPARE(sensor.value(index).toHex(), numberPayload.toHex());
    QCOMPARE(entry->getSingleValue(), QString());
    QCOMPARE(entry->getValue().toDouble(), number);
    QTest::qWait(300);
    QCOMPARE(sensor.isduWrites(index), 2);
    QCOMPARE(sensor.isduWritten(index), QList<QByteArray>({singlePayload, numberPayload}));
}

void TestMenuEntryWrites::textEditWritesWhatItShows_data()
{
    QTest::addColumn<QString>("id");
    // Empty: the IODD lets it only be read, and the sensor holds the payload from its default.
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("shown"); // then, once the sensor holds changed (if any)
    QTest::addColumn<QByteArray>("changed");

    QTest::newRow("octet string") << "V_X_ParamOctetstr"
                                  << "12 ab 07" << QByteArray::fromHex("12ab070000000000")
                                  << "00 FF 10 20 30 40 50 0A"
                                  << QByteArray::fromHex("00ff10203040500a");
    QTest::newRow("time") << "V_X_ParamTime"
                          << "2027-01-03T11:55:00.25Z" << QByteArray::fromHex("eee4b59440000000")
                          << "2021-02-01T12:13:14.567Z" << QByteArray::fromHex("e3c26eda9126e979");
    QTest::newRow("time span, read only")
        << "V_X_ParamTimeSpan" << QString() << QByteArray::fromHex("ffffe1aaffbe76c9")
        << "-PT2H9M25.001S" << QByteArray();
}

// A text edit sends exactly the value typed, in the datatype's encoding, and the entry shows
// what the sensor then gives back.
void TestMenuEntryWrites::textEditWritesWhatItShows()
{
    QFETCH(QString, id);
    QFETCH(QString, entered);
    QFETCH(QByteArray, payload);
    QFETCH(QString, shown);
    QFETCH(QByteArray, changed);
    const QString path =
        corpusIodd("iolinkcommunity/IO-Link-09-AllSimpleDatatypesDevice-20240824-IODD1.1.xml");
    if (!QFile::exists(path)) {
        QSKIP(qPrintable("not here: " + path + " (the shared folder is missing)"));
    }
    ConnectedSensor connected(path);
    QVERIFY2(connected.problem.isEmpty(), connected.problem.constData());
    SimulatedIoddSensor &sensor = connected.sensor;
    // Its parameter menu's entry (the observation menu only shows it).
    const bool writes = !entered.isEmpty();
    const QList<MenuEntry *> entries =
        entriesOf(connected.device.get(), id, [writes](MenuEntry *entry) {
            return !writes || qobject_cast<MenuEntryTextEdit *>(entry) != nullptr;
        });
    QVERIFY2(!entries.isEmpty(), qPrintable("no entry for " + id));
    MenuEntry *entry = entries.first();
    auto *edit = qobject_cast<MenuEntryTextEdit *>(entry);
    QCOMPARE(edit != nullptr, writes);
    const quint16 index = quint16(entry->getIndex());

    if (writes) {
        sensor.sim().clearExchanges();
        entry->setDataFromUserInput(entered);
        QTRY_COMPARE_WITH_TIMEOUT(sensor.isduWrites(index), 1, 10000);
        QCOMPARE(sensor.isduWritten(index).first().toHex(), payload.toHex());
    }
    QCOMPARE(sensor.value(index).toHex(), payload.toHex());

    if (!changed.isEmpty()) {
        QCOMPARE(sensor.change(index, 0, changed), uint16_t(0));
    }
    // Read again as a refresh of the page does.
    emit connected.device->getIOLinkWrapper()->newCommunicationTask(
        new CommunicationTask(entry->getVariableWrapper(), 0, CommunicationTask::Read));
    QTRY_COMPARE_WITH_TIMEOUT(edit ? edit->getText() : entry->getValue().toString(), shown, 10000);
}

QTEST_MAIN(TestMenuEntryWrites)
#include "tst_menuentrywrites.moc"
