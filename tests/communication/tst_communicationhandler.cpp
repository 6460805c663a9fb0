#include "communication/isduerror.h"
#include "languages/translationcatalogues.h"
#include "tests/communication/handlerfixture.h"

#include <QPointer>
#include <QSemaphore>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <memory>

Q_DECLARE_METATYPE(std::function<void(mavrosim::Faults &)>)

namespace {

using Faults = mavrosim::Faults;

// The adapter's command that starts an ISDU read.
constexpr int IsduReadStartCommand = 0x26;

const QByteArray threshold1234 = QByteArray::fromHex("04d2");

QStringList only(const QStringList &names, const QStringList &wanted)
{
    QStringList result;
    for (const QString &name : names) {
        if (wanted.contains(name)) {
            result << name;
        }
    }
    return result;
}

// A link that cannot reach one index.
class HandlerWithoutIndex65 : public MavroCommCommunicationHandler
{
public:
    using MavroCommCommunicationHandler::MavroCommCommunicationHandler;
    bool isIndexSupported(uint index) override { return index != 65; }
};

} // namespace

class TestCommunicationHandler : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SensorVariables> m_variables;
    uint8_t m_nextPort = 40;
    std::unique_ptr<HandlerRig> rig(bool connectLink = true,
                                    mavrosim::Options options = sensorOptions())
    {
        return std::make_unique<HandlerRig>(m_nextPort++, connectLink, std::move(options));
    }
    VariableWrapper *variable(const QString &id) { return (*m_variables)(id); }

private slots:
    void initTestCase();
    void init();

    void tasksRunOneAtATimeInArrivalOrder();
    void writeSucceedsWithItsAlert();
    void pollsDeliverProcessDataThenValue();
    void atMostThreePollsWaitWhileTheAdapterIsSlow();
    void measurementQualityReadOneAtATime();
    void withoutLinkNothingReachesTheAdapter();
    void isduErrorFailsTheTask();
    void lostConnection_data();
    void lostConnection();
    void portNotOperatingIsALostDevice();
    void uploadRequestJustAfterAWriteIsDropped();
    void readsAndWritesAreLogged();
    void theIsduCodeIsReadBackFromTheText_data();
    void theIsduCodeIsReadBackFromTheText();
    void writeAlertsNameWhatWasWritten_data();
    void writeAlertsNameWhatWasWritten();
    void systemCommandFollowUps_data();
    void systemCommandFollowUps();
    void failedWriteIsReadAgainBehindTheWaitingTasks();
    void refusedWriteIsReadAgain();
    void faultsWhileTasksRun_data();
    void faultsWhileTasksRun();
    void hangUpAbandonsEveryTask();
    void hangUpDuringReadsIsALostConnection();
    void deletedTasksDoNotStopTheQueue();
    void cancelsRacingTheQueue();
    void deviceModelGoesDuringItsSynchronisation();
    void tasksNothingAnswers();
    void unsupportedIndexIsRefused();
    void processDataOutput();
    void writesShareOneRecentWriteTimer();
    void setLinkDoesNotWaitForTheLibrary();
    void pollTimerDiesWithItsThread();
    void translatedTexts_data();
    void translatedTexts();
};

void TestCommunicationHandler::initTestCase()
{
    Logging::setDebugEnabled(false);
    LogCapture quiet;
    m_variables.reset(new SensorVariables);
}

void TestCommunicationHandler::init()
{
    Logging::setDebugEnabled(false);
}

void TestCommunicationHandler::tasksRunOneAtATimeInArrivalOrder()
{
    auto r = rig();
    QVERIFY(r->isReady());
    const QStringList ids = {"V_Threshold", "V_Mode", "V_Tag", "V_Temperature"};
    for (const QString &id : ids) {
        r->read(variable(id), 0, id);
    }
    r->read(variable("V_Window"), 2, "V_Window/2");
    r->read(variable("V_Window"), 1, "V_Window/1");
    r->read(variable("V_Threshold"), 0, "again");

    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished again"), 1, 10000);
    QStringList finished;
    for (const QString &name : r->log.names()) {
        if (name.startsWith("finished ")) {
            finished << name.mid(9);
        }
    }
    QCOMPARE(finished, (QStringList{ids + QStringList{"V_Window/2", "V_Window/1", "again"}}));
    // Each answer reached the task before the next request went out.
    QStringList sevenValues;
    for (int i = 0; i < 7; ++i) {
        sevenValues << "value";
    }
    QCOMPARE(only(r->log.names(), {"value", "error"}), sevenValues);
    for (const SignalLog::Entry &entry : r->log.entries()) {
        if (entry.name.startsWith("finished")) {
            QVERIFY2(entry.arguments.at(0).toBool(), qPrintable(entry.name));
        }
    }
    QCOMPARE(variable("V_Threshold")->getValue(0).toUInt(), 500u);
    QCOMPARE(variable("V_Mode")->getValue(0).toUInt(), 1u);
    QCOMPARE(variable("V_Temperature")->getValue(0).toInt(), -40);
    QCOMPARE(variable("V_Window")->getValue(1).toUInt(), 100u);
    QCOMPARE(variable("V_Window")->getValue(2).toUInt(), 200u);
    QVERIFY(r->waitIdle());
}

void TestCommunicationHandler::writeSucceedsWithItsAlert()
{
    auto r = rig();
    QVERIFY(r->isReady());
    r->write(variable("V_Threshold"), 0, threshold1234, "write");
    r->read(variable("V_Threshold"), 0, "read");

    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished read"), 1, 10000);
    QCOMPARE(r->log.entries("finished write").first().arguments.at(0).toBool(), true);
    QCOMPARE(r->log.entries("alert").size(), 1);
    QCOMPARE(r->log.entries("alert").first().arguments.at(0).toString(),
             QStringLiteral("Setting value succeeded for (64, 0)"));
    QCOMPARE(variable("V_Threshold")->getValue(0).toUInt(), 1234u);
    QCOMPARE(r->log.count("upload") + r->log.count("readRequest"), 0);
}

void TestCommunicationHandler::pollsDeliverProcessDataThenValue()
{
    auto r = rig();
    QVERIFY(r->isReady());
    r->invoke(&CommunicationHandler::startPolling);
    r->invoke(&CommunicationHandler::startPolling);
    QTRY_VERIFY_WITH_TIMEOUT(r->log.count("processData") >= 20, 10000);
    r->invoke(&CommunicationHandler::stopPolling);
    r->invoke(&CommunicationHandler::stopPolling);
    QVERIFY(r->waitIdle());

    const QList<SignalLog::Entry> frames = r->log.entries("processData");
    // The built-in sensor's input: a 16-bit sine, an 8-bit ramp and a constant 0x01.
    for (const SignalLog::Entry &frame : frames) {
        const QByteArray data = frame.arguments.at(0).toByteArray();
        QCOMPARE(data.size(), 4);
        QCOMPARE(data.at(3), '\x01');
    }
    const QStringList order = only(r->log.names(), {"processData", "value"});
    for (int i = 0; i + 1 < order.size(); i += 2) {
        QCOMPARE(order.at(i), QStringLiteral("processData"));
        QCOMPARE(order.at(i + 1), QStringLiteral("value"));
    }
    const qint64 span = frames.last().atMs - frames.first().atMs;
    qInfo("%d polls in %lld ms", int(frames.size()), span);
    // A second start kept one timer, and the stops left none.
    QVERIFY(!r->handler->isPolling());
    QCOMPARE(r->log.count("error") + r->log.count("alert"), 0);
}

void TestCommunicationHandler::atMostThreePollsWaitWhileTheAdapterIsSlow()
{
    auto r = rig();
    QVERIFY(r->isReady());
    r->adapter.adapter.setFaults([](Faults &faults) { faults.lateMs = 60; });
    r->invoke(&CommunicationHandler::startPolling);
    int most = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1500) {
        // Polls offered from elsewhere as well, faster than the timer of the blocked worker.
        if (clock.elapsed() > 500) {
            r->add(new CommunicationTask(CommunicationTask::ReadProcessData));
        }
        most = qMax(most, r->handler->getQueue()->processDataCount());
        QTest::qWait(2);
    }
    r->invoke(&CommunicationHandler::stopPolling);
    r->adapter.adapter.setFaults([](Faults &faults) { faults.lateMs = 0; });
    QVERIFY(r->waitIdle());
    QCOMPARE(most, CommunicationQueue::MaxProcessDataTasks);
    QVERIFY(r->log.count("processData") > 0);
    QCOMPARE(r->log.count("error"), 0);
}

void TestCommunicationHandler::measurementQualityReadOneAtATime()
{
    auto r = rig();
    QVERIFY(r->isReady());
    VariableWrapper *quality = variable("V_Temperature");
    quality->setValue(0, 0);
    // The handler's own reads store their values on the variable's thread.
    QThread *storedOn = nullptr;
    connect(
        quality, &VariableWrapper::valueChanged, quality,
        [&storedOn] { storedOn = QThread::currentThread(); }, Qt::DirectConnection);
    MavroCommCommunicationHandler *handler = r->handler;
    QMetaObject::invokeMethod(handler, [handler, quality] {
        handler->onVarMeasQualitySynced(quality);
        handler->startPolling();
    });
    int most = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 600) {
        int reads = 0;
        for (CommunicationTask *task : r->handler->getQueue()->getTasks()) {
            reads += task->getIndex() == 69;
            // Polls and quality reads alike live on the UI thread.
            QCOMPARE(task->thread(), QThread::currentThread());
        }
        most = qMax(most, reads);
        QTest::qWait(1);
    }
    r->invoke(&CommunicationHandler::stopPolling);
    QVERIFY(r->waitIdle());
    QCOMPARE(most, 1);
    QCOMPARE(quality->getValue(0).toInt(), -40);
    QCOMPARE(storedOn, QThread::currentThread());
}

void TestCommunicationHandler::withoutLinkNothingReachesTheAdapter()
{
    auto r = rig(false);
    QVERIFY(r->isReady());
    const uint64_t requests = r->sim().getRequestCount();
    r->read(variable("V_Threshold"), 0, "read");
    r->write(variable("V_Threshold"), 0, threshold1234, "write");
    auto *poll = new CommunicationTask(CommunicationTask::ReadProcessData);
    r->log.watch(poll, "poll");
    r->add(poll);
    auto *output = new CommunicationTask(CommunicationTask::WriteProcessData, "\x01\x02");
    r->log.watch(output, "output");
    r->add(output);

    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished output"), 1, 5000);
    QVERIFY(r->waitIdle());
    const auto outcome = [&](const QString &label) {
        return r->log.entries("finished " + label).first().arguments;
    };
    QCOMPARE(outcome("read"), (QVariantList{false, "IOLink not connected"}));
    QCOMPARE(outcome("write"), (QVariantList{false, "IOLink not connected"}));
    QCOMPARE(outcome("poll"), (QVariantList{false, "IOLink not conected"}));
    QCOMPARE(outcome("output"), (QVariantList{false, "IOLink not connected"}));
    QCOMPARE(r->sim().getRequestCount(), requests);
    QCOMPARE(r->log.count("connectionError"), 0);
}

void TestCommunicationHandler::isduErrorFailsTheTask()
{
    auto r = rig();
    QVERIFY(r->isReady());
    VariableWrapper *missing = variable("V_Missing");
    missing->setValue(5, 0);
    LogCapture log;
    r->read(missing, 0, "read");
    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished read"), 1, 10000);
    QVERIFY(r->waitIdle());

    const QString path = r->adapter.adapter.devicePath();
    const QList<SignalLog::Entry> alerts = r->log.entries("alert");
    QCOMPARE(alerts.size(), 1);
    const QString alert = alerts.first().arguments.at(0).toString();
    // The sensor's refusal with what it means.
    const QString meaning = "The sensor has no parameter with this index (ISDU error 0x8011)";
    QCOMPARE(alert, "IO-Link error on " + path + ".\n\n" + meaning + ".");
    const QVariantList outcome = r->log.entries("finished read").first().arguments;
    QCOMPARE(outcome.at(0).toBool(), false);
    const QString error = outcome.at(1).toString();
    QCOMPARE(error, meaning);
    QCOMPARE(r->log.entries("error").first().arguments.at(0).toString(), error);
    QCOMPARE(r->log.count("connectionError"), 0);
    QCOMPARE(missing->getValue(0).toUInt(), 5u);
    QCOMPARE(log.count(QtCriticalMsg, "^MavroComm error:  \"" + QRegularExpression::escape(path) +
                                          "\" mavroDll err: -5 \"operation failed\" ISDU err: "
                                          "32785 "),
             1);
    QCOMPARE(log.count(QtWarningMsg, "^Task failed for 99 0 : "), 1);
}

void TestCommunicationHandler::lostConnection_data()
{
    QTest::addColumn<int>("libraryError");
    QTest::addColumn<uint>("isduError");
    QTest::addColumn<bool>("lost");

    QTest::newRow("adapter not found") << -2 << 0u << true;
    QTest::newRow("adapter not found, sensor error") << -2 << 0x8011u << true;
    QTest::newRow("no answer") << -1 << 0u << false;
    QTest::newRow("sensor error") << -5 << 0x8011u << false;
    QTest::newRow("highest sensor error") << -5 << 0x80FFu << false;
    QTest::newRow("device application error") << -5 << 0x8100u << true;
    QTest::newRow("failed poll") << -6 << 0xFFFFu << true;
    for (uint code : {0x1000u, 0x1100u, 0x4003u, 0x4004u, 0x4011u, 0x4036u, 0xEEAAu}) {
        QTest::addRow("0x%x", code) << -5 << code << true;
    }
    QTest::newRow("next to a lost code") << -5 << 0x4012u << false;
}

void TestCommunicationHandler::lostConnection()
{
    QFETCH(int, libraryError);
    QFETCH(uint, isduError);
    QFETCH(bool, lost);
    QCOMPARE(MavroCommCommunicationHandler::isLostConnection(libraryError, quint16(isduError)),
             lost);
    QCOMPARE(MavroCommCommunicationHandler::libraryErrorText(-2),
             QStringLiteral("mavroInterface is not found for connection"));
    QCOMPARE(MavroCommCommunicationHandler::libraryErrorText(-9),
             QStringLiteral("Undescribed mavroDll error"));
}

void TestCommunicationHandler::portNotOperatingIsALostDevice()
{
    auto r = rig();
    QVERIFY(r->isReady());
    uint8_t state = 0;
    QCOMPARE(mst_SetOperatingMode(uint16_t(r->adapter.link), 0, 0, &state, r->adapter.text), 0);
    auto *poll = new CommunicationTask(CommunicationTask::ReadProcessData);
    r->log.watch(poll, "poll");
    r->add(poll);
    r->read(variable("V_Threshold"), 0, "read");
    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished read"), 1, 10000);
    QVERIFY(r->waitIdle());

    QCOMPARE(r->log.entries("alert").first().arguments.at(0).toString(),
             "IO-Link device inaccessible on " + r->adapter.adapter.devicePath() + ".");
    QCOMPARE(r->log.entries("connectionError").first().arguments.at(0).toString(),
             QStringLiteral("IOLink device disconnected"));
    QCOMPARE(r->log.count("value"), 0);
    QCOMPARE(r->log.entries("finished poll").first().arguments,
             (QVariantList{false, "IOLink lost connection"}));
    QCOMPARE(r->log.entries("finished read").first().arguments,
             (QVariantList{false, "IOLink lost connection"}));
}

void TestCommunicationHandler::uploadRequestJustAfterAWriteIsDropped()
{
    auto r = rig();
    QVERIFY(r->isReady());
    // The device's echo of the write: pending while the write runs, fetched by the next poll.
    r->sim().injectEvent(0x40 | 0x08 | 0x04, 0xFF91);
    r->write(variable("V_Threshold"), 0, threshold1234, "write");
    auto *poll = new CommunicationTask(CommunicationTask::ReadProcessData);
    r->log.watch(poll, "poll");
    r->add(poll);
    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished poll"), 1, 10000);
    const qint64 gap =
        r->log.entries("finished poll").first().atMs - r->log.entries("written").first().atMs;
    if (gap >= MavroCommCommunicationHandler::RecentWriteMs) {
        QSKIP("the machine is too slow to poll within 50 ms of a write");
    }
    QCOMPARE(r->log.count("event"), 0);
    QCOMPARE(r->log.count("upload"), 0);

    QTRY_VERIFY(!r->handler->isRecentWrite());
    r->sim().injectEvent(0x40 | 0x08 | 0x04, 0xFF91);
    // Mode "appears", type "error".
    r->sim().injectEvent(0xC0 | 0x30 | 0x04, 0x8C10);
    for (int i = 0; i < 2; ++i) {
        r->add(new CommunicationTask(CommunicationTask::ReadProcessData));
    }
    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("event"), 2, 10000);
    QVERIFY(r->waitIdle());
    QCOMPARE(r->log.entries("event").at(0).arguments, (QVariantList{0xFF91u, 1u, 0u}));
    QCOMPARE(r->log.entries("event").at(1).arguments, (QVariantList{0x8C10u, 3u, 3u}));
    QCOMPARE(r->log.count("upload"), 1);
    QCOMPARE(only(r->log.names(), {"event", "upload"}), (QStringList{"event", "upload", "event"}));
}

void TestCommunicationHandler::readsAndWritesAreLogged()
{
    auto r = rig();
    QVERIFY(r->isReady());
    r->write(variable("V_Threshold"), 0, threshold1234, "write");
    r->read(variable("V_Threshold"), 0, "read");
    r->read(variable("V_Missing"), 0, "missing");
    r->add(new CommunicationTask(CommunicationTask::ReadProcessData));
    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished missing"), 1, 10000);
    QVERIFY(r->waitIdle());

    const QList<SignalLog::Entry> logged = r->log.entries("logged");
    QStringList lines;
    for (const SignalLog::Entry &entry : logged) {
        const QVariantList &a = entry.arguments;
        lines << QStringLiteral("%1 %2 %3/%4 %5 %6")
                     .arg(a.at(0).toUInt() == CommunicationEntry::Local ? "local" : "remote",
                          a.at(1).toUInt() == CommunicationEntry::Read ? "read" : "write")
                     .arg(a.at(2).toUInt())
                     .arg(a.at(3).toUInt())
                     .arg(QString::fromLatin1(a.at(4).toByteArray().toHex()), a.at(5).toString());
    }
    // Each request and its answer (or why none came); the process data poll is not logged.
    QCOMPARE(lines, (QStringList{
                        "local write 64/0 " + QString::fromLatin1(threshold1234.toHex()) + " ",
                        "remote write 64/0  ",
                        "local read 64/0  ",
                        "remote read 64/0 " + QString::fromLatin1(threshold1234.toHex()) + " ",
                        "local read 99/0  ",
                        "remote read 99/0  The sensor has no parameter with this index (ISDU "
                        "error 0x8011)",
                    }));
}

void TestCommunicationHandler::theIsduCodeIsReadBackFromTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("code");
    QTest::newRow("a failure's suffix")
        << "IOLink communication error:\n\nfailed (code: 16401)" << 0x4011u;
    QTest::newRow("a refusal") << IsduError::text(0x8030) << 0x8030u;
    QTest::newRow("a refusal in German")
        << QString::fromUtf8("Der Wert liegt außerhalb des Bereichs (ISDU-Fehler 0x8030)")
        << 0x8030u;
    QTest::newRow("none") << "IOLink not connected" << 0u;
}

void TestCommunicationHandler::theIsduCodeIsReadBackFromTheText()
{
    QFETCH(QString, text);
    QFETCH(uint, code);
    QCOMPARE(uint(MavroCommCommunicationHandler::isduErrorOf(text)), code);
}

void TestCommunicationHandler::writeAlertsNameWhatWasWritten_data()
{
    QTest::addColumn<QString>("variableId");
    QTest::addColumn<quint32>("subindex");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("startedMessage");
    QTest::addColumn<QString>("alert");

    QTest::newRow("parameter") << "V_Threshold" << 0u << threshold1234 << "Threshold"
                               << ""
                               << "Setting value succeeded for Threshold";
    QTest::newRow("refused parameter")
        << "V_Window" << 3u << QByteArray::fromHex("0001") << "Window"
        << ""
        << "Setting value failed for Window\n\nThe parameter has no such subindex (ISDU error "
           "0x8012).\n\nValue read again.";
    QTest::newRow("command") << "V_SystemCommand" << 0u << QByteArray("\x80") << "Device reset"
                             << ""
                             << "Command accepted: Device reset";
    QTest::newRow("command with its message")
        << "V_SystemCommand" << 0u << QByteArray("\x80") << "Device reset"
        << "The sensor restarts."
        << "The sensor restarts.";
}

void TestCommunicationHandler::writeAlertsNameWhatWasWritten()
{
    QFETCH(QString, variableId);
    QFETCH(quint32, subindex);
    QFETCH(QByteArray, payload);
    QFETCH(QString, name);
    QFETCH(QString, startedMessage);
    QFETCH(QString, alert);
    auto r = rig();
    QVERIFY(r->isReady());
    auto *task =
        new CommunicationTask(variable(variableId), subindex, CommunicationTask::Write, payload);
    task->setDisplayName(name);
    task->setActionStartedMessage(startedMessage);
    r->log.watch(task, "write");
    r->add(task);
    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished write"), 1, 10000);
    QVERIFY(r->waitIdle());
    QTRY_VERIFY(r->log.count("alert") >= 1);
    QCOMPARE(r->log.entries("alert").first().arguments.at(0).toString(), alert);
}

void TestCommunicationHandler::systemCommandFollowUps_data()
{
    QTest::addColumn<QString>("variableId");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QStringList>("followUps");
    QTest::addColumn<bool>("logged");

    QTest::newRow("teach step") << "V_SystemCommand" << QByteArray("\x41")
                                << QStringList{"readRequest"} << true;
    QTest::newRow("teach apply") << "V_SystemCommand" << QByteArray("\x40") << QStringList{"upload"}
                                 << true;
    QTest::newRow("device reset") << "V_SystemCommand" << QByteArray("\x80") << QStringList()
                                  << true;
    QTest::newRow("not in the table")
        << "V_SystemCommand" << QByteArray("\x10") << QStringList() << false;
    QTest::newRow("another variable")
        << "V_Tag" << QByteArray::fromHex("40000000") << QStringList() << false;
}

void TestCommunicationHandler::systemCommandFollowUps()
{
    QFETCH(QString, variableId);
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, followUps);
    QFETCH(bool, logged);

    auto r = rig();
    QVERIFY(r->isReady());
    Logging::setDebugEnabled(true);
    LogCapture log;
    r->write(variable(variableId), 0, payload, "write");
    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished write"), 1, 10000);
    QVERIFY(r->waitIdle());
    Logging::setDebugEnabled(false);

    QCOMPARE(r->log.entries("finished write").first().arguments.at(0).toBool(), true);
    QCOMPARE(only(r->log.names(), {"readRequest", "upload"}), followUps);
    if (followUps.contains("readRequest")) {
        QCOMPARE(r->log.entries("readRequest").first().arguments, (QVariantList{59u, 204u}));
    }
    QCOMPARE(log.count(QtDebugMsg, "^Executing post-write action for system command: \"" +
                                       payload.toHex() + "\"$"),
             logged ? 1 : 0);
}

void TestCommunicationHandler::failedWriteIsReadAgainBehindTheWaitingTasks()
{
    auto r = rig();
    QVERIFY(r->isReady());
    Logging::setDebugEnabled(true);
    LogCapture log;
    r->write(variable("V_Window"), 3, QByteArray::fromHex("0001"), "write");
    r->read(variable("V_Threshold"), 0, "threshold");
    r->read(variable("V_Mode"), 0, "mode");
    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished mode"), 1, 10000);
    QVERIFY(r->waitIdle());
    QTRY_COMPARE(log.count(QtWarningMsg, "^Task failed for 66 3 : "), 2);
    QVERIFY(r->waitIdle());
    Logging::setDebugEnabled(false);

    QStringList transfers;
    for (const LogCapture::Message &message : log.messages()) {
        const QRegularExpressionMatch match =
            QRegularExpression("::(read|write)EntryData\\(int, int.*\\) (Reading|Writing): (\\d+) "
                               "(\\d+)")
                .match(message.text);
        if (match.hasMatch()) {
            transfers << match.captured(1) + " " + match.captured(3) + "/" + match.captured(4);
        }
    }
    QCOMPARE(transfers, (QStringList{"write 66/3", "read 64/0", "read 65/0", "read 66/3"}));
    const QList<SignalLog::Entry> alerts = r->log.entries("alert");
    // The write's failure, which says why, and the refused read that follows it.
    QCOMPARE(alerts.size(), 2);
    const QString meaning = "The parameter has no such subindex (ISDU error 0x8012)";
    QCOMPARE(alerts.at(0).arguments.at(0).toString(),
             "Setting value failed for (66, 3)\n\n" + meaning + ".\n\nValue read again.");
    QVERIFY(alerts.at(1).arguments.at(0).toString().endsWith(meaning + "."));
}

void TestCommunicationHandler::refusedWriteIsReadAgain()
{
    auto r = rig();
    QVERIFY(r->isReady());
    VariableWrapper *temperature = variable("V_Temperature");
    temperature->setValue(12, 0);
    LogCapture log;
    r->write(temperature, 0, QByteArray::fromHex("000c"), "write");
    QTRY_COMPARE_WITH_TIMEOUT(temperature->getValue(0).toInt(), -40, 10000);
    QVERIFY(r->waitIdle());

    QCOMPARE(r->log.entries("finished write").first().arguments,
             (QVariantList{false, "Not writable"}));
    QCOMPARE(
        r->log.entries("alert").first().arguments.at(0).toString(),
        QStringLiteral("Setting value failed for (69, 0)\n\nNot writable.\n\nValue read again."));
    QCOMPARE(log.count(QtWarningMsg, "Not writable \"V_Temperature\" 69$"), 1);
}

void TestCommunicationHandler::faultsWhileTasksRun_data()
{
    QTest::addColumn<std::function<void(Faults &)>>("fault");
    QTest::addColumn<bool>("fails");

    QTest::newRow("silence") << std::function<void(Faults &)>([](Faults &faults) {
        faults.silent = Faults::always;
    }) << true;
    // A start whose confirmation came back broken has reached the adapter: the read goes on.
    QTest::newRow("checksum storm") << std::function<void(Faults &)>([](Faults &faults) {
        faults.checksumErrors = Faults::always;
    }) << false;
    QTest::newRow("error channel") << std::function<void(Faults &)>([](Faults &faults) {
        faults.errorChannel = Faults::always;
    }) << true;
    QTest::newRow("short confirmations") << std::function<void(Faults &)>([](Faults &faults) {
        faults.shortLength = Faults::always;
    }) << false;
}

// A transfer that fails for the link's sake fails its task; the queue goes on, and the link
// answers the next task. The faults hit the read request only: the adapter still answers the
// status read that tells a failed request from a lost link.
void TestCommunicationHandler::faultsWhileTasksRun()
{
    QFETCH(std::function<void(Faults &)>, fault);
    QFETCH(bool, fails);
    auto r = rig();
    QVERIFY(r->isReady());
    LogCapture quiet;
    r->adapter.adapter.setFaults([fault](Faults &faults) {
        fault(faults);
        faults.onlyCommand = IsduReadStartCommand;
    });
    r->read(variable("V_Threshold"), 0, "faulty");
    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished faulty"), 1, 20000);
    r->adapter.adapter.setFaults([](Faults &faults) { faults = Faults(); });
    variable("V_Mode")->setValue(0, 0);
    r->read(variable("V_Threshold"), 0, "next");
    r->read(variable("V_Mode"), 0, "last");
    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished last"), 1, 20000);
    QVERIFY(r->waitIdle());

    const QVariantList faulty = r->log.entries("finished faulty").first().arguments;
    QCOMPARE(faulty.at(0).toBool(), !fails);
    if (fails) {
        QVERIFY2(faulty.at(1).toString().startsWith("IOLink communication error:\n\n"),
                 qPrintable(faulty.at(1).toString()));
    }
    QCOMPARE(r->log.count("alert"), fails ? 1 : 0);
    QCOMPARE(r->log.count("connectionError"), 0);
    QCOMPARE(r->log.entries("finished next").first().arguments.at(0).toBool(), true);
    QCOMPARE(r->log.entries("finished last").first().arguments.at(0).toBool(), true);
    QCOMPARE(variable("V_Mode")->getValue(0).toUInt(), 1u);
}

void TestCommunicationHandler::hangUpAbandonsEveryTask()
{
    auto r = rig();
    QVERIFY(r->isReady());
    LogCapture quiet;
    r->adapter.adapter.setFaults([](Faults &faults) { faults.disconnectAfter = 1; });
    r->read(variable("V_Threshold"), 0, "first");
    auto *poll = new CommunicationTask(CommunicationTask::ReadProcessData);
    r->log.watch(poll, "poll");
    r->add(poll);
    r->read(variable("V_Mode"), 0, "behind");
    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished behind"), 1, 20000);
    QVERIFY(r->waitIdle());

    QCOMPARE(r->log.entries("finished first").first().arguments,
             (QVariantList{false, "IOLink lost connection"}));
    QCOMPARE(r->log.entries("finished poll").first().arguments,
             (QVariantList{false, "IOLink lost connection"}));
    QCOMPARE(r->log.entries("finished behind").first().arguments,
             (QVariantList{false, "IOLink lost connection"}));
    const QString lost = r->log.entries("connectionError").first().arguments.at(0).toString();
    QVERIFY2(lost.startsWith("IOLink lost connection:\n\n"), qPrintable(lost));
    // The read that met the hang-up reports it, not the poll behind it.
    QVERIFY2(lost.endsWith(" (code: 0)"), qPrintable(lost));
}

// A read that fails without an ISDU code because the adapter hung up is a lost connection:
// the reads behind it fail at once instead of one by one. A sensor's ISDU error is not.
void TestCommunicationHandler::hangUpDuringReadsIsALostConnection()
{
    auto r = rig();
    QVERIFY(r->isReady());
    LogCapture quiet;
    r->read(variable("V_Missing"), 0, "refused");
    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished refused"), 1, 10000);
    QVERIFY(r->waitIdle());
    QCOMPARE(r->log.entries("finished refused").first().arguments.at(0).toBool(), false);
    QCOMPARE(r->log.count("error"), 1);
    QCOMPARE(r->log.count("connectionError"), 0);

    // Every read waits in the queue before the first starts: the worker is held until all
    // are handed over, and a first task that needs no adapter finishes only after that.
    QSemaphore handedOver;
    QMetaObject::invokeMethod(r->handler, [&handedOver] { handedOver.acquire(); });
    r->add(new CommunicationTask(CommunicationTask::WriteMasterPassword, "pw"));
    const QStringList ids = {"V_Threshold", "V_Mode", "V_Tag", "V_Temperature", "V_Window"};
    for (const QString &id : ids) {
        r->read(variable(id), 0, id);
    }
    // The first read's request goes through, the adapter hangs up in its middle.
    const auto after = int(r->sim().getRequestCount()) + 2;
    r->adapter.adapter.setFaults([after](Faults &faults) { faults.disconnectAfter = after; });
    handedOver.release();
    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished V_Window"), 1, 20000);
    QVERIFY(r->waitIdle());

    QVERIFY(r->sim().isDisconnected());
    QCOMPARE(r->log.count("connectionError"), 1);
    const QString lost = r->log.entries("connectionError").first().arguments.at(0).toString();
    QVERIFY2(lost.startsWith("IOLink lost connection:\n\n"), qPrintable(lost));
    QVERIFY2(lost.endsWith(" (code: 0)"), qPrintable(lost));
    // Only the sensor's refusal was an ordinary error.
    QCOMPARE(r->log.count("error"), 1);
    for (const QString &id : ids) {
        QCOMPARE(r->log.entries("finished " + id).first().arguments,
                 (QVariantList{false, "IOLink lost connection"}));
    }
    // One alert for the refusal and one for the read that met the hang-up, not one a read.
    QCOMPARE(r->log.count("alert"), 2);
}

// The device model cancels the tasks it has handed over (they may still be on their way to
// the worker); a current task may also just be deleted.
void TestCommunicationHandler::deletedTasksDoNotStopTheQueue()
{
    auto r = rig();
    QVERIFY(r->isReady());
    r->adapter.adapter.setFaults([](Faults &faults) { faults.lateMs = 100; });
    QPointer<CommunicationTask> current = r->read(variable("V_Threshold"), 0, "current");
    CommunicationTask *write = r->write(variable("V_Threshold"), 0, threshold1234, "write");
    CommunicationTask *waiting = r->read(variable("V_Mode"), 0, "waiting");
    r->read(variable("V_Temperature"), 0, "last");
    QTRY_COMPARE_WITH_TIMEOUT(current->getState(), CommunicationTask::Started, 5000);
    delete current;
    write->cancel();
    waiting->cancel();
    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished last"), 1, 20000);
    QVERIFY(r->waitIdle());

    QCOMPARE(r->log.entries("finished last").first().arguments.at(0).toBool(), true);
    QCOMPARE(r->log.count("finished current"), 0);
    QCOMPARE(r->log.entries("finished write").first().arguments,
             (QVariantList{false, "Cancelled"}));
    QCOMPARE(r->log.entries("finished waiting").first().arguments,
             (QVariantList{false, "Cancelled"}));
    QCOMPARE(r->log.count("written"), 0);
    QCOMPARE(r->log.count("alert"), 0);

    // A cancelled current task ends at once; its late answer changes nothing.
    CommunicationTask *slow = r->read(variable("V_Threshold"), 0, "slow");
    r->read(variable("V_Mode"), 0, "after");
    QTRY_COMPARE_WITH_TIMEOUT(slow->getState(), CommunicationTask::Started, 5000);
    slow->cancel();
    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished after"), 1, 20000);
    QVERIFY(r->waitIdle());
    r->adapter.adapter.setFaults([](Faults &faults) { faults.lateMs = 0; });
    QCOMPARE(r->log.entries("finished slow").size(), 1);
    QCOMPARE(r->log.entries("finished slow").first().arguments, (QVariantList{false, "Cancelled"}));
    QCOMPARE(r->log.entries("finished after").first().arguments.at(0).toBool(), true);
}

// Cancels from the UI thread while the tasks are on their way, waiting and running: every
// task ends once, the others all run, and the handler deletes them all.
void TestCommunicationHandler::cancelsRacingTheQueue()
{
    auto r = rig();
    QVERIFY(r->isReady());
    LogCapture quiet;
    QList<QPointer<CommunicationTask>> tasks;
    for (int i = 0; i < 60; ++i) {
        tasks << r->read(variable(i % 2 ? "V_Mode" : "V_Threshold"), 0, QString::number(i));
        if (i % 3 == 0) {
            tasks.last()->cancel();
        }
        if (i % 7 == 0) {
            QTest::qWait(1);
            if (tasks.at(i / 2)) {
                tasks.at(i / 2)->cancel();
            }
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        std::none_of(tasks.cbegin(), tasks.cend(),
                     [](const QPointer<CommunicationTask> &task) { return !task.isNull(); }),
        20000);
    QVERIFY(r->waitIdle());
    int succeeded = 0;
    for (int i = 0; i < 60; ++i) {
        const QList<SignalLog::Entry> outcome = r->log.entries("finished " + QString::number(i));
        QCOMPARE(outcome.size(), 1);
        const QVariantList arguments = outcome.first().arguments;
        QVERIFY(arguments.at(0).toBool() || arguments.at(1).toString() == "Cancelled");
        succeeded += arguments.at(0).toBool();
    }
    QVERIFY(succeeded > 0);
    QCOMPARE(r->handler->getQueue()->count(), 0);
}

// The model goes while its reads are queued, on their way to the worker and running; the
// variables go with it.
void TestCommunicationHandler::deviceModelGoesDuringItsSynchronisation()
{
    LogCapture quiet;
    auto model = std::make_unique<IOLinkWrapper>(demoIoddPath(), "en");
    mavrosim::Options options = sensorOptions();
    addSensorEntries(*model, options.sensor);
    options.faults.lateMs = 5;
    auto r = rig(true, options);
    QVERIFY(r->isReady());
    QList<QPointer<CommunicationTask>> tasks;
    connect(model.get(), &IOLinkWrapper::newCommunicationTask, this,
            [&](CommunicationTask *task) { tasks << task; });
    connect(model.get(), &IOLinkWrapper::newCommunicationTask, r->handler,
            &CommunicationHandler::addTask);
    model->syncReferencedVariables();
    const int total = model->getSyncTasksTotal();
    QVERIFY2(total > 10, qPrintable(QString::number(total)));
    QTRY_VERIFY_WITH_TIMEOUT(model->getSyncTasksRemaining() < total - 2, 10000);

    model.reset();
    QVERIFY(r->waitIdle());
    QTRY_VERIFY_WITH_TIMEOUT(
        std::none_of(tasks.cbegin(), tasks.cend(),
                     [](const QPointer<CommunicationTask> &task) { return !task.isNull(); }),
        10000);
    QCOMPARE(quiet.count(QtWarningMsg, "current task destroyed"), 0);
    // The link is in step for the next model.
    r->read(variable("V_Threshold"), 0, "after");
    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished after"), 1, 10000);
    QCOMPARE(r->log.entries("finished after").first().arguments.at(0).toBool(), true);
}

void TestCommunicationHandler::tasksNothingAnswers()
{
    auto r = rig();
    QVERIFY(r->isReady());
    LogCapture quiet;
    auto *password = new CommunicationTask(CommunicationTask::WriteMasterPassword, "pw");
    r->log.watch(password, "password");
    r->add(password);
    auto *odd = new CommunicationTask(nullptr, 0, static_cast<CommunicationTask::Command>(7));
    r->log.watch(odd, "odd");
    r->add(odd);
    r->read(variable("V_Mode"), 0, "read");
    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished read"), 1, 10000);

    QCOMPARE(r->log.entries("finished password").first().arguments,
             (QVariantList{false, "Writing the master password is not supported"}));
    QCOMPARE(r->log.entries("finished odd").first().arguments,
             (QVariantList{false, "Unknown command 7"}));
    QCOMPARE(r->log.entries("finished read").first().arguments.at(0).toBool(), true);
}

void TestCommunicationHandler::unsupportedIndexIsRefused()
{
    ConnectedAdapter adapter(m_nextPort++, true, sensorOptions());
    QVERIFY(adapter.ready);
    auto *handler = new HandlerWithoutIndex65(
        SerialPortDescription::fromDevicePath(adapter.adapter.devicePath()));
    QThread worker;
    handler->moveToThread(&worker);
    worker.start();
    handler->setLink(adapter.link);
    SignalLog log;
    LogCapture capture;
    QPointer<CommunicationTask> refused =
        new CommunicationTask(variable("V_Mode"), 0, CommunicationTask::Read);
    log.watch(refused, "refused");
    auto *accepted = new CommunicationTask(variable("V_Threshold"), 0, CommunicationTask::Read);
    log.watch(accepted, "accepted");
    for (CommunicationTask *task : {refused.data(), accepted}) {
        QMetaObject::invokeMethod(handler, [handler, task] { handler->addTask(task); });
    }
    QTRY_COMPARE_WITH_TIMEOUT(log.count("finished accepted"), 1, 10000);
    QTRY_VERIFY(refused.isNull());
    QMetaObject::invokeMethod(
        handler, [handler] { delete handler; }, Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();

    QCOMPARE(log.entries("finished refused").first().arguments,
             (QVariantList{false, "Unsupported index."}));
    QCOMPARE(log.entries("finished accepted").first().arguments.at(0).toBool(), true);
    QCOMPARE(capture.count(QtInfoMsg, "addTask.* Ignoring task for unsupported index 65$"), 1);
}

void TestCommunicationHandler::processDataOutput()
{
    auto r = rig();
    QVERIFY(r->isReady());
    auto *output =
        new CommunicationTask(CommunicationTask::WriteProcessData, QByteArray::fromHex("beef"));
    r->log.watch(output, "output");
    r->add(output);
    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished output"), 1, 10000);
    QCOMPARE(r->log.entries("finished output").first().arguments.at(0).toBool(), true);
    QByteArray applied;
    r->sim().withAdapter(
        [&](mavrosim::Adapter &adapter) { applied = bytesOf(adapter.getProcessDataOutput()); });
    QCOMPARE(applied, QByteArray::fromHex("beef"));

    // A failed output write is only logged: the task still succeeds.
    LogCapture log;
    auto *tooLong =
        new CommunicationTask(CommunicationTask::WriteProcessData, QByteArray(40, '\x01'));
    r->log.watch(tooLong, "too long");
    r->add(tooLong);
    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished too long"), 1, 10000);
    QCOMPARE(r->log.entries("finished too long").first().arguments.at(0).toBool(), true);
    QCOMPARE(log.count(QtWarningMsg, "^Writing PD failed: -"), 1);
}

void TestCommunicationHandler::writesShareOneRecentWriteTimer()
{
    auto r = rig();
    QVERIFY(r->isReady());
    for (int i = 0; i < 5; ++i) {
        r->write(variable("V_Threshold"), 0, threshold1234, QString::number(i));
    }
    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished 4"), 1, 10000);
    QCOMPARE(r->log.count("written"), 5);
    QCOMPARE(r->handler->findChildren<QTimer *>().size(), 1);
    QTRY_VERIFY(!r->handler->isRecentWrite());
}

void TestCommunicationHandler::setLinkDoesNotWaitForTheLibrary()
{
    auto r = rig();
    QVERIFY(r->isReady());
    r->adapter.adapter.setFaults([](Faults &faults) { faults.lateMs = 300; });
    r->read(variable("V_Threshold"), 0, "slow");
    QTRY_COMPARE_WITH_TIMEOUT(r->handler->getQueue()->count(), 1, 5000);
    QTest::qWait(50);
    // From the UI thread while the read holds the library.
    r->handler->setLink(r->adapter.link);
    QCOMPARE(r->log.count("finished slow"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(r->log.count("finished slow"), 1, 20000);
    QCOMPARE(r->log.entries("finished slow").first().arguments.at(0).toBool(), true);
    r->adapter.adapter.setFaults([](Faults &faults) { faults.lateMs = 0; });

    r->handler->setLink(-1);
    QTRY_COMPARE(r->handler->getLink(), qint16(-1));
}

void TestCommunicationHandler::pollTimerDiesWithItsThread()
{
    auto r = rig();
    QVERIFY(r->isReady());
    LogCapture log;
    r->invoke(&CommunicationHandler::startPolling);
    QTRY_VERIFY_WITH_TIMEOUT(r->log.count("processData") >= 3, 10000);
    QVERIFY(r->handler->isPolling());
    r->worker.quit();
    QVERIFY(r->worker.wait(10000));
    QVERIFY(!r->handler->isPolling());
    QCOMPARE(log.count(QtWarningMsg, "[Tt]imer"), 0);
    r->worker.start();
}

void TestCommunicationHandler::translatedTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("translation");

    const QString link = "MavroCommCommunicationHandler";
    const QString handler = "CommunicationHandler";
    QTest::newRow("de lost") << "de" << link << "IOLink lost connection"
                             << "IO-Link Verbindung verloren";
    QTest::newRow("fr lost") << "fr" << link << "IOLink lost connection"
                             << "Connexion IO-Link perdue";
    QTest::newRow("de not conected") << "de" << link << "IOLink not conected"
                                     << "IO-Link nicht verbunden";
    QTest::newRow("fr inaccessible") << "fr" << link << "IO-Link device inaccessible on %1."
                                     << "Appareil IO-Link inaccessible sur %1.";
    QTest::newRow("de error") << "de" << link << "IO-Link error on %1.\n\nISDU error: %2, code: %3."
                              << "IO-Link Fehler bei %1.\n\nISDU-Fehler: %2, Code: %3.";
    QTest::newRow("fr error") << "fr" << link << "IO-Link error on %1.\n\nISDU error: %2, code: %3."
                              << "Erreur IO-Link sur %1\n\nErreur ISDU : %2, code : %3.";
    QTest::newRow("fr failed write")
        << "fr" << handler << "Setting value failed for %1\n\n%2.\n\nValue read again."
        << "Échec de la définition de la valeur pour %1\n\n%2\n\nRelire la valeur.";
    QTest::newRow("de succeeded") << "de" << handler << "Setting value succeeded for %1"
                                  << "Wert setzen erfolgreich für %1";
    QTest::newRow("de out of range") << "de"
                                     << "IsduError"
                                     << "The value is out of range"
                                     << "Der Wert liegt außerhalb des Bereichs";
    QTest::newRow("fr out of range") << "fr"
                                     << "IsduError"
                                     << "The value is out of range"
                                     << "La valeur est hors de la plage autorisée";
}

void TestCommunicationHandler::translatedTexts()
{
    QFETCH(QString, language);
    QFETCH(QString, context);
    QFETCH(QString, text);
    QFETCH(QString, translation);
    QTranslator translator;
    QVERIFY(translator.load(TranslationCatalogues::path(language)));
    QCoreApplication::installTranslator(&translator);
    const QString translated = QCoreApplication::translate(qPrintable(context), qPrintable(text));
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(translated, translation);
}

QTEST_GUILESS_MAIN(TestCommunicationHandler)
#include "tst_communicationhandler.moc"
