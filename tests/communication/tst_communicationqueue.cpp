#include "communication/communicationqueue.h"
#include "communication/communicationtask.h"
#include "tests/communication/taskfixture.h"

#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>
#include <vector>

Q_DECLARE_METATYPE(CommunicationTask::Command)

namespace {

void deleteLaterNow()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestCommunicationQueue : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TaskFixture> m_fixture;
    VariableWrapper *variableWhere(bool readable, bool writable) const;

private slots:
    void initTestCase();

    void acceptance_data();
    void acceptance();
    void atMostThreeWaitingPolls();
    void concurrentAddTask();
    void identicalReadsBothRun();
    void cancelledTasksAreNotQueued();
    void destroyedTasksLeaveTheQueue();
};

void TestCommunicationQueue::initTestCase()
{
    m_fixture.reset(new TaskFixture);
    QVERIFY(variableWhere(false, true));
    QVERIFY(variableWhere(true, false));
    QVERIFY(variableWhere(true, true));
}

VariableWrapper *TestCommunicationQueue::variableWhere(bool readable, bool writable) const
{
    for (VariableWrapper *variable : m_fixture->wrappers->variables) {
        if (variable->isReadable() == readable && variable->isWritable() == writable) {
            return variable;
        }
    }
    return nullptr;
}

void TestCommunicationQueue::acceptance_data()
{
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<CommunicationTask::Command>("command");
    QTest::addColumn<QString>("warning");  // empty when the task is accepted
    QTest::addColumn<bool>("failureSeen"); // whether the refusal finishes the task

    QTest::newRow("read of a write-only variable")
        << false << true << CommunicationTask::Read << "Not readable" << false;
    QTest::newRow("write of a read-only variable")
        << true << false << CommunicationTask::Write << "Not writable" << true;
    QTest::newRow("read of a read-only variable")
        << true << false << CommunicationTask::Read << QString() << false;
    QTest::newRow("write of a write-only variable")
        << false << true << CommunicationTask::Write << QString() << false;
    QTest::newRow("read-write") << true << true << CommunicationTask::Write << QString() << false;
}

void TestCommunicationQueue::acceptance()
{
    QFETCH(bool, readable);
    QFETCH(bool, writable);
    QFETCH(CommunicationTask::Command, command);
    QFETCH(QString, warning);
    QFETCH(bool, failureSeen);

    VariableWrapper *variable = variableWhere(readable, writable);
    CommunicationQueue queue;
    QPointer<CommunicationTask> task = new CommunicationTask(variable, 0, command);
    QSignalSpy finished(task.data(), &CommunicationTask::finished);
    LogCapture log;

    const bool accepted = queue.addTask(task);
    deleteLaterNow();

    QCOMPARE(accepted, warning.isEmpty());
    if (accepted) {
        QCOMPARE(log.problems(), 0);
        QCOMPARE(queue.count(), 1);
        QCOMPARE(queue.nextWaitingTask(), task.data());
        QCOMPARE(finished.count(), 0);
        delete task;
        return;
    }
    QCOMPARE(log.problems(), 1);
    QCOMPARE(log.count(QtWarningMsg, QString("CommunicationQueue::addTask.* %1 \"%2\" %3$")
                                         .arg(warning, variable->getId())
                                         .arg(variable->getIndex())),
             1);
    QVERIFY(task.isNull());
    QCOMPARE(queue.count(), 0);
    QCOMPARE(queue.nextWaitingTask(), nullptr);
    QCOMPARE(finished.count(), failureSeen ? 1 : 0);
    if (failureSeen) {
        QCOMPARE(finished.first().at(0).toBool(), false);
        QCOMPARE(finished.first().at(3).toString(), QStringLiteral("Not writable"));
        QCOMPARE(finished.first().at(4).value<VariableWrapper *>(), variable);
    }
}

void TestCommunicationQueue::atMostThreeWaitingPolls()
{
    CommunicationQueue queue;
    QList<QPointer<CommunicationTask>> polls;
    for (int i = 0; i < 5; ++i) {
        polls << new CommunicationTask(nullptr, 0, CommunicationTask::ReadProcessData, &queue);
        QCOMPARE(queue.addTask(polls.last()), i < 3);
    }
    auto *read =
        new CommunicationTask(m_fixture->variable("V_U16"), 0, CommunicationTask::Read, &queue);
    QVERIFY(queue.addTask(read));
    deleteLaterNow();
    QVERIFY(polls.at(3).isNull());
    QVERIFY(polls.at(4).isNull());
    QCOMPARE(queue.processDataCount(), 3);
    QCOMPARE(queue.count(), 4);

    // Running and removing one makes room for one more.
    CommunicationTask *head = queue.nextWaitingTask();
    QCOMPARE(head, polls.at(0).data());
    head->start();
    QCOMPARE(queue.nextWaitingTask(), polls.at(1).data());
    QVERIFY(!queue.addTask(new CommunicationTask(nullptr, 0, CommunicationTask::ReadProcessData)));
    queue.removeTask(head);
    QCOMPARE(queue.processDataCount(), 2);
    QVERIFY(queue.addTask(
        new CommunicationTask(nullptr, 0, CommunicationTask::ReadProcessData, &queue)));
    QCOMPARE(queue.processDataCount(), 3);
    QCOMPARE(queue.count(), 4);
    deleteLaterNow();
}

// The poll timer, the device model and the menus add tasks from different threads at once.
void TestCommunicationQueue::concurrentAddTask()
{
    constexpr int threadCount = 8;
    constexpr int pollsPerThread = 200;
    constexpr int readsPerThread = 20;
    VariableWrapper *variable = m_fixture->variable("V_U16");
    for (int round = 0; round < 5; ++round) {
        CommunicationQueue queue;
        QObject owner;
        std::vector<QList<CommunicationTask *>> work(threadCount);
        for (auto &tasks : work) {
            for (int i = 0; i < pollsPerThread; ++i) {
                tasks << new CommunicationTask(nullptr, 0, CommunicationTask::ReadProcessData);
                if (i % (pollsPerThread / readsPerThread) == 0) {
                    tasks << new CommunicationTask(variable, 0, CommunicationTask::Read);
                }
            }
        }
        std::atomic<int> accepted{0};
        std::vector<std::unique_ptr<QThread>> threads;
        for (auto &tasks : work) {
            threads.emplace_back(QThread::create([&queue, &accepted, tasks] {
                for (CommunicationTask *task : tasks) {
                    if (queue.addTask(task)) {
                        ++accepted;
                    }
                }
            }));
        }
        for (auto &thread : threads) {
            thread->start();
        }
        for (auto &thread : threads) {
            QVERIFY(thread->wait(10000));
        }
        QCOMPARE(queue.processDataCount(), 3);
        QCOMPARE(queue.count(), 3 + threadCount * readsPerThread);
        QCOMPARE(accepted.load(), queue.count());

        // Every task the queue kept is a live one, each exactly once.
        QSet<CommunicationTask *> seen;
        while (CommunicationTask *task = queue.nextWaitingTask()) {
            QVERIFY(!seen.contains(task));
            seen.insert(task);
            task->start();
            queue.removeTask(task);
            delete task;
        }
        QCOMPARE(seen.size(), 3 + threadCount * readsPerThread);
        QCOMPARE(queue.count(), 0);
        QCOMPARE(queue.processDataCount(), 0);
        deleteLaterNow();
    }
}

void TestCommunicationQueue::identicalReadsBothRun()
{
    CommunicationQueue queue;
    VariableWrapper *variable = m_fixture->variable("V_U16");
    auto *first = new CommunicationTask(variable, 0, CommunicationTask::Read, &queue);
    auto *second = new CommunicationTask(variable, 0, CommunicationTask::Read, &queue);
    QVERIFY(queue.addTask(first));
    QVERIFY(queue.addTask(second));

    QCOMPARE(queue.nextWaitingTask(), first);
    first->start();
    QCOMPARE(queue.nextWaitingTask(), second);
    second->start();
    QCOMPARE(queue.nextWaitingTask(), nullptr);
    queue.removeTask(first);
    queue.removeTask(second);
    QCOMPARE(queue.count(), 0);
}

void TestCommunicationQueue::cancelledTasksAreNotQueued()
{
    CommunicationQueue queue;
    QPointer<CommunicationTask> task =
        new CommunicationTask(m_fixture->variable("V_U16"), 0, CommunicationTask::Read);
    QSignalSpy finished(task.data(), &CommunicationTask::finished);
    task->cancel();
    QVERIFY(task->isCancelled());
    LogCapture log;

    QVERIFY(!queue.addTask(task));
    deleteLaterNow();

    QVERIFY(task.isNull());
    QCOMPARE(queue.count(), 0);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(log.problems(), 0);
}

// A task destroyed while queued must not be handed out.
void TestCommunicationQueue::destroyedTasksLeaveTheQueue()
{
    CommunicationQueue queue;
    QList<CommunicationTask *> polls;
    for (int i = 0; i < 3; ++i) {
        polls << new CommunicationTask(nullptr, 0, CommunicationTask::ReadProcessData, &queue);
        QVERIFY(queue.addTask(polls.last()));
    }
    auto *read =
        new CommunicationTask(m_fixture->variable("V_U16"), 0, CommunicationTask::Read, &queue);
    QVERIFY(queue.addTask(read));
    delete polls.at(0);
    delete polls.at(1);

    QCOMPARE(queue.nextWaitingTask(), polls.at(2));
    QCOMPARE(queue.count(), 2);
    QCOMPARE(queue.processDataCount(), 1);
    QVERIFY(queue.addTask(
        new CommunicationTask(nullptr, 0, CommunicationTask::ReadProcessData, &queue)));
    delete polls.at(2);
    QCOMPARE(queue.nextWaitingTask(), read);
    queue.removeTask(nullptr);
    QCOMPARE(queue.count(), 2);
}

QTEST_GUILESS_MAIN(TestCommunicationQueue)
#include "tst_communicationqueue.moc"
