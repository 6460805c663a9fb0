#include "communication/communicationtask.h"
#include "tests/communication/taskfixture.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <vector>

Q_DECLARE_METATYPE(CommunicationTask::Command)

namespace {

const char *const requestSignals[] = {"taskRequestsRead", "taskRequestsWrite",
                                      "taskRequestsProcessData", "taskRequestsWriteProcessData",
                                      "taskRequestWriteMasterPassword"};

// Spies on every request signal of a task by name.
struct RequestSpies
{
    explicit RequestSpies(CommunicationTask *task)
    {
        const QMetaObject *meta = task->metaObject();
        for (const char *name : requestSignals) {
            for (int i = 0; i < meta->methodCount(); ++i) {
                const QMetaMethod method = meta->method(i);
                if (method.name() == name) {
                    spies.emplace_back(new QSignalSpy(task, method));
                    names << name;
                }
            }
        }
    }

    // The names of the signals emitted, one entry per emission.
    QStringList emitted() const
    {
        QStringList result;
        for (size_t i = 0; i < spies.size(); ++i) {
            for (int n = 0; n < spies[i]->count(); ++n) {
                result << names.at(int(i));
            }
        }
        return result;
    }
    QList<QVariant> arguments(const QString &name) const
    {
        const int i = names.indexOf(name);
        return spies[size_t(i)]->isEmpty() ? QList<QVariant>() : spies[size_t(i)]->first();
    }

    std::vector<std::unique_ptr<QSignalSpy>> spies;
    QStringList names;
};

// A record variable of 48 bits without subindex access: threshold 0x1234, offset -2, enabled,
// tag "AB".
const QByteArray settingsPayload = QByteArray::fromHex("1234fe014142");

} // namespace

class TestCommunicationTask : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TaskFixture> m_fixture;

private slots:
    void initTestCase();

    void requests_data();
    void requests();
    void tasksOnASubindex();
    void startsOnlyOnce();
    void outcomes_data();
    void outcomes();
    void readStoresTheWholeRecordUnderItsOwnSubindex();
    void unknownCommandFinishesWithFailure();
    void answerAfterTheVariableIsGone();
    void concurrentResultsFinishOnce();
};

void TestCommunicationTask::initTestCase()
{
    m_fixture.reset(new TaskFixture);
}

void TestCommunicationTask::requests_data()
{
    QTest::addColumn<QString>("variableId");
    QTest::addColumn<uint>("subindex");
    QTest::addColumn<CommunicationTask::Command>("command");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QVariantList>("arguments");

    QTest::newRow("read") << "V_U16" << 0u << CommunicationTask::Read << "taskRequestsRead"
                          << QVariantList{100, 0};
    QTest::newRow("read of a record by subindex")
        << "V_SettingsBySubindex" << 2u << CommunicationTask::Read << "taskRequestsRead"
        << QVariantList{121, 2};
    QTest::newRow("read of a record as a whole") << "V_Settings" << 2u << CommunicationTask::Read
                                                 << "taskRequestsRead" << QVariantList{120, 0};
    QTest::newRow("write") << "V_U16" << 0u << CommunicationTask::Write << "taskRequestsWrite"
                           << QVariantList{100, 0, QByteArray()};
    QTest::newRow("write of a record as a whole")
        << "V_Settings" << 3u << CommunicationTask::Write << "taskRequestsWrite"
        << QVariantList{120, 0, QByteArray()};
    QTest::newRow("poll") << QString() << 0u << CommunicationTask::ReadProcessData
                          << "taskRequestsProcessData" << QVariantList{};
    QTest::newRow("process data output")
        << QString() << 0u << CommunicationTask::WriteProcessData << "taskRequestsWriteProcessData"
        << QVariantList{QByteArray()};
    QTest::newRow("master password")
        << QString() << 0u << CommunicationTask::WriteMasterPassword
        << "taskRequestWriteMasterPassword" << QVariantList{QByteArray()};
    QTest::newRow("a subindex without variable is sent as it is")
        << QString() << 7u << CommunicationTask::Read << "taskRequestsRead" << QVariantList{0, 7};
}

void TestCommunicationTask::requests()
{
    QFETCH(QString, variableId);
    QFETCH(uint, subindex);
    QFETCH(CommunicationTask::Command, command);
    QFETCH(QString, request);
    QFETCH(QVariantList, arguments);

    VariableWrapper *variable = variableId.isEmpty() ? nullptr : m_fixture->variable(variableId);
    CommunicationTask task(variable, subindex, command);
    QCOMPARE(task.getState(), CommunicationTask::Waiting);
    QCOMPARE(task.getSubindex(), subindex);
    QCOMPARE(task.getVariable(), variable);
    RequestSpies spies(&task);
    QSignalSpy finished(&task, &CommunicationTask::finished);

    task.start();

    QCOMPARE(spies.emitted(), QStringList{request});
    QCOMPARE(spies.arguments(request), arguments);
    QCOMPARE(task.getState(), CommunicationTask::Started);
    QCOMPARE(finished.count(), 0);
}

void TestCommunicationTask::tasksOnASubindex()
{
    VariableWrapper *settings = m_fixture->variable("V_SettingsBySubindex");
    const QByteArray payload = QByteArray::fromHex("01");

    CommunicationTask write(settings, 3, CommunicationTask::Write, payload);
    QCOMPARE(write.getVariable(), settings);
    QCOMPARE(write.getIndex(), 121u);
    QCOMPARE(write.getSubindex(), 3u);
    QCOMPARE(write.getPayload(), payload);
    RequestSpies writeSpies(&write);
    write.start();
    QCOMPARE(writeSpies.arguments("taskRequestsWrite"), (QVariantList{121, 3, payload}));

    CommunicationTask read(settings, 3, CommunicationTask::Read);
    QCOMPARE(read.getPayload(), QByteArray());
    QCOMPARE(read.getSubindex(), 3u);
    QCOMPARE(read.getVariable(), settings);

    CommunicationTask output(CommunicationTask::WriteProcessData, payload);
    QCOMPARE(output.getVariable(), nullptr);
    QCOMPARE(output.getIndex(), 0u);
    QCOMPARE(output.getSubindex(), 0u);
    RequestSpies outputSpies(&output);
    output.start();
    QCOMPARE(outputSpies.arguments("taskRequestsWriteProcessData"), QVariantList{payload});

    CommunicationTask poll(CommunicationTask::ReadProcessData);
    QCOMPARE(poll.getIndex(), 0u);
    QCOMPARE(poll.getPayload(), QByteArray());
}

void TestCommunicationTask::startsOnlyOnce()
{
    Logging::setDebugEnabled(true);
    LogCapture log;
    CommunicationTask task(m_fixture->variable("V_U16"), 0, CommunicationTask::Read);
    RequestSpies spies(&task);

    task.start();
    task.start();
    task.onDataWritten();
    task.start();
    Logging::setDebugEnabled(false);

    QCOMPARE(spies.emitted(), QStringList{"taskRequestsRead"});
    QCOMPARE(log.count(QtDebugMsg, "CommunicationTask::start.* CommunicationTask::Read 100 0$"), 3);
    QCOMPARE(log.count(QtDebugMsg, "CommunicationTask::onDataWritten"), 1);
    QCOMPARE(log.problems(), 0);
}

void TestCommunicationTask::outcomes_data()
{
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QVariantList>("outcome"); // success and error text, empty for none

    QTest::newRow("data while waiting is ignored") << QStringList{"data"} << QVariantList{};
    QTest::newRow("a write confirmation while waiting is ignored")
        << QStringList{"written"} << QVariantList{};
    QTest::newRow("an error while waiting ends the task")
        << QStringList{"error"} << QVariantList{false, "first"};
    QTest::newRow("data") << QStringList{"start", "data"} << QVariantList{true, ""};
    QTest::newRow("written") << QStringList{"start", "written"} << QVariantList{true, ""};
    QTest::newRow("error") << QStringList{"start", "error"} << QVariantList{false, "first"};
    QTest::newRow("an error after the data")
        << QStringList{"start", "data", "error"} << QVariantList{true, ""};
    QTest::newRow("answers after an error")
        << QStringList{"start", "error", "data", "written", "error"}
        << QVariantList{false, "first"};
    QTest::newRow("a second confirmation")
        << QStringList{"start", "written", "written", "data"} << QVariantList{true, ""};
    QTest::newRow("cancelled while waiting")
        << QStringList{"cancel", "start", "data"} << QVariantList{false, "Cancelled"};
    QTest::newRow("cancelled while started")
        << QStringList{"start", "cancel", "data"} << QVariantList{false, "Cancelled"};
    QTest::newRow("cancelled after the end")
        << QStringList{"start", "data", "cancel"} << QVariantList{true, ""};
    QTest::newRow("start after the end")
        << QStringList{"error", "start", "data"} << QVariantList{false, "first"};
}

void TestCommunicationTask::outcomes()
{
    QFETCH(QStringList, calls);
    QFETCH(QVariantList, outcome);

    VariableWrapper *variable = m_fixture->variable("V_U16");
    CommunicationTask task(variable, 0, CommunicationTask::Read);
    QSignalSpy finished(&task, &CommunicationTask::finished);
    int errors = 0;
    for (const QString &call : calls) {
        if (call == "start") {
            task.start();
        } else if (call == "data") {
            task.onDataReceived(QByteArray::fromHex("0102"));
        } else if (call == "written") {
            task.onDataWritten();
        } else if (call == "cancel") {
            task.cancel();
        } else {
            task.onError(++errors == 1 ? "first" : "later");
        }
    }

    if (outcome.isEmpty()) {
        QCOMPARE(finished.count(), 0);
        QCOMPARE(task.getState(), CommunicationTask::Waiting);
        return;
    }
    QCOMPARE(finished.count(), 1);
    QCOMPARE(task.getState(), CommunicationTask::Finished);
    const QList<QVariant> arguments = finished.first();
    QCOMPARE(arguments.at(0).toBool(), outcome.at(0).toBool());
    QCOMPARE(arguments.at(1).toUInt(), 100u);
    QCOMPARE(arguments.at(2).toUInt(), 0u);
    QCOMPARE(arguments.at(3).toString(), outcome.at(1).toString());
    QCOMPARE(arguments.at(4).value<VariableWrapper *>(), variable);
}

void TestCommunicationTask::readStoresTheWholeRecordUnderItsOwnSubindex()
{
    VariableWrapper *settings = m_fixture->variable("V_Settings");
    CommunicationTask task(settings, 2, CommunicationTask::Read);
    QSignalSpy finished(&task, &CommunicationTask::finished);
    RequestSpies spies(&task);

    task.start();
    QCOMPARE(spies.arguments("taskRequestsRead"), (QVariantList{120, 0}));
    task.onDataReceived(settingsPayload);

    QCOMPARE(settings->getValue(1).toUInt(), 0x1234u);
    QCOMPARE(settings->getValue(2).toInt(), -2);
    QCOMPARE(settings->getValue(3).toBool(), true);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(2).toUInt(), 2u);
}

void TestCommunicationTask::unknownCommandFinishesWithFailure()
{
    LogCapture log;
    CommunicationTask task(m_fixture->variable("V_U16"), 1,
                           static_cast<CommunicationTask::Command>(9));
    RequestSpies spies(&task);
    QSignalSpy finished(&task, &CommunicationTask::finished);

    task.start();

    QCOMPARE(spies.emitted(), QStringList());
    QCOMPARE(log.count(QtCriticalMsg, "CommunicationTask::start.* bad command 9$"), 1);
    QCOMPARE(task.getState(), CommunicationTask::Finished);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toBool(), false);
    QCOMPARE(finished.first().at(1).toUInt(), 100u);
    QCOMPARE(finished.first().at(2).toUInt(), 1u);
    QCOMPARE(finished.first().at(3).toString(), QStringLiteral("Unknown command 9"));
}

void TestCommunicationTask::answerAfterTheVariableIsGone()
{
    auto *variable = new VariableWrapper(m_fixture->variable("V_Settings")->getVariable());
    CommunicationTask task(variable, 1, CommunicationTask::Read);
    QSignalSpy finished(&task, &CommunicationTask::finished);
    task.start();
    delete variable;

    task.onDataReceived(settingsPayload);

    QCOMPARE(task.getVariable(), nullptr);
    QCOMPARE(task.getIndex(), 120u);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(finished.first().at(4).value<VariableWrapper *>(), nullptr);
}

// A lost connection may fail the task on one thread while its answer arrives on another.
void TestCommunicationTask::concurrentResultsFinishOnce()
{
    constexpr int rounds = 200;
    constexpr int threadCount = 6;
    for (int round = 0; round < rounds; ++round) {
        CommunicationTask task(nullptr, 0, CommunicationTask::ReadProcessData);
        std::atomic<int> outcomes{0};
        connect(
            &task, &CommunicationTask::finished, &task, [&outcomes] { ++outcomes; },
            Qt::DirectConnection);
        std::atomic<bool> go{false};
        std::vector<std::unique_ptr<QThread>> threads;
        for (int i = 0; i < threadCount; ++i) {
            threads.emplace_back(QThread::create([&task, &go, i] {
                while (!go) {
                    QThread::yieldCurrentThread();
                }
                switch (i % 3) {
                case 0:
                    task.onError(QStringLiteral("lost"));
                    break;
                case 1:
                    task.onDataReceived(QByteArray(2, '\0'));
                    break;
                default:
                    task.onDataWritten();
                }
            }));
            threads.back()->start();
        }
        task.start();
        go = true;
        for (auto &thread : threads) {
            QVERIFY(thread->wait(10000));
        }
        QCOMPARE(outcomes.load(), 1);
        QCOMPARE(task.getState(), CommunicationTask::Finished);
    }
}

QTEST_GUILESS_MAIN(TestCommunicationTask)
#include "tst_communicationtask.moc"
