#include "devices/mavrocommconnectionhandler.h"
#include "tests/communication/handlerfixture.h"

#include <QState>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Every log line in the same timeline as the signals, from any thread.
SignalLog *logTimeline = nullptr;
QtMessageHandler previousHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (SignalLog *log = logTimeline) {
        log->record("log", {int(type), text});
    }
    if (type != QtDebugMsg) {
        previousHandler(type, context, text);
    }
}

// A simulated adapter of its own, not registered with the library: the connection handler
// registers its path.
class Adapter
{
public:
    explicit Adapter(mavrosim::Options options = sensorOptions())
        : simulator(std::move(options))
    {
        std::string error;
        started = simulator.start(error);
        if (!started) {
            qWarning("simulator did not start: %s", error.c_str());
        }
    }
    ~Adapter() { simulator.stop(); }
    QString path() const
    {
        return QString::fromStdString(simulator.getLinkPath().empty() ? simulator.getDevicePath()
                                                                      : simulator.getLinkPath());
    }
    int mode()
    {
        int value = -1;
        simulator.withAdapter(
            [&](mavrosim::Adapter &adapter) { value = adapter.getOperatingMode(); });
        return value;
    }

    mavrosim::Simulator simulator;
    bool started = false;
};

// What the IO-Link device runs on its worker thread: the connection handler and the
// communication handler, the link handed from one to the other on that thread.
class Device
{
public:
    Device(const QString &path, qint16 portNumber)
        : port(SerialPortDescription::fromDevicePath(path))
        , connection(new MavroCommConnectionHandler(port, portNumber))
        , communication(new MavroCommCommunicationHandler(port))
    {
        log.watch(communication);
        for (QState *state : connection->findChildren<QState *>()) {
            const QString name = state->objectName();
            QObject::connect(
                state, &QState::entered, state, [this, name] { log.record("state " + name); },
                Qt::DirectConnection);
        }
        using C = MavroCommConnectionHandler;
        QObject::connect(
            connection, &C::connected, connection, [this] { log.record("connected"); },
            Qt::DirectConnection);
        QObject::connect(
            connection, &C::error, connection, [this] { log.record("connectError"); },
            Qt::DirectConnection);
        QObject::connect(
            connection, &C::errorReceived, connection,
            [this](QString text) { log.record("errorReceived", {text}); }, Qt::DirectConnection);
        QObject::connect(connection, &C::linkChanged, communication,
                         &MavroCommCommunicationHandler::setLink);
        connection->moveToThread(&worker);
        communication->moveToThread(&worker);
        worker.start();
    }
    ~Device()
    {
        QMetaObject::invokeMethod(
            connection,
            [this] {
                delete communication;
                delete connection;
            },
            Qt::BlockingQueuedConnection);
        worker.quit();
        worker.wait();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void read(VariableWrapper *variable, const QString &label)
    {
        auto *task = new CommunicationTask(variable, 0, CommunicationTask::Read);
        log.watch(task, label);
        MavroCommCommunicationHandler *target = communication;
        QMetaObject::invokeMethod(target, [target, task] { target->addTask(task); });
    }
    void onWorker(void (CommunicationHandler::*slot)())
    {
        MavroCommCommunicationHandler *target = communication;
        QMetaObject::invokeMethod(target, [target, slot] { (target->*slot)(); });
    }
    QStringList states() const
    {
        QStringList result;
        for (const QString &name : log.names()) {
            if (name.startsWith("state ")) {
                result << name.mid(6);
            }
        }
        return result;
    }
    qint64 firstLog(const QString &pattern) const
    {
        for (const SignalLog::Entry &entry : log.entries("log")) {
            if (entry.arguments.at(1).toString().contains(QRegularExpression(pattern))) {
                return entry.atMs;
            }
        }
        return -1;
    }

    SignalLog log;
    QThread worker;
    const SerialPortDescription port;
    MavroCommConnectionHandler *connection;
    MavroCommCommunicationHandler *communication;
};

} // namespace

class TestConnectionHandler : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SensorVariables> m_variables;
    VariableWrapper *variable(const QString &id) { return (*m_variables)(id); }
    void listen(Device &device)
    {
        logTimeline = &device.log;
        previousHandler = qInstallMessageHandler(recordMessage);
    }
    void stopListening()
    {
        qInstallMessageHandler(previousHandler);
        logTimeline = nullptr;
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void portNumbers_data();
    void portNumbers();
    void connectRunDisconnect();
    void noPortNumberEndsInError();
    void portThatNeverOperates();
    void theLatestWishWins();
    void aLinkGivenUpIsOpenedAnew();
    void neverConnectedDisconnectCallsNothing();
    void twoAdaptersWhosePathsEndAlike();
};

void TestConnectionHandler::initTestCase()
{
    Logging::setDebugEnabled(true);
    LogCapture quiet;
    m_variables.reset(new SensorVariables);
}

void TestConnectionHandler::init()
{
    Logging::setDebugEnabled(true);
}

void TestConnectionHandler::cleanup()
{
    stopListening();
}

void TestConnectionHandler::portNumbers_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("number");

    QTest::newRow("usb") << "/dev/ttyUSB0" << 0;
    QTest::newRow("windows name") << "COM12" << 12;
    QTest::newRow("highest") << "/dev/ttyACM127" << 127;
    QTest::newRow("beyond the COM ports") << "/dev/ttyUSB128" << -1;
    QTest::newRow("leading zeros") << "/dev/ttyS007" << 7;
    QTest::newRow("no digits") << "/dev/serial" << -1;
    QTest::newRow("digits inside only") << "/dev/tty1a" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("too many digits") << "/dev/x99999999999999" << -1;
}

void TestConnectionHandler::portNumbers()
{
    QFETCH(QString, location);
    QFETCH(int, number);
    QCOMPARE(int(MavroCommConnectionHandler::portNumberFromLocation(location)), number);
}

void TestConnectionHandler::connectRunDisconnect()
{
    Adapter adapter;
    QVERIFY(adapter.started);
    Device device(adapter.path(), 70);
    listen(device);
    QCOMPARE(device.connection->getPortNumber(), qint16(70));
    QTRY_COMPARE(device.states(), QStringList{"notConnected"});

    device.connection->connectToDevice();
    QTRY_COMPARE_WITH_TIMEOUT(device.log.count("connected"), 1, 10000);
    QTRY_COMPARE(device.connection->getState(), ConnectionHandler::State::Connected);
    QCOMPARE(device.states(), (QStringList{"notConnected", "connecting", "connected"}));
    const qint64 entered = device.log.entries("state connecting").first().atMs;
    const qint64 started = device.firstLog("MavroCommConnectionHandler::mavroConnect\\(\\)$");
    QVERIFY2(started - entered >= MavroCommConnectionHandler::ConnectDelayMs - 1,
             qPrintable(QString::number(started - entered)));
    QVERIFY(device.firstLog("^Connected IOLink:  \"" + QRegularExpression::escape(adapter.path()) +
                            "\"$") > 0);
    QVERIFY(device.firstLog("^- Config: vendor id \\d+ device id \\d+ revision id \\d+ serial "
                            "number \".*\"$") > 0);
    QVERIFY(device.firstLog("^Config speed \\(0-2\\): [0-2]$") > 0);
    QCOMPARE(device.connection->getLink(), qint16(70));
    QTRY_COMPARE(device.communication->getLink(), qint16(70));
    QCOMPARE(adapter.mode(), 5);

    // Tasks and polls over the link the connection handler made.
    device.read(variable("V_Threshold"), "read");
    device.onWorker(&CommunicationHandler::startPolling);
    QTRY_COMPARE_WITH_TIMEOUT(device.log.count("finished read"), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(device.log.count("processData") >= 5, 10000);
    QCOMPARE(device.log.entries("finished read").first().arguments.at(0).toBool(), true);

    // A user disconnect while the polls go on: the polls find no link, not a lost device.
    device.connection->disconnectFromDevice();
    QTRY_COMPARE_WITH_TIMEOUT(device.connection->getState(), ConnectionHandler::State::NotConnected,
                              10000);
    QTRY_COMPARE_WITH_TIMEOUT(device.connection->getLink(), qint16(-1), 10000);
    QCOMPARE(device.communication->getLink(), qint16(-1));
    QTRY_VERIFY_WITH_TIMEOUT(device.log.count("error") >= 3, 10000);
    device.onWorker(&CommunicationHandler::stopPolling);
    QCOMPARE(adapter.mode(), 0);
    QVERIFY(device.firstLog("mavroDisconnect\\(\\) Setting mode to inactive") > 0);
    QVERIFY(device.firstLog("mavroDisconnect\\(\\) Disconnecting") > 0);
    QCOMPARE(device.log.count("connectionError"), 0);
    for (const SignalLog::Entry &entry : device.log.entries("error")) {
        QCOMPARE(entry.arguments.at(0).toString(), QStringLiteral("IOLink not conected"));
    }

    // The port was closed: the same handler connects again.
    device.log.clear();
    device.connection->connectToDevice();
    QTRY_COMPARE_WITH_TIMEOUT(device.log.count("connected"), 1, 10000);
    QCOMPARE(device.log.count("errorReceived"), 0);
    device.connection->disconnectFromDevice();
    QTRY_COMPARE_WITH_TIMEOUT(device.connection->getLink(), qint16(-1), 10000);
}

void TestConnectionHandler::noPortNumberEndsInError()
{
    Device device("/dev/serial", MavroCommConnectionHandler::portNumberFromLocation("/dev/serial"));
    listen(device);
    QCOMPARE(device.connection->getPortNumber(), qint16(-1));
    device.connection->connectToDevice();
    QTRY_COMPARE_WITH_TIMEOUT(device.log.count("connectError"), 1, 10000);
    QTRY_COMPARE(device.connection->getState(), ConnectionHandler::State::NotConnected);
    QCOMPARE(device.states(), (QStringList{"notConnected", "connecting", "notConnected"}));
    QCOMPARE(device.log.entries("errorReceived").first().arguments.at(0).toString(),
             QStringLiteral("No COM port number in \"/dev/serial\"."));
    QCOMPARE(device.connection->getLink(), qint16(-1));
}

void TestConnectionHandler::portThatNeverOperates()
{
    mavrosim::Options options = sensorOptions();
    options.faults.neverOperate = true;
    Adapter adapter(options);
    QVERIFY(adapter.started);
    Device device(adapter.path(), 71);
    listen(device);
    device.connection->connectToDevice();
    QTRY_COMPARE_WITH_TIMEOUT(device.log.count("connectError"), 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(device.connection->getLink(), qint16(-1), 10000);

    QCOMPARE(device.log.entries("errorReceived").first().arguments.at(0).toString(),
             "Cannot connect the adapter on " + adapter.path() +
                 ".\n\nThe state hasn't changed during timeout (10 sec).");
    QCOMPARE(device.log.count("connected"), 0);
    QCOMPARE(device.states(), (QStringList{"notConnected", "connecting", "notConnected"}));
    // Back in not connected, the link that was opened is closed again.
    QVERIFY(device.firstLog("mavroDisconnect\\(\\) Disconnecting") > 0);
    QCOMPARE(adapter.mode(), 0);
    QVERIFY(device.firstLog("^SetOperatingMode error:  -5 ,  \"The state") > 0);
}

void TestConnectionHandler::theLatestWishWins()
{
    mavrosim::Options options = sensorOptions();
    options.adapter.portDelayMs = 300;
    Adapter adapter(options);
    QVERIFY(adapter.started);
    Device device(adapter.path(), 72);
    listen(device);

    // A disconnect and a connect while the sequence runs: it goes on to connected.
    device.connection->connectToDevice();
    QTRY_COMPARE(device.log.count("state connecting"), 1);
    device.connection->disconnectFromDevice();
    device.connection->connectToDevice();
    QTRY_COMPARE_WITH_TIMEOUT(device.log.count("connected"), 1, 10000);
    QTest::qWait(50);
    QCOMPARE(device.states(), (QStringList{"notConnected", "connecting", "connected"}));
    QCOMPARE(device.connection->getState(), ConnectionHandler::State::Connected);
    device.connection->disconnectFromDevice();
    QTRY_COMPARE_WITH_TIMEOUT(device.connection->getLink(), qint16(-1), 10000);

    // A disconnect while the sequence waits for the port wins: the sequence stops after the
    // call it is in, closes what it opened and reports nothing.
    device.log.clear();
    device.connection->connectToDevice();
    QTRY_VERIFY_WITH_TIMEOUT(device.firstLog("^Connected IOLink: ") >= 0, 10000);
    device.connection->disconnectFromDevice();
    QTRY_COMPARE_WITH_TIMEOUT(device.connection->getState(), ConnectionHandler::State::NotConnected,
                              10000);
    QTRY_COMPARE_WITH_TIMEOUT(device.connection->getLink(), qint16(-1), 10000);
    QTest::qWait(400);
    QCOMPARE(device.log.count("connected"), 0);
    QCOMPARE(device.log.count("connectError"), 0);
    QCOMPARE(device.log.count("errorReceived"), 0);
    QCOMPARE(device.states(), (QStringList{"connecting", "notConnected"}));
    QCOMPARE(device.communication->getLink(), qint16(-1));
    QCOMPARE(adapter.mode(), 0);

    // A connect and a disconnect before the sequence begins: nothing is opened at all.
    device.log.clear();
    const uint64_t requests = adapter.simulator.getRequestCount();
    device.connection->connectToDevice();
    device.connection->disconnectFromDevice();
    QTest::qWait(300);
    QCOMPARE(device.connection->getState(), ConnectionHandler::State::NotConnected);
    QCOMPARE(adapter.simulator.getRequestCount(), requests);
    QCOMPARE(device.log.count("errorReceived"), 0);
}

// The device gives a connected link up (its sensor fell silent) and asks for a new one while a
// call of its own holds the worker: the new connect gets a link of its own, made after the old
// one was closed, and hears connected again.
void TestConnectionHandler::aLinkGivenUpIsOpenedAnew()
{
    Adapter adapter;
    QVERIFY(adapter.started);
    Device device(adapter.path(), 76);
    listen(device);
    device.connection->connectToDevice();
    QTRY_COMPARE_WITH_TIMEOUT(device.log.count("connected"), 1, 10000);
    QTRY_COMPARE(device.communication->getLink(), qint16(76));

    device.log.clear();
    QMetaObject::invokeMethod(device.connection, [] { QThread::msleep(300); });
    device.connection->disconnectFromDevice();
    device.connection->connectToDevice();
    QTRY_COMPARE_WITH_TIMEOUT(device.log.count("connected"), 1, 10000);
    QCOMPARE(device.states(), (QStringList{"notConnected", "connecting", "connected"}));
    const qint64 closed = device.firstLog("mavroDisconnect\\(\\) Disconnecting");
    QVERIFY(closed >= 0);
    QVERIFY(device.firstLog("^Connected IOLink: ") > closed);
    QCOMPARE(device.connection->getState(), ConnectionHandler::State::Connected);
    QTRY_COMPARE(device.communication->getLink(), qint16(76));
    QCOMPARE(adapter.mode(), 5);
    device.connection->disconnectFromDevice();
    QTRY_COMPARE_WITH_TIMEOUT(device.connection->getLink(), qint16(-1), 10000);
}

void TestConnectionHandler::neverConnectedDisconnectCallsNothing()
{
    Adapter adapter;
    QVERIFY(adapter.started);
    Device device(adapter.path(), 73);
    listen(device);
    QTRY_COMPARE(device.states(), QStringList{"notConnected"});
    device.connection->disconnectFromDevice();
    QTest::qWait(100);
    QCOMPARE(device.states(), QStringList{"notConnected"});
    QCOMPARE(adapter.simulator.getRequestCount(), uint64_t(0));
    QCOMPARE(device.log.count("errorReceived"), 0);
}

// ttyUSB0, ttyACM0 and a pseudo-terminal all end in 0: the numbers come from whoever found the
// ports, and each stays with its path.
void TestConnectionHandler::twoAdaptersWhosePathsEndAlike()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    mavrosim::Options first = sensorOptions();
    first.linkPath = folder.filePath("ttyUSB0").toStdString();
    mavrosim::Options second = sensorOptions();
    second.linkPath = folder.filePath("ttyACM0").toStdString();
    Adapter a(first);
    Adapter b(second);
    QVERIFY(a.started && b.started);
    QCOMPARE(MavroCommConnectionHandler::portNumberFromLocation(a.path()),
             MavroCommConnectionHandler::portNumberFromLocation(b.path()));

    Device deviceA(a.path(), 74);
    Device deviceB(b.path(), 75);
    deviceA.connection->connectToDevice();
    deviceB.connection->connectToDevice();
    QTRY_COMPARE_WITH_TIMEOUT(deviceA.log.count("connected"), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(deviceB.log.count("connected"), 1, 10000);

    // A third handler that wants A's number for another path leaves A's link alone.
    {
        Device intruder(b.path(), 74);
        intruder.connection->connectToDevice();
        QTRY_COMPARE_WITH_TIMEOUT(intruder.log.count("connectError"), 1, 10000);
        QVERIFY(!intruder.log.entries("errorReceived").isEmpty());
    }

    const uint64_t requestsA = a.simulator.getRequestCount();
    const uint64_t requestsB = b.simulator.getRequestCount();
    for (int i = 0; i < 10; ++i) {
        deviceA.read(variable("V_Threshold"), QString::number(i));
        deviceB.read(variable("V_Mode"), QString::number(i));
    }
    deviceA.onWorker(&CommunicationHandler::startPolling);
    deviceB.onWorker(&CommunicationHandler::startPolling);
    QTRY_COMPARE_WITH_TIMEOUT(deviceA.log.count("finished 9"), 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(deviceB.log.count("finished 9"), 1, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(deviceA.log.count("processData") >= 5, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(deviceB.log.count("processData") >= 5, 10000);
    deviceA.onWorker(&CommunicationHandler::stopPolling);
    deviceB.onWorker(&CommunicationHandler::stopPolling);
    for (Device *device : {&deviceA, &deviceB}) {
        for (const SignalLog::Entry &entry : device->log.entries()) {
            if (entry.name.startsWith("finished")) {
                QVERIFY(entry.arguments.at(0).toBool());
            }
        }
        QCOMPARE(device->log.count("error") + device->log.count("connectionError"), 0);
    }
    QVERIFY(a.simulator.getRequestCount() > requestsA + 10);
    QVERIFY(b.simulator.getRequestCount() > requestsB + 10);
    deviceA.connection->disconnectFromDevice();
    deviceB.connection->disconnectFromDevice();
    QTRY_COMPARE_WITH_TIMEOUT(deviceA.connection->getLink(), qint16(-1), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(deviceB.connection->getLink(), qint16(-1), 10000);
}

QTEST_GUILESS_MAIN(TestConnectionHandler)
#include "tst_connectionhandler.moc"
