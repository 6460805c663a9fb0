#include "app/application.h"
#include "base/applicationsettings.h"
#include "devicemodel/iolinkwrapper.h"
#include "devices/deviceslistmodel.h"
#include "devices/iolinkdevice.h"
#include "menus/menuentry.h"
#include "parametersets/parameterset.h"
#include "parametersets/parametersetcontroller.h"
#include "tests/devices/catalogue.h"
#include "tests/devices/simulatedport.h"
#include "tests/qml/viewtestsupport.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// File → Save parameters…, Compare with file…, Restore parameters… and Undo last restore in the
// real program, with the demo sensor behind the simulated adapter: the file chooser, the report
// dialog, and the mark on the entries whose value differs from the file.
class TestParameterSetViews : public QObject
{
    Q_OBJECT

public:
    TestParameterSetViews(Application *app, SimulatedPort *port)
        : m_app(app)
        , m_driver(app)
        , m_port(port)
    {
    }

private:
    Application *m_app;
    MainWindowDriver m_driver;
    SimulatedPort *m_port;
    QTemporaryDir m_files;

    IOLinkDevice *device() const { return m_app->getDevicesModel()->getCurrentDevice(); }

    QByteArray sensorValue(uint16_t index) { return m_port->sensorValue(index); }

    void changeOnTheSensor(uint16_t index, const QByteArray &octets)
    {
        QCOMPARE(m_port->changeOnSensor(index, 0, octets), uint16_t(0));
    }

    // Opens the File menu as a user does and picks one of its entries.
    void chooseFromFileMenu(const char *entryName)
    {
        QObject *fileMenu = m_driver.find("fileMenu");
        QQuickItem *title = nullptr;
        for (QQuickItem *item : MainWindowDriver::descendants(m_driver.item("menuBar"))) {
            if (item->property("menu").value<QObject *>() == fileMenu) {
                title = item;
            }
        }
        QVERIFY(title);
        m_driver.click(title);
        QTRY_VERIFY(fileMenu->property("opened").toBool());
        QQuickItem *entry = m_driver.item(entryName);
        QTRY_VERIFY(entry && entry->isVisible() && entry->isEnabled() && entry->height() > 0);
        QTest::qWait(200);
        m_driver.click(entry);
        QTRY_VERIFY(!fileMenu->property("visible").toBool());
    }

    // Names a file in Qt's file dialog and accepts it with the dialog's own button.
    void chooseFile(const QString &name, QDialogButtonBox::StandardButton button,
                    const QString &screenshot = QString())
    {
        QFileDialog *chooser = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (chooser = visibleFileDialog()) != nullptr; }, 5000));
        chooser->setDirectory(m_files.path());
        auto *nameEdit = chooser->findChild<QLineEdit *>("fileNameEdit");
        QVERIFY(nameEdit);
        nameEdit->setFocus();
        nameEdit->selectAll();
        QTest::keyClicks(nameEdit, name);
        if (!screenshot.isEmpty()) {
            QDir().mkpath(PARVELLA_SCREENSHOT_DIR);
            QVERIFY(chooser->grab().save(PARVELLA_SCREENSHOT_DIR "/" + screenshot + ".png"));
        }
        auto *buttons = chooser->findChild<QDialogButtonBox *>("buttonBox");
        QPushButton *accept = buttons ? buttons->button(button) : nullptr;
        QVERIFY(accept && accept->isEnabled());
        QTest::mouseClick(accept, Qt::LeftButton);
        QTRY_VERIFY(!visibleFileDialog());
    }

    // The report once the job has ended, after a look at it.
    QVariantMap finishedReport(const QString &screenshot)
    {
        QObject *dialog = m_driver.find("parameterSetReport");
        [&] { QTRY_VERIFY(dialog->property("opened").toBool()); }();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!m_app->getParameterSets()->isBusy(), 60000); }();
        [&] { QVERIFY(m_driver.saveScreenshot(screenshot)); }();
        return m_app->getParameterSets()->getReport();
    }

    QString reportMessage() const
    {
        return m_driver.find("parameterReportMessage")->property("text").toString();
    }

    // The lines of the report dialog's list, as they read.
    QStringList reportLines() const
    {
        QStringList lines;
        for (QQuickItem *line : MainWindowDriver::descendants(m_driver.item("parameterReportList"),
                                                              "parameterReportLine")) {
            const QList<QQuickItem *> labels = line->childItems();
            if (!labels.isEmpty()) {
                lines << labels.first()->property("text").toString();
            }
        }
        return lines;
    }

    void closeReport()
    {
        m_driver.click(m_driver.item("parameterReportDone"));
        QTRY_VERIFY(!m_driver.find("parameterSetReport")->property("visible").toBool());
    }

    // The row of the parameter page that shows a variable.
    QQuickItem *parameterRow(const QString &textId)
    {
        m_driver.find("tabBar")->setProperty("currentIndex", 4);
        QQuickItem *list = m_driver.item("parametersPageList");
        QQuickItem *row = nullptr;
        [&] { QTRY_VERIFY((row = MainWindowDriver::rowWithText(list, textId)) != nullptr); }();
        return row;
    }

    // The loader of the row (the entry component's parent), which carries the mark.
    static QQuickItem *markOf(QQuickItem *row)
    {
        for (QQuickItem *item = row; item; item = item->parentItem()) {
            for (QQuickItem *child : item->childItems()) {
                if (child->objectName() == QLatin1String("comparisonMarker")) {
                    return child;
                }
            }
        }
        return nullptr;
    }

    // The shared tooltip of the marks, when it shows.
    static QObject *visibleToolTip(QQuickItem *mark)
    {
        QObject *tip = mark->property("tip").value<QObject *>();
        return tip && tip->property("visible").toBool() ? tip : nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_port->isStarted());
        m_driver.openMainWindow();
        if (QTest::currentTestFailed()) {
            return;
        }
        const auto rows = [this] {
            return MainWindowDriver::descendants(m_driver.item("devicesList"), "deviceRow");
        };
        QTRY_VERIFY_WITH_TIMEOUT(rows().size() == 1, 30000);
        QQuickItem *button = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((button = m_driver.item("deviceButton", rows().first())) &&
                                     button->isVisible() && button->isEnabled(),
                                 30000);
        QCOMPARE(m_driver.find("saveParametersItem")->property("enabled").toBool(), false);
        m_driver.click(button);
        QTRY_VERIFY_WITH_TIMEOUT(device() && device()->getState() == "connected", 30000);
        QTRY_VERIFY(!m_driver.find("connectionDialog")->property("visible").toBool());
        QTRY_VERIFY(m_driver.find("saveParametersItem")->property("enabled").toBool());
        QVERIFY(!m_driver.find("undoRestoreItem")->property("enabled").toBool());
    }

    void saveWritesTheSensorsSet()
    {
        chooseFromFileMenu("saveParametersItem");
        chooseFile("line7", QDialogButtonBox::Save, "parameters-save-chooser");
        const QVariantMap report = finishedReport("parameters-save-report");
        QVERIFY2(report.value("complete").toBool(), qPrintable(reportMessage()));
        const QString path = m_files.filePath("line7.json");
        QCOMPARE(reportMessage(), "Saved 10 parameters in " + path + ".");
        QCOMPARE(m_driver.find("parameterReportTitle")->property("text").toString(),
                 QStringLiteral("Save parameters"));
        ParameterSet saved;
        QString error;
        QVERIFY2(ParameterSet::load(path, &saved, &error), qPrintable(error));
        QCOMPARE(saved.entries.size(), 10);
        QCOMPARE(saved.find(206, 0)->octets, sensorValue(206));
        closeReport();
    }

    void aComparisonMarksWhatDiffersFromTheFile()
    {
        changeOnTheSensor(206, QByteArray::fromHex("10"));
        chooseFromFileMenu("compareParametersItem");
        chooseFile("line7.json", QDialogButtonBox::Open);
        const QVariantMap report = finishedReport("parameters-compare-report");
        QVERIFY(!report.value("complete").toBool());
        QCOMPARE(reportMessage(), QStringLiteral("Differences from the file: 1."));
        QCOMPARE(reportLines(), QStringList{"Averaging depth (206): Differs"});
        closeReport();

        QQuickItem *filter = parameterRow("TN_V_MeasurementFilter");
        QQuickItem *mark = markOf(filter);
        QVERIFY(mark);
        QTRY_VERIFY(mark->isVisible());
        // The other rows carry no mark.
        QQuickItem *emitter = parameterRow("TN_V_EmitterEnabled");
        QVERIFY(markOf(emitter) && !markOf(emitter)->isVisible());
        QTest::mouseMove(m_driver.window(), m_driver.centreOf(mark));
        QObject *tip = nullptr;
        QTRY_VERIFY((tip = visibleToolTip(mark)) != nullptr);
        QCOMPARE(tip->property("text").toString(), QStringLiteral("In the file: 8"));
        QVERIFY(m_driver.saveScreenshot("parameters-compare-marked"));
        QTest::mouseMove(m_driver.window(), QPoint(10, 10));
        QTRY_VERIFY(!visibleToolTip(mark));
    }

    void aRestoreWritesTheFileAndReports()
    {
        chooseFromFileMenu("restoreParametersItem");
        chooseFile("line7.json", QDialogButtonBox::Open);
        const QVariantMap report = finishedReport("parameters-restore-report");
        QVERIFY2(report.value("complete").toBool(), qPrintable(reportMessage()));
        QCOMPARE(reportMessage(), QStringLiteral("Restored: 1 written, 9 already as in the file; "
                                                 "everything read back as in the file."));
        QCOMPARE(reportLines().first(), QStringLiteral("Averaging depth (206): Written"));
        QVERIFY(reportLines().contains("Emitter enabled (209): Unchanged"));
        QVERIFY(m_driver.item("parameterReportKept")->isVisible());
        QCOMPARE(sensorValue(206), QByteArray::fromHex("08"));
        closeReport();
        // The restore takes the marks away, and the page shows what was read back.
        QTRY_VERIFY(!markOf(parameterRow("TN_V_MeasurementFilter"))->isVisible());
        MenuEntry *entry = qobject_cast<MenuEntry *>(
            parameterRow("TN_V_MeasurementFilter")->property("entry").value<QObject *>());
        QVERIFY(entry);
        QTRY_COMPARE(entry->getValue().toInt(), 8);
        QTRY_VERIFY(m_driver.find("undoRestoreItem")->property("enabled").toBool());
    }

    void undoGivesBackTheSensorsValue()
    {
        chooseFromFileMenu("undoRestoreItem");
        const QVariantMap report = finishedReport("parameters-undo-report");
        QVERIFY2(report.value("complete").toBool(), qPrintable(reportMessage()));
        QCOMPARE(sensorValue(206), QByteArray::fromHex("10"));
        QVERIFY(!m_driver.find("undoRestoreItem")->property("enabled").toBool());
        closeReport();
    }

    void aRestoreOfAnotherRevisionAsksFirst()
    {
        ParameterSet set;
        QString error;
        QVERIFY(ParameterSet::load(m_files.filePath("line7.json"), &set, &error));
        set.iodd.version = "V0.9.0";
        QVERIFY(set.save(m_files.filePath("older.json"), &error));
        chooseFromFileMenu("restoreParametersItem");
        chooseFile("older.json", QDialogButtonBox::Open);
        QTRY_VERIFY(m_driver.item("parameterReportQuestion")->isVisible());
        QVERIFY(m_driver.find("parameterReportQuestionText")
                    ->property("text")
                    .toString()
                    .startsWith("The file was saved with IODD revision V0.9.0, 2026-12-22; the "
                                "sensor's IODD is V1.0.0, 2026-12-22."));
        QVERIFY(m_driver.saveScreenshot("parameters-restore-question"));
        QCOMPARE(sensorValue(206), QByteArray::fromHex("10"));
        m_driver.click(m_driver.item("parameterReportGoOn"));
        const QVariantMap report = finishedReport("parameters-restore-after-question");
        QVERIFY2(report.value("complete").toBool(), qPrintable(reportMessage()));
        QCOMPARE(sensorValue(206), QByteArray::fromHex("08"));
        closeReport();
    }

    void aRefusedSetIsReported()
    {
        changeOnTheSensor(206, QByteArray::fromHex("20"));
        m_port->setFaults([](mavrosim::Faults &faults) { faults.sensor.refuseSet = true; });
        chooseFromFileMenu("restoreParametersItem");
        chooseFile("line7.json", QDialogButtonBox::Open);
        const QVariantMap report = finishedReport("parameters-restore-refused");
        m_port->setFaults([](mavrosim::Faults &faults) { faults.sensor.refuseSet = false; });
        QVERIFY(!report.value("complete").toBool());
        QCOMPARE(reportMessage(),
                 QStringLiteral("The sensor refused the parameter set as a whole at "
                                "ParamDownloadStore (0x8041 Inconsistent parameter set). The "
                                "sensor keeps its parameters as they were."));
        QCOMPARE(reportLines().first(), QStringLiteral("Averaging depth (206): Not written"));
        QCOMPARE(sensorValue(206), QByteArray::fromHex("20"));
        closeReport();
    }

    void theMenuAndTheReportInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("message");
        QTest::newRow("de") << "de" << QString::fromUtf8("Parameter speichern…")
                            << QString::fromUtf8("Letzte Wiederherstellung rückgängig machen")
                            << "Abweichungen von den Voreinstellungen der IODD: ";
        QTest::newRow("fr") << "fr" << QString::fromUtf8("Enregistrer les paramètres…")
                            << "Annuler la dernière restauration"
                            << QString::fromUtf8(
                                   "Différences avec les valeurs par défaut de l'IODD : ");
    }

    void theMenuAndTheReportInEveryLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, save);
        QFETCH(QString, undo);
        QFETCH(QString, message);
        ApplicationSettings::instance()->setLanguage(language);
        // Without the mnemonics' marks.
        QCOMPARE(m_driver.find("saveParametersItem")->property("text").toString().remove('&'),
                 save);
        QCOMPARE(m_driver.find("undoRestoreItem")->property("text").toString().remove('&'), undo);
        // The demo sensor holds other values than the defaults (averaging depth 32, not 8).
        chooseFromFileMenu("compareDefaultsItem");
        finishedReport("parameters-compare-defaults-" + language);
        const QString shown = reportMessage();
        closeReport();
        ApplicationSettings::instance()->setLanguage("en");
        QVERIFY2(shown.startsWith(message), qPrintable(shown));
    }
};

int main(int argc, char *argv[])
{
    qputenv("PARVELLA_SYSTEM_PORTS", "0");
    Application app(argc, argv);
    QTemporaryDir home;
    const QString catalogue = home.filePath("IODDs");
    if (!copyDemoIodd(catalogue)) {
        qCritical() << "the demo IODD folder is not built";
        return 1;
    }
    SimulatedPort port(demoSensorOptions());
    qputenv("PARVELLA_EXTRA_PORTS", port.path.toLocal8Bit());
    prepareProgram(app, catalogue);
    TestParameterSetViews test(&app, &port);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_parametersetviews.moc"
