#include "menufixture.h"

#include "communication/communicationtask.h"
#include "menus/menuentryfactory.h"
#include "menus/menuentryhandler.h"
#include "menus/menuentrylistmodel.h"
#include "menus/menuentryslider.h"
#include "menus/menuentrysystemcommand.h"
#include "menus/menuwrapper.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The tasks a handler sends, as the communication handler would receive them (and delete them).
struct TaskLog
{
    explicit TaskLog(MenuEntryHandler *handler)
    {
        QObject::connect(handler, &MenuEntryHandler::newCommunicationTask, &context,
                         [this](CommunicationTask *task) {
                             tasks.emplace_back(task);
                             when.append(clock.elapsed());
                         });
        clock.start();
    }

    int count() const { return int(tasks.size()); }
    CommunicationTask *at(int i) const { return tasks.at(size_t(i)).get(); }

    QObject context;
    std::vector<std::unique_ptr<CommunicationTask>> tasks;
    QList<qint64> when;
    QElapsedTimer clock;
};

} // namespace

// The entries of a device: writes and change notifications become tasks, the special entries
// are found, and locate repeats the command 175 with a real timer.
class TestMenuEntryHandler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void findsTheSpecialEntries();
    void oneSliderMoveIsOneWriteTask();
    void writesFromOtherObjectsAreIgnored();
    void changeNotificationReadsOnlyThatSubindex();
    void locateWritesThreeTimes();
    void locateAgainRestartsTheOneTimer();
    void resetEndsLocateAndReleasesTheEntries();
    void withoutLocateEntryLocateDoesNothing();

private:
    QList<MenuEntry *> allEntries() const
    {
        QList<MenuEntry *> entries;
        for (const MenuWrapper *wrapper : wrappers) {
            entries.append(wrapper->getEntries());
        }
        return entries;
    }

    std::unique_ptr<MenuFixture> fixture;
    QList<MenuWrapper *> wrappers;
    std::unique_ptr<MenuEntryHandler> handler;
};

void TestMenuEntryHandler::init()
{
    fixture.reset(new MenuFixture);
    for (const MenuT *menu : allMenus(*fixture->document)) {
        wrappers << new MenuWrapper(menu, fixture->lookup, allMenus(*fixture->document),
                                    fixture->units, &fixture->owner);
    }
    handler.reset(new MenuEntryHandler);
}

void TestMenuEntryHandler::cleanup()
{
    handler.reset();
    wrappers.clear();
    fixture.reset();
}

void TestMenuEntryHandler::findsTheSpecialEntries()
{
    QSignalSpy name(handler.get(), &MenuEntryHandler::productNameEntryChanged);
    QSignalSpy id(handler.get(), &MenuEntryHandler::productIdEntryChanged);
    QSignalSpy general(handler.get(), &MenuEntryHandler::generalInformationEntryChanged);
    QSignalSpy typeLabel(handler.get(), &MenuEntryHandler::typeLabelEntryChanged);
    const QList<MenuEntry *> entries = allEntries();
    handler->setMenuEntries(entries);

    // V_ProductName is in two menus: the last one in the list holds the role.
    MenuEntry *productName = wrappers.at(3)->getEntries().first();
    QCOMPARE(productName->getId(), QStringLiteral("V_ProductName"));
    QCOMPARE(handler->property("productNameEntry").value<QObject *>(), productName);
    QCOMPARE(name.count(), 2);
    QCOMPARE(handler->getProductIdEntry(), wrappers.at(2)->getEntries().first());
    QCOMPARE(id.count(), 1);
    QCOMPARE(handler->getGeneralInformationEntry(), wrappers.at(2)->getEntries().last());
    QCOMPARE(general.count(), 1);
    QCOMPARE(handler->getTypeLabelEntry(), nullptr);
    QCOMPARE(typeLabel.count(), 0);
    QVERIFY(handler->getLocateEntry());
    QCOMPARE(handler->getLocateEntry()->getButtonValue(), 175u);

    handler->setMenuEntries(entries);
    QCOMPARE(name.count(), 2);
}

void TestMenuEntryHandler::oneSliderMoveIsOneWriteTask()
{
    TaskLog log(handler.get());
    handler->setMenuEntries(allEntries());
    handler->setMenuEntries(allEntries());
    auto *slider = qobject_cast<MenuEntrySlider *>(wrappers.first()->getEntries().at(2));
    QVERIFY(slider);
    QSignalSpy payloads(slider, &MenuEntry::writeRequested);
    slider->setDataFromUserInput(300);
    QCOMPARE(log.count(), 1);
    const CommunicationTask *task = log.at(0);
    QCOMPARE(task->getCommand(), CommunicationTask::Write);
    QCOMPARE(task->getPayload(), payloads.first().first().toByteArray());
    QCOMPARE(task->getVariable(), fixture->variable("V_Setup"));
    QCOMPARE(task->getIndex(), 80u);
    QCOMPARE(task->getSubindex(), 2u);
    QCOMPARE(task->parent(), nullptr);
    QCOMPARE(task->getState(), CommunicationTask::Waiting);
}

void TestMenuEntryHandler::writesFromOtherObjectsAreIgnored()
{
    TaskLog log(handler.get());
    handler->setMenuEntries(allEntries());
    QVERIFY(QMetaObject::invokeMethod(handler.get(), "onWriteRequested",
                                      Q_ARG(QByteArray, QByteArray("\x01", 1))));
    QCOMPARE(log.count(), 0);
}

void TestMenuEntryHandler::changeNotificationReadsOnlyThatSubindex()
{
    // Every item of V_Setup (index 80) as its own entry, next to the menus' entries.
    UIVariableRefT whole;
    whole.variableId.value = "V_Setup";
    QList<MenuEntry *> entries = allEntries();
    entries.append(MenuEntryFactory::makeMenuEntries(&whole, fixture->lookup, fixture->units,
                                                     &fixture->owner));
    handler->setMenuEntries(entries);
    TaskLog log(handler.get());

    handler->onChangeNotification(80, 2);
    QCOMPARE(log.count(), 2); // the menu's slider and the record's item 2
    for (int i = 0; i < log.count(); ++i) {
        QCOMPARE(log.at(i)->getCommand(), CommunicationTask::Read);
        QCOMPARE(log.at(i)->getIndex(), 80u);
        QCOMPARE(log.at(i)->getSubindex(), 2u);
    }
    handler->onChangeNotification(60, 0);
    QCOMPARE(log.count(), 3);
    QCOMPARE(log.at(2)->getVariable(), fixture->variable("V_Count"));
    handler->onChangeNotification(60, 1);
    handler->onChangeNotification(99, 0);
    QCOMPARE(log.count(), 3);
}

void TestMenuEntryHandler::locateWritesThreeTimes()
{
    handler->setMenuEntries(allEntries());
    TaskLog log(handler.get());
    handler->locate();
    QCOMPARE(log.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(log.count(), 3, 15000);
    QVERIFY2(log.when.at(1) >= MenuEntryHandler::locateRepeatMs - 10,
             qPrintable(QString::number(log.when.at(1))));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(log.at(i)->getCommand(), CommunicationTask::Write);
        QCOMPARE(log.at(i)->getVariable(), fixture->variable("V_SystemCommand"));
        QCOMPARE(log.at(i)->getPayload(), QByteArray("\xaf", 1));
    }
    // Nothing more follows.
    QTest::qWait(500);
    QCOMPARE(log.count(), 3);
}

void TestMenuEntryHandler::locateAgainRestartsTheOneTimer()
{
    handler->setMenuEntries(allEntries());
    TaskLog log(handler.get());
    handler->locate();
    QTest::qWait(1000);
    handler->locate();
    QCOMPARE(log.count(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(log.count(), 4, 15000);
    QVERIFY2(log.when.at(2) - log.when.at(1) >= MenuEntryHandler::locateRepeatMs - 10,
             qPrintable(QString::number(log.when.at(2) - log.when.at(1))));
    QTest::qWait(MenuEntryHandler::locateRepeatMs);
    QCOMPARE(log.count(), 4);
}

void TestMenuEntryHandler::resetEndsLocateAndReleasesTheEntries()
{
    MenuEntryListModel *model = wrappers.first()->getEntryModel();
    QCOMPARE(model->rowCount(), 7);
    handler->setMenuEntries(allEntries());
    TaskLog log(handler.get());
    handler->locate();
    QCOMPARE(log.count(), 1);
    QPointer<QObject> productName = handler->getProductNameEntry();
    QSignalSpy name(handler.get(), &MenuEntryHandler::productNameEntryChanged);
    QSignalSpy typeLabel(handler.get(), &MenuEntryHandler::typeLabelEntryChanged);

    handler->reset();
    QVERIFY(productName.isNull());
    QCOMPARE(handler->getProductNameEntry(), nullptr);
    QCOMPARE(handler->getLocateEntry(), nullptr);
    QCOMPARE(name.count(), 1);
    QCOMPARE(typeLabel.count(), 1);
    QVERIFY(handler->getMenuEntries().isEmpty());
    QCOMPARE(model->rowCount(), 0);
    QVERIFY(wrappers.first()->getEntries().isEmpty());

    // A model built again must not get the stray presses of the stopped timer.
    MenuWrapper rebuilt(findMenu(*fixture->document, "M_Main"), fixture->lookup,
                        allMenus(*fixture->document), fixture->units);
    handler->setMenuEntries(rebuilt.getEntries());
    QTest::qWait(MenuEntryHandler::locateRepeatMs + 500);
    QCOMPARE(log.count(), 1);
    handler->reset();
}

void TestMenuEntryHandler::withoutLocateEntryLocateDoesNothing()
{
    handler->setMenuEntries(wrappers.at(1)->getEntries());
    TaskLog log(handler.get());
    handler->locate();
    handler->stopLocate();
    QCOMPARE(log.count(), 0);
}

QTEST_GUILESS_MAIN(TestMenuEntryHandler)
#include "tst_menuentryhandler.moc"
