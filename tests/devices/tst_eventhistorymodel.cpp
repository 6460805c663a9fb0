#include "devices/eventhistorymodel.h"
#include "languages/translationcatalogues.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

// The session's event history: which events stay active, what the export holds, and the texts
// in the UI language.
class TestEventHistoryModel : public QObject
{
    Q_OBJECT

private:
    static SensorEvent event(quint16 code, quint16 mode, const QString &device = "/dev/ttyUSB0")
    {
        SensorEvent event = SensorEvent::describe(nullptr, code, mode, 0);
        event.deviceId = device;
        event.deviceName = "Sensor " + device.right(1);
        return event;
    }

private slots:
    void anEventIsActiveUntilItsDeviceSaysItIsGone()
    {
        EventHistoryModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy counts(&model, &EventHistoryModel::countChanged);
        model.addEvent(event(0x1804, SensorEvent::Appears));
        model.addEvent(event(0x1804, SensorEvent::Appears, "/dev/ttyUSB1"));
        model.addEvent(event(0xFF26, SensorEvent::SingleShot));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.getActiveCount(), 2);
        QCOMPARE(counts.count(), 3);
        // Gone on the first device: the other device's stays active.
        model.addEvent(event(0x1804, SensorEvent::Disappears));
        QCOMPARE(model.getActiveCount(), 1);
        QVERIFY(!model.isActive(0));
        QVERIFY(model.isActive(1));
        QVERIFY(!model.isActive(3));
        QCOMPARE(model.index(0).data(EventHistoryModel::SeverityRole).toString(),
                 QStringLiteral("error"));
        QCOMPARE(model.index(2).data(EventHistoryModel::SeverityRole).toString(),
                 QStringLiteral("notification"));
        QCOMPARE(model.index(2).data(EventHistoryModel::CodeTextRole).toString(),
                 QStringLiteral("0xFF26"));
        // The device is no longer connected: nobody watches its events any more.
        model.endActiveEvents("/dev/ttyUSB1");
        QCOMPARE(model.getActiveCount(), 0);
        model.clear();
        QCOMPARE(model.rowCount(), 0);
    }

    void theOldestGoBeyondTheLimit()
    {
        EventHistoryModel model;
        for (int i = 0; i < EventHistoryModel::MaxEvents + 3; ++i) {
            model.addEvent(event(quint16(i), SensorEvent::SingleShot));
        }
        QCOMPARE(model.rowCount(), EventHistoryModel::MaxEvents);
        QCOMPARE(model.eventAt(0).code, quint16(3));
    }

    void theExportIsSavedOrSaysWhyNot()
    {
        EventHistoryModel model;
        model.addEvent(event(0x1804, SensorEvent::Appears));
        model.addEvent(event(0x7777, SensorEvent::SingleShot));
        const QStringList lines = model.exportText().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QStringLiteral("Time\tSeverity\tMode\tCode\tText\tActive\tDevice"));
        QVERIFY2(
            lines.at(1).endsWith(QString::fromUtf8("\tError\tAppear\t0x1804\tShort circuit at "
                                                   "C/Q – check wire connection\tyes\tSensor 0")),
            qPrintable(lines.at(1)));
        QVERIFY2(lines.at(2).endsWith("\tUnknown\tSingle Shot\t0x7777\tUndefined\tno\tSensor 0"),
                 qPrintable(lines.at(2)));

        QTemporaryDir folder;
        const QString path = folder.filePath("events.tsv");
        QCOMPARE(model.saveToFile(QUrl::fromLocalFile(path)), QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QCOMPARE(QString::fromUtf8(file.readAll()), model.exportText());
        const QString error = model.saveToFile(QUrl::fromLocalFile(folder.filePath("no/such.tsv")));
        QVERIFY2(error.startsWith("Cannot save the events to "), qPrintable(error));
    }

    void theTextsFollowTheLanguage()
    {
        QTranslator german;
        QVERIFY(german.load(TranslationCatalogues::path("de")));
        QCoreApplication::installTranslator(&german);
        const auto cleanUp = qScopeGuard([&] { QCoreApplication::removeTranslator(&german); });
        EventHistoryModel model;
        SensorEvent named = event(0x8CA0, SensorEvent::Appears);
        named.names = {{"en", "Lens contaminated"}, {"de", "Optik verschmutzt"}};
        model.addEvent(named);
        model.addEvent(event(0xFF26, SensorEvent::SingleShot));
        QCOMPARE(model.index(0).data(EventHistoryModel::TextRole).toString(),
                 QStringLiteral("Lens contaminated"));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setLanguage("de");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.index(0).data(EventHistoryModel::TextRole).toString(),
                 QStringLiteral("Optik verschmutzt"));
        // The port table's text through the UI's catalogue.
        QCOMPARE(model.index(1).data(EventHistoryModel::TextRole).toString(),
                 QString::fromUtf8("Portstatus geändert"));
        QCOMPARE(model.index(1).data(EventHistoryModel::SeverityTextRole).toString(),
                 QStringLiteral("Hinweis"));
    }
};

QTEST_GUILESS_MAIN(TestEventHistoryModel)
#include "tst_eventhistorymodel.moc"
