#include "communication/communicationtask.h"
#include "devicemodel/iolinkwrapper.h"
#include "menus/menuentry.h"
#include "processdata/processdatawrapper.h"
#include "tests/devicemodel/devicemodeltestsupport.h"
#include "tests/devicemodel/fakecommunicationhandler.h"
#include "tests/variables/logcapture.h"
#include "variables/conditionwrapper.h"
#include "variables/variablewrapper.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace DeviceModelTest;

namespace {

// A simple variable of each readable kind, a write-only and an unreferenced one, a record
// read as a whole, and the measurement quality at index 207.
const QByteArray variables =
    "<VariableCollection>"
    "<Variable id=\"V_A\" index=\"64\" accessRights=\"rw\">"
    "<Datatype xsi:type=\"UIntegerT\" bitLength=\"8\"/><Name textId=\"TN_A\"/></Variable>"
    "<Variable id=\"V_B\" index=\"65\" accessRights=\"ro\">"
    "<Datatype xsi:type=\"IntegerT\" bitLength=\"16\"/><Name textId=\"TN_B\"/></Variable>"
    "<Variable id=\"V_C\" index=\"66\" accessRights=\"rw\">"
    "<Datatype xsi:type=\"StringT\" fixedLength=\"4\" encoding=\"UTF-8\"/><Name textId=\"TN_C\"/>"
    "</Variable>"
    "<Variable id=\"V_W\" index=\"67\" accessRights=\"wo\">"
    "<Datatype xsi:type=\"UIntegerT\" bitLength=\"8\"/><Name textId=\"TN_W\"/></Variable>"
    "<Variable id=\"V_U\" index=\"68\" accessRights=\"rw\">"
    "<Datatype xsi:type=\"UIntegerT\" bitLength=\"8\"/><Name textId=\"TN_U\"/></Variable>"
    "<Variable id=\"V_Rec\" index=\"70\" accessRights=\"rw\">"
    "<Datatype xsi:type=\"RecordT\" bitLength=\"16\" subindexAccessSupported=\"false\">"
    "<RecordItem subindex=\"1\" bitOffset=\"8\"><SimpleDatatype xsi:type=\"UIntegerT\" "
    "bitLength=\"8\"/><Name textId=\"TN_R1\"/></RecordItem>"
    "<RecordItem subindex=\"2\" bitOffset=\"0\"><SimpleDatatype xsi:type=\"UIntegerT\" "
    "bitLength=\"8\"/><Name textId=\"TN_R2\"/></RecordItem></Datatype><Name textId=\"TN_Rec\"/>"
    "</Variable>"
    "<Variable id=\"V_Quality\" index=\"207\" accessRights=\"ro\">"
    "<Datatype xsi:type=\"UIntegerT\" bitLength=\"8\"/><Name textId=\"TN_Q\"/></Variable>"
    "</VariableCollection>";

// What the sensor answers; index 65 is not in the table, so its read fails.
const QHash<uint, QByteArray> answers{
    {64, QByteArray::fromHex("2a")},   {66, QByteArray("ABCD")},
    {67, QByteArray::fromHex("01")},   {68, QByteArray::fromHex("02")},
    {70, QByteArray::fromHex("0102")}, {207, QByteArray::fromHex("05")}};

using Reads = QList<QPair<int, int>>;
using References = QList<QPair<QString, quint32>>;

struct Synced
{
    uint index;
    uint subindex;
    QVariant value;
};

} // namespace

class TestDeviceModelSync : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;

    // The model with the given (variable id, subindex) pairs referenced, as the menu entries
    // and conditions mark them.
    std::unique_ptr<IOLinkWrapper> modelReferencing(const References &refs)
    {
        auto wrapper = model(m_path);
        for (const auto &reference : refs) {
            VariableWrapper *variable = wrapper->findVariableWrapper(reference.first);
            if (!variable) {
                qFatal("no variable %s", qPrintable(reference.first));
            }
            variable->setReferenced(reference.second);
        }
        return wrapper;
    }

    static void connectHandler(IOLinkWrapper &wrapper, FakeHandlerThread &thread)
    {
        QObject::connect(&wrapper, &IOLinkWrapper::newCommunicationTask, thread.handler,
                         &FakeCommunicationHandler::addTask);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_path = IoddTest::writeFile(m_dir, "sync.xml", IoddTest::deviceXml(variables));
        Logging::setDebugEnabled(false);
        registerCommunicationMetaTypes();
    }

    void threeVariablesOneFailing()
    {
        auto wrapper = modelReferencing({{"V_A", 0}, {"V_B", 0}, {"V_C", 0}, {"V_W", 0}});
        FakeHandlerThread thread(answers);
        connectHandler(*wrapper, thread);

        QList<int> remaining;
        QList<int> totals;
        QList<Synced> synced;
        connect(wrapper.get(), &IOLinkWrapper::syncTasksRemainingChanged, this,
                [&] { remaining << wrapper->getSyncTasksRemaining(); });
        connect(wrapper.get(), &IOLinkWrapper::syncTasksTotalChanged, this,
                [&] { totals << wrapper->getSyncTasksTotal(); });
        connect(wrapper.get(), &IOLinkWrapper::variableSynced, this,
                [&](uint index, uint subindex, const QVariant &value) {
                    synced.append({index, subindex, value});
                });
        QSignalSpy finished(wrapper.get(), &IOLinkWrapper::syncTasksFinished);

        LogCapture log;
        wrapper->syncReferencedVariables();
        QCOMPARE(wrapper->getSyncTasksTotal(), 3);
        QCOMPARE(wrapper->getSyncTasksRemaining(), 3);
        QVERIFY(finished.wait(10000));
        QCoreApplication::processEvents();

        QCOMPARE(remaining, (QList<int>{3, 2, 1, 0}));
        QCOMPARE(totals, (QList<int>{3, 0}));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(thread.handler->reads(), (Reads{{64, 0}, {65, 0}, {66, 0}}));
        QCOMPARE(synced.size(), 2);
        QCOMPARE(synced.at(0).index, 64u);
        QCOMPARE(synced.at(0).value, QVariant(quint64(42)));
        QCOMPARE(synced.at(1).index, 66u);
        QCOMPARE(synced.at(1).value, QVariant(QString("ABCD")));
        QVERIFY(!wrapper->findVariableWrapper("V_B")->getValue(0).isValid());
        QCOMPARE(log.count(QtInfoMsg, "^\\*\\* NOT SYNCING non readable \"V_W\"$"), 1);
        QCOMPARE(log.count(QtInfoMsg, "^\\*\\* NOT SYNCING unreferenced: \"V_U\" 68$"), 1);
        QCOMPARE(log.count(QtInfoMsg, "^Created tasks to synchronise referenced variables: 3$"), 1);
        QCOMPARE(log.count(QtInfoMsg, "^Synchronised variables\\. Total entries: 3$"), 1);
    }

    // One read per variable whatever the number of its referenced subindexes; each valid
    // referenced subindex announced, and the measurement quality besides.
    void announcedValues_data()
    {
        QTest::addColumn<References>("references");
        QTest::addColumn<Reads>("reads");
        QTest::addColumn<QList<QVariantList>>("synced");
        QTest::addColumn<int>("qualitySynced");

        QTest::newRow("record with two referenced subindexes")
            << References{{"V_Rec", 1}, {"V_Rec", 2}} << Reads{{70, 0}}
            << QList<QVariantList>{{70u, 1u, QVariant(quint64(1))}, {70u, 2u, QVariant(quint64(2))}}
            << 0;
        QTest::newRow("measurement quality")
            << References{{"V_Quality", 0}, {"V_A", 0}} << Reads{{64, 0}, {207, 0}}
            << QList<QVariantList>{{64u, 0u, QVariant(quint64(42))},
                                   {207u, 0u, QVariant(quint64(5))}}
            << 1;
    }

    void announcedValues()
    {
        QFETCH(References, references);
        QFETCH(Reads, reads);
        QFETCH(QList<QVariantList>, synced);
        QFETCH(int, qualitySynced);

        auto wrapper = modelReferencing(references);
        FakeHandlerThread thread(answers);
        connectHandler(*wrapper, thread);
        QSignalSpy syncedSpy(wrapper.get(), &IOLinkWrapper::variableSynced);
        QSignalSpy quality(wrapper.get(), &IOLinkWrapper::varMeasQualitySynced);
        QSignalSpy finished(wrapper.get(), &IOLinkWrapper::syncTasksFinished);

        wrapper->syncReferencedVariables();
        QCOMPARE(wrapper->getSyncTasksTotal(), reads.size());
        QVERIFY(finished.wait(10000));
        QCOMPARE(thread.handler->reads(), reads);
        QCOMPARE(QList<QVariantList>(syncedSpy), synced);
        QCOMPARE(quality.size(), qualitySynced);
        for (const QVariantList &arguments : quality) {
            QCOMPARE(arguments.first().value<VariableWrapper *>(),
                     wrapper->findVariableWrapper("V_Quality"));
        }
    }

    // The references the menus and conditions mark decide what is read; the answers reach the
    // entries and the process data conditions.
    void demoThroughItsMenus()
    {
        auto wrapper = model(demoIodd());
        QList<QPair<int, int>> expected;
        for (const VariableWrapper *variable : wrapper->getVariableWrappers()) {
            if (variable->isReadable() && !variable->getReferencedSubindexes().isEmpty()) {
                expected.append({variable->getIndex(), 0});
            }
        }
        QVERIFY(expected.contains({202, 0}));
        QVERIFY(expected.contains({207, 0}));
        FakeHandlerThread thread({{202, QByteArray::fromHex("01")}});
        connectHandler(*wrapper, thread);
        QSignalSpy finished(wrapper.get(), &IOLinkWrapper::syncTasksFinished);

        auto *mapping = qobject_cast<MenuEntry *>(wrapper->getMenuEntry(202));
        QVERIFY(mapping);
        QVERIFY(!mapping->isValid());
        const ConditionWrapper *smartSensor =
            wrapper->getProcessDataWrappers().first()->getCondition();
        QVERIFY(smartSensor && !smartSensor->applies());

        wrapper->syncReferencedVariables();
        QCOMPARE(wrapper->getSyncTasksTotal(), expected.size());
        QVERIFY(finished.wait(10000));
        QCOMPARE(thread.handler->reads(), expected);
        QVERIFY(mapping->isValid());
        QCOMPARE(mapping->getValue().toInt(), 1);
        QVERIFY(smartSensor->applies());
    }

    // Nothing to read used to leave the device syncing for ever: no task, no end.
    void nothingToReadFinishesAtOnce()
    {
        auto wrapper = modelReferencing({{"V_W", 0}});
        QSignalSpy total(wrapper.get(), &IOLinkWrapper::syncTasksTotalChanged);
        QSignalSpy tasks(wrapper.get(), &IOLinkWrapper::newCommunicationTask);
        QSignalSpy finished(wrapper.get(), &IOLinkWrapper::syncTasksFinished);

        wrapper->syncReferencedVariables();
        QCOMPARE(tasks.size(), 0);
        QCOMPARE(wrapper->getSyncTasksTotal(), 0);
        QCOMPARE(total.size(), 1);
        // Announced from the event loop, so that a caller may connect after starting it.
        QCOMPARE(finished.size(), 0);
        QTRY_COMPARE(finished.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 1);
    }

    void readRequests()
    {
        auto wrapper = modelReferencing({{"V_A", 0}, {"V_C", 0}});
        FakeHandlerThread thread(answers);
        connectHandler(*wrapper, thread);
        QSignalSpy finished(wrapper.get(), &IOLinkWrapper::syncTasksFinished);
        QSignalSpy remaining(wrapper.get(), &IOLinkWrapper::syncTasksRemainingChanged);

        // Known indexes: one read each, readable ones only, outside the progress.
        LogCapture log;
        wrapper->onReadRequest({68, 67, 68});
        QCOMPARE(wrapper->getSyncTasksTotal(), 0);
        QTRY_COMPARE(thread.handler->reads(), (Reads{{68, 0}, {68, 0}}));
        QTRY_COMPARE(wrapper->findVariableWrapper("V_U")->getValue(0), QVariant(quint64(2)));
        QCOMPARE(remaining.size(), 0);
        QCOMPARE(finished.size(), 0);
        QCOMPARE(log.count(QtInfoMsg, "^\\*\\* SYNCING \"V_U\" 68$"), 2);

        // No such index: everything is synchronised.
        wrapper->onReadRequest({999});
        QCOMPARE(log.count(QtInfoMsg, "^\\*\\* Requested indexes not found on sensor, "
                                      "synchronising all variables\\.$"),
                 1);
        QCOMPARE(wrapper->getSyncTasksTotal(), 2);
        QVERIFY(finished.wait(10000));
        QCOMPARE(thread.handler->reads().mid(2), (Reads{{64, 0}, {66, 0}}));
    }

    void uploadRequestSynchronisesAgain()
    {
        auto wrapper = modelReferencing({{"V_A", 0}, {"V_Rec", 2}});
        FakeHandlerThread thread(answers);
        connectHandler(*wrapper, thread);
        QSignalSpy finished(wrapper.get(), &IOLinkWrapper::syncTasksFinished);

        wrapper->syncReferencedVariables();
        QVERIFY(finished.wait(10000));
        wrapper->onUploadRequest();
        QCOMPARE(wrapper->getSyncTasksTotal(), 2);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.size(), 2);
        QCOMPARE(thread.handler->reads(), (Reads{{64, 0}, {70, 0}, {64, 0}, {70, 0}}));
    }

    // A task that the handler drops without an answer must not leave the progress hanging.
    void droppedTasksCountAsDone()
    {
        auto wrapper = modelReferencing({{"V_A", 0}, {"V_B", 0}, {"V_C", 0}});
        QList<QPointer<CommunicationTask>> tasks;
        connect(wrapper.get(), &IOLinkWrapper::newCommunicationTask, this,
                [&](CommunicationTask *task) { tasks << task; });
        QSignalSpy finished(wrapper.get(), &IOLinkWrapper::syncTasksFinished);
        wrapper->syncReferencedVariables();
        QCOMPARE(tasks.size(), 3);

        delete tasks.at(1);
        QCOMPARE(wrapper->getSyncTasksRemaining(), 2);
        QCOMPARE(finished.size(), 0);
        tasks.at(0)->deleteLater();
        delete tasks.at(2);
        QCOMPARE(finished.size(), 0);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(wrapper->getSyncTasksTotal(), 0);
    }

    void destructionCancelsPendingTasks()
    {
        auto wrapper = modelReferencing({{"V_A", 0}, {"V_B", 0}, {"V_Rec", 1}});
        QList<QPointer<CommunicationTask>> tasks;
        connect(wrapper.get(), &IOLinkWrapper::newCommunicationTask, this,
                [&](CommunicationTask *task) { tasks << task; });
        wrapper->syncReferencedVariables();
        QCOMPARE(tasks.size(), 3);
        // One has finished and is the handler's now.
        QPointer<CommunicationTask> done = tasks.takeFirst();
        done->start();
        done->onDataReceived(QByteArray::fromHex("01"));
        QCOMPARE(wrapper->getSyncTasksRemaining(), 2);

        LogCapture log;
        wrapper.reset();
        // Whoever took the tasks deletes them; the model only cancels them.
        for (const QPointer<CommunicationTask> &task : tasks) {
            QVERIFY(task);
            QVERIFY(task->isCancelled());
            QCOMPARE(task->getState(), CommunicationTask::Finished);
            delete task;
        }
        QVERIFY(done);
        QVERIFY(!done->isCancelled());
        delete done;
        QVERIFY(!log.messages().isEmpty());
        QCOMPARE(log.messages().first().text, QString("Removing sync tasks: 2"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceModelSync)
#include "tst_devicemodelsync.moc"
