#include "app/application.h"
#include "base/applicationsettings.h"
#include "communication/communicationtask.h"
#include "devices/deviceslistmodel.h"
#include "devices/iolinkdevice.h"
#include "processdata/processdatahandler.h"
#include "tests/devices/catalogue.h"
#include "tests/devices/simulatedport.h"
#include "tests/qml/viewtestsupport.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QQmlProperty>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// The real program against the simulated adapter with the demo sensor behind it: the device
// list, the connection dialog, the pages of the connected sensor and a disconnect.
class TestDevicesViews : public QObject
{
    Q_OBJECT

public:
    TestDevicesViews(Application *app, SimulatedPort *port)
        : m_app(app)
        , m_driver(app)
        , m_port(port)
    {
    }

private:
    Application *m_app;
    MainWindowDriver m_driver;
    SimulatedPort *m_port;

    DevicesListModel *devices() const { return m_app->getDevicesModel(); }

    QList<QQuickItem *> rows() const { return m_driver.deviceRows(); }

    // The row of the demo sensor (the other simulated sensor has no IODD).
    QQuickItem *demoRow() const { return m_driver.deviceRowNamed("SmartSensor NV-SS24"); }

    QQuickItem *otherRow() const
    {
        for (QQuickItem *row : rows()) {
            if (row != demoRow()) {
                return row;
            }
        }
        return nullptr;
    }

    QString rowText(QQuickItem *row, const char *objectName) const
    {
        QQuickItem *label = m_driver.item(objectName, row);
        return label && label->isVisible() ? label->property("text").toString() : QString();
    }

    bool tabShown(const char *tab) const { return m_driver.find(tab)->property("shown").toBool(); }

    // The sensor's stored octets of an index, as the simulator holds them.
    QByteArray sensorValue(uint16_t index, uint8_t subindex = 0)
    {
        return m_port->sensorValue(index, subindex);
    }

    int isduWrites(uint16_t index) const { return m_port->isduWrites(index); }

    // Connects the demo sensor from its row, as the user does, and waits until it is connected.
    void connectTheDemoSensor()
    {
        QQuickItem *button = nullptr;
        QTRY_VERIFY((button = m_driver.item("deviceButton", demoRow())) && button->isEnabled());
        m_driver.click(button);
        QTRY_VERIFY_WITH_TIMEOUT(devices()->getCurrentDevice() &&
                                     devices()->getCurrentDevice()->getState() == "connected",
                                 30000);
    }

    // Clears the simulator's exchanges, runs the action and checks that exactly one ISDU write
    // of the index reached the simulated adapter, and no second one follows.
    void expectOneWrite(uint16_t index, const std::function<void()> &action)
    {
        m_port->sim().clearExchanges();
        action();
        QTRY_COMPARE_WITH_TIMEOUT(isduWrites(index), 1, 10000);
        QTest::qWait(300);
        QCOMPARE(isduWrites(index), 1);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_port->isStarted());
        m_driver.openMainWindow();
        if (QTest::currentTestFailed()) {
            return;
        }
    }

    void theFirstScanFindsTheSimulatedSensor()
    {
        // No user action: the list scans once after 100 ms.
        QTRY_VERIFY_WITH_TIMEOUT(rows().size() == 2, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!devices()->isScanning(), 20000);
        QTRY_VERIFY(demoRow());
        QQuickItem *row = demoRow();
        QCOMPARE(rowText(row, "deviceAddress"), QString(m_port->path).remove("/dev/"));
        QCOMPARE(rowText(row, "deviceMissingIodd"), QString());
        // Two releases of its IODD in the folder (see main): the latest is used, and said.
        QTRY_COMPARE(rowText(row, "deviceLatestIodd"), QStringLiteral("(Latest IODD)"));
        // A sensor no IODD of the folder describes: said so, and nothing to connect.
        QQuickItem *other = otherRow();
        QVERIFY(other);
        QCOMPARE(rowText(other, "deviceMissingIodd"), QStringLiteral("(Missing IODD)"));
        QVERIFY(!m_driver.item("deviceButton", other)->isVisible());
        QQuickItem *button = m_driver.item("deviceButton", row);
        QTRY_VERIFY(button->isVisible() && button->isEnabled());
        QCOMPARE(button->property("text").toString(), QStringLiteral("Connect"));
        QTRY_VERIFY(m_driver.find("deviceRefreshButton")->property("visible").toBool());
        QVERIFY(m_driver.saveScreenshot("devices-list-en"));

        // While a scan runs, the refresh button gives way to the busy indicator and the
        // button is disabled.
        QSignalSpy scanning(devices(), &DevicesListModel::scanningChanged);
        m_driver.click(m_driver.item("deviceRefreshButton"));
        QTRY_VERIFY(scanning.count() >= 1);
        if (devices()->isScanning()) {
            QVERIFY(m_driver.find("deviceScanBusy")->property("visible").toBool());
            QVERIFY(!m_driver.find("deviceRefreshButton")->property("visible").toBool());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!devices()->isScanning(), 20000);
        QTRY_COMPARE(rows().size(), 2);
    }

    void connectingShowsProgressThenTheSensorsPages()
    {
        QVERIFY(!tabShown("tabParameters"));
        QObject *text = m_driver.find("connectionText");
        QObject *dialog = m_driver.find("connectionDialog");
        connect(text, SIGNAL(textChanged(QString)), this, SLOT(noteConnectionText()));
        m_connectionTexts.clear();
        bool dialogShown = false;
        QMetaObject::Connection shown =
            connect(dialog, SIGNAL(visibleChanged()), this, SLOT(noteDialogVisible()));
        Q_UNUSED(shown);
        connectTheDemoSensor();
        QTRY_VERIFY(!dialog->property("visible").toBool());
        dialogShown = m_dialogWasVisible;
        QVERIFY(dialogShown);
        qInfo() << "connection texts" << m_connectionTexts;
        // The dialog opens with the wait, then counts the reads.
        QCOMPARE(m_textWhenShown, QStringLiteral("Waiting For Device"));
        QVERIFY(m_dialogShot);
        QVERIFY(std::any_of(m_connectionTexts.begin(), m_connectionTexts.end(),
                            [](const QString &t) { return t.startsWith("Updating Parameter "); }));

        QTRY_VERIFY(tabShown("tabParameters"));
        QVERIFY(tabShown("tabProcessData"));
        QVERIFY(tabShown("tabSmartAdjust"));
        QVERIFY(tabShown("tabDiagnosis"));
        QCOMPARE(m_driver.find("footerDeviceState")->property("text").toString(),
                 QStringLiteral("Connected"));
        QCOMPARE(m_driver.find("deviceButton", demoRow())->property("text").toString(),
                 QStringLiteral("Disconnect"));

        // The identification page of the demo sensor: its values, its picture, its menu.
        QTRY_COMPARE(m_driver.find("idProductName")->property("value").toString(),
                     QStringLiteral("SmartSensor NV-SS24"));
        QTRY_COMPARE(m_driver.find("idPicture")->property("status").toInt(), 1); // Image.Ready
        QVERIFY(m_driver.item("idMultipleIodds")->isVisible());
        QCOMPARE(m_driver.find("idMultipleIodds")->property("title").toString(),
                 QStringLiteral("Multiple IODDs found"));
        QCOMPARE(m_driver.find("idMultipleIodds")->property("value").toString(),
                 QStringLiteral("Using latest version"));
        QCOMPARE(m_driver.find("idIoddVersion")->property("value").toString(),
                 QStringLiteral("V1.0.0, 2027-01-15"));
        QTRY_VERIFY(m_driver.item("identificationMenuList")->property("count").toInt() > 0);
        QVERIFY(m_driver.saveScreenshot("identification-connected-en"));
    }

    void aSliderMoveIsOneWriteThatReachesTheSensor()
    {
        m_driver.find("tabBar")->setProperty("currentIndex", 4);
        QTest::qWait(300);
        QObject *handler = devices()->getCurrentDevice()->getMenuEntryHandler();
        QSignalSpy tasks(handler, SIGNAL(newCommunicationTask(CommunicationTask *)));
        QQuickItem *parameters = m_driver.item("parametersPageList");
        QQuickItem *field = nullptr;
        for (QQuickItem *row : MainWindowDriver::descendants(parameters)) {
            QObject *entry = row->property("entry").value<QObject *>();
            if (entry && entry->property("id").toString() == "V_MeasurementFilter" &&
                row->property("textRevision").isValid()) {
                field = m_driver.item("numberField", row);
                if (field) {
                    break;
                }
            }
        }
        QVERIFY(field);
        const QByteArray before = sensorValue(206);
        field->forceActiveFocus();
        field->setProperty("text", before.at(0) == 12 ? "13" : "12");
        QTest::keyClick(m_driver.window(), Qt::Key_Return);
        QTRY_COMPARE(tasks.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(sensorValue(206) != before, 10000);
        QTest::qWait(300);
        QCOMPARE(tasks.count(), 1);
        QVERIFY(m_driver.saveScreenshot("parameters-connected-en"));

        // The sensor takes at most 20 (see main): 30 passes the IODD's limits, is refused,
        // alerted and read again, and the field shows the old value.
        const QByteArray kept = sensorValue(206);
        QSignalSpy alerts(devices()->getCurrentDevice(), &IOLinkDevice::alertTextChanged);
        field->forceActiveFocus();
        field->setProperty("text", "30");
        QTest::keyClick(m_driver.window(), Qt::Key_Return);
        QTRY_COMPARE(tasks.count(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!alerts.isEmpty(), 10000);
        const QString alert = alerts.last().at(0).toString();
        QVERIFY2(alert.endsWith("Value read again."), qPrintable(alert));
        QTRY_VERIFY(m_driver.find("alertNotification")->property("visible").toBool());
        // Its turn comes after the alert of the write before it.
        QTRY_COMPARE_WITH_TIMEOUT(m_driver.find("alertText")->property("text").toString(), alert,
                                  15000);
        QTRY_COMPARE(field->property("text").toString(), QString::number(int(kept.at(0))));
        QCOMPARE(sensorValue(206), kept);
        QVERIFY(m_driver.saveScreenshot("parameters-refused-write"));

        // A language switch relabels the sensor's entries from its IODD at once.
        QQuickItem *filterRow = field;
        while (filterRow && !filterRow->property("textRevision").isValid()) {
            filterRow = filterRow->parentItem();
        }
        QVERIFY(filterRow);
        const auto label = [&] {
            for (QQuickItem *item : MainWindowDriver::descendants(filterRow)) {
                const QString text = item->property("text").toString();
                if (text == "Averaging depth" || text == "Mittelungstiefe" ||
                    text == "Profondeur de moyennage") {
                    return text;
                }
            }
            return QString();
        };
        QCOMPARE(label(), QStringLiteral("Averaging depth"));
        for (const QString &language : {"de", "fr"}) {
            ApplicationSettings::instance()->setLanguage(language);
            QTRY_COMPARE(label(), language == "de" ? QStringLiteral("Mittelungstiefe")
                                                   : QStringLiteral("Profondeur de moyennage"));
            QVERIFY(m_driver.saveScreenshot("parameters-connected-" + language));
        }
        ApplicationSettings::instance()->setLanguage("en");
        QTRY_COMPARE(label(), QStringLiteral("Averaging depth"));

        m_driver.find("tabBar")->setProperty("currentIndex", 5);
        QTest::qWait(1500);
        QVERIFY(m_driver.saveScreenshot("processdata-connected-en"));
    }

    void everyKindOfEntryIsOneWriteOnTheSensor()
    {
        m_driver.find("tabBar")->setProperty("currentIndex", 4);
        QQuickItem *parameters = m_driver.item("parametersPageList");
        QTRY_VERIFY(MainWindowDriver::rowWithText(parameters, "TN_V_MeasurementFilter"));

        // Slider: a drag and its release (inside the sensor's narrower range).
        QQuickItem *sliderRow = MainWindowDriver::rowWithText(parameters, "TN_V_MeasurementFilter");
        QQuickItem *slider = m_driver.item("slider", sliderRow);
        QVERIFY(slider && slider->isEnabled());
        const QByteArray filterBefore = sensorValue(206);
        expectOneWrite(206, [&] {
            const qreal start = filterBefore.at(0) < 10 ? 0.25 : 0.05;
            const QPointF from =
                slider->mapToScene(QPointF(slider->width() * start, slider->height() / 2));
            const QPointF to =
                slider->mapToScene(QPointF(slider->width() * (start + 0.05), slider->height() / 2));
            QTest::mousePress(m_driver.window(), Qt::LeftButton, Qt::NoModifier, from.toPoint());
            for (int step = 1; step <= 10; ++step) {
                QTest::mouseMove(m_driver.window(), (from + (to - from) * step / 10.0).toPoint(),
                                 10);
            }
            QTest::mouseRelease(m_driver.window(), Qt::LeftButton, Qt::NoModifier, to.toPoint());
        });
        const int moved = int(slider->property("value").toDouble());
        QTRY_COMPARE(int(sensorValue(206).at(0)), moved);
        QVERIFY(sensorValue(206) != filterBefore);

        // Selection: another item chosen with the keyboard.
        QQuickItem *selectionRow =
            MainWindowDriver::rowWithText(parameters, "TN_V_ProcessDataMapping");
        QQuickItem *combo = m_driver.item("selectionComboBox", selectionRow);
        QVERIFY(combo);
        const QByteArray mappingBefore = sensorValue(202);
        expectOneWrite(202, [&] {
            combo->forceActiveFocus();
            QTest::keyClick(m_driver.window(), combo->property("currentIndex").toInt() == 0
                                                   ? Qt::Key_Down
                                                   : Qt::Key_Up);
        });
        QTRY_VERIFY(sensorValue(202) != mappingBefore);

        // Check box: one click.
        QQuickItem *boolRow = MainWindowDriver::rowWithText(parameters, "TN_V_EmitterEnabled");
        QQuickItem *checkBox = m_driver.item("boolCheckBox", boolRow);
        QVERIFY(checkBox);
        const QByteArray emitterBefore = sensorValue(209);
        expectOneWrite(209, [&] { m_driver.click(checkBox); });
        QTRY_VERIFY(sensorValue(209) != emitterBefore);
        QCOMPARE(checkBox->property("checked").toBool(), sensorValue(209).at(0) != 0);

        // Number edit: Return with a number.
        QQuickItem *numberRow =
            MainWindowDriver::rowWithText(parameters, "TN_RI_CalibrationOffset");
        QQuickItem *numberField = m_driver.item("numberField", numberRow);
        QVERIFY(numberField);
        MainWindowDriver::scrollTo(parameters, numberRow);
        const QByteArray calibrationBefore = sensorValue(208);
        expectOneWrite(208, [&] {
            numberField->forceActiveFocus();
            numberField->setProperty("text", "1.25");
            QTest::keyClick(m_driver.window(), Qt::Key_Return);
        });
        QTRY_COMPARE(sensorValue(208, 2), QByteArray::fromHex("3FA00000")); // 1.25
        QCOMPARE(sensorValue(208, 1), calibrationBefore.left(4));

        // A system command button in the service menu.
        QQuickItem *service = MainWindowDriver::rowWithText(parameters, "TN_M_Service");
        QVERIFY(service);
        MainWindowDriver::scrollTo(parameters, service);
        QQuickItem *pane = m_driver.item("subMenuPane", service);
        if (!pane->property("expanded").toBool()) {
            m_driver.click(m_driver.item("foldingArrow", pane));
        }
        QQuickItem *subList = nullptr;
        QTRY_VERIFY((subList = m_driver.item("subMenuList", service)) != nullptr);
        QQuickItem *command = nullptr;
        QTRY_VERIFY(
            (command = m_driver.item("commandButton", MainWindowDriver::rowWithText(
                                                          subList, "STD_TN_V_SystemCommand"))));
        QTRY_VERIFY(command->height() > 0 && command->width() > 0);
        MainWindowDriver::scrollTo(parameters, command);
        // A reset, sent once it is confirmed.
        QQuickItem *commandRow = command;
        while (commandRow && !commandRow->property("e").isValid()) {
            commandRow = commandRow->parentItem();
        }
        QVERIFY(commandRow);
        expectOneWrite(2, [&] {
            m_driver.click(command);
            QTRY_VERIFY(
                m_driver.find("commandConfirmation", commandRow)->property("opened").toBool());
            m_driver.click(m_driver.item("commandConfirmationSend", commandRow));
        });
        QVERIFY(m_driver.saveScreenshot("parameters-connected-service"));

        // Text: past its limit nothing goes out; a text that fits is one write.
        m_driver.find("tabBar")->setProperty("currentIndex", 0);
        QQuickItem *identification = m_driver.item("identificationMenuList");
        QTRY_VERIFY(MainWindowDriver::rowWithText(identification, "TN_V_LocationTag"));
        QQuickItem *tagRow = MainWindowDriver::rowWithText(identification, "TN_V_LocationTag");
        const int maxLength =
            tagRow->property("entry").value<QObject *>()->property("maxLength").toInt();
        QCOMPARE(maxLength, 32);
        QQuickItem *tagField = m_driver.item("textEditField", tagRow);
        MainWindowDriver::scrollTo(identification, tagRow);
        const QByteArray tagBefore = sensorValue(215);
        m_port->sim().clearExchanges();
        tagField->forceActiveFocus();
        tagField->setProperty("text", QString(maxLength + 3, QLatin1Char('x')));
        QTest::keyClick(m_driver.window(), Qt::Key_Return);
        QTRY_VERIFY(m_driver.find("textEditTooLong", tagRow)->property("visible").toBool());
        QCOMPARE(tagField->property("selectionStart").toInt(), maxLength);
        QCOMPARE(tagField->property("selectionEnd").toInt(), maxLength + 3);
        QTest::qWait(500);
        QCOMPARE(isduWrites(215), 0);
        QCOMPARE(sensorValue(215), tagBefore);
        QVERIFY(m_driver.saveScreenshot("identification-connected-too-long"));
        expectOneWrite(215, [&] {
            tagField->setProperty("text", "Hall 3");
            QTest::keyClick(m_driver.window(), Qt::Key_Return);
        });
        // Its fixed length of 32 octets, padded.
        QTRY_COMPARE(sensorValue(215), QByteArray("Hall 3").leftJustified(maxLength, '\0'));

        m_driver.find("tabBar")->setProperty("currentIndex", 5);
    }

    void theExportIsSavedToTheChosenFile()
    {
        QCOMPARE(m_driver.find("tabBar")->property("currentIndex").toInt(), 5);
        auto *processData = qobject_cast<ProcessDataHandler *>(
            devices()->getCurrentDevice()->getProcessDataHandler());
        QVERIFY(processData);
        QTRY_VERIFY_WITH_TIMEOUT(processData->property("running").toBool(), 10000);
        const auto exportText = [processData] { return processData->getExportText(); };
        // A few values recorded, then paused, so that the export stays as it is.
        QTRY_VERIFY_WITH_TIMEOUT(exportText().count('\n') > 3, 20000);
        m_driver.click(m_driver.item("startPauseButton"));
        QTRY_VERIFY(!processData->property("running").toBool());
        QTRY_VERIFY(exportText().endsWith("Paused; \n"));
        const QString exported = exportText();

        m_driver.click(m_driver.item("saveButton"));
        QFileDialog *chooser = nullptr;
        QTRY_VERIFY((chooser = visibleFileDialog()) != nullptr);
        QTemporaryDir folder;
        chooser->setDirectory(folder.path());
        auto *name = chooser->findChild<QLineEdit *>("fileNameEdit");
        QVERIFY(name);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, "distance.csv");
        QDir().mkpath(PARVELLA_SCREENSHOT_DIR);
        QVERIFY(chooser->grab().save(PARVELLA_SCREENSHOT_DIR "/processdata-save-dialog.png"));
        auto *buttons = chooser->findChild<QDialogButtonBox *>("buttonBox");
        QPushButton *save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
        QVERIFY(save && save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(!chooser->isVisible());

        QFile file(folder.filePath("distance.csv"));
        QTRY_VERIFY(file.exists());
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QCOMPARE(QString::fromUtf8(file.readAll()), exported);

        m_driver.click(m_driver.item("startPauseButton"));
        QTRY_VERIFY(processData->property("running").toBool());
    }

    // Record, pause, go on, stop, all from the tab, and read back what the file holds.
    void aRecordingFromTheTabIsReadBack()
    {
        QCOMPARE(m_driver.find("tabBar")->property("currentIndex").toInt(), 5);
        auto *processData = qobject_cast<ProcessDataHandler *>(
            devices()->getCurrentDevice()->getProcessDataHandler());
        QTRY_VERIFY(processData->isRunning());
        QQuickItem *record = m_driver.item("recordButton");
        QCOMPARE(QQmlProperty::read(record, "icon.source").toUrl(),
                 QUrl("qrc:/icons/record_24px.svg"));
        m_driver.click(record);
        QFileDialog *chooser = nullptr;
        QTRY_VERIFY((chooser = visibleFileDialog()) != nullptr);
        // It opens in the home folder, not in the working directory.
        QCOMPARE(QDir(chooser->directory()).canonicalPath(), QDir::home().canonicalPath());
        QTemporaryDir folder;
        chooser->setDirectory(folder.path());
        auto *name = chooser->findChild<QLineEdit *>("fileNameEdit");
        name->setFocus();
        name->selectAll();
        // Without extension: the recording gets ".csv".
        QTest::keyClicks(name, "distance");
        auto *buttons = chooser->findChild<QDialogButtonBox *>("buttonBox");
        QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
        QTRY_VERIFY(!chooser->isVisible());
        QTRY_VERIFY(processData->isRecording());
        const QString path = folder.filePath("distance.csv");
        QCOMPARE(processData->getRecordingPath(), path);
        QTRY_VERIFY_WITH_TIMEOUT(processData->getRecordedRows() > 50, 10000);
        QCOMPARE(QQmlProperty::read(record, "icon.source").toUrl(),
                 QUrl("qrc:/icons/stop_24px.svg"));
        QTRY_VERIFY(m_driver.find("recordingStatus")
                        ->property("text")
                        .toString()
                        .startsWith("Recording distance.csv: 00:00:0"));
        QVERIFY(m_driver.saveScreenshot("processdata-recording"));

        // A pause leaves a gap between two marks.
        m_driver.click(m_driver.item("startPauseButton"));
        QTRY_VERIFY(!processData->isRunning());
        QTest::qWait(1500);
        m_driver.click(m_driver.item("startPauseButton"));
        QTRY_VERIFY(processData->isRunning());
        const double rowsBefore = processData->getRecordedRows();
        QTRY_VERIFY_WITH_TIMEOUT(processData->getRecordedRows() > rowsBefore + 20, 10000);
        m_driver.click(record);
        QTRY_VERIFY(!processData->isRecording());
        QTRY_VERIFY(m_driver.find("recordingStatus")
                        ->property("text")
                        .toString()
                        .startsWith("Recorded distance.csv: "));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        // The layout the sensor is set to, with the unit of its distance.
        QVERIFY2(lines.first().startsWith("Time; Time[ms]; Distance to reference [mm]; "),
                 lines.first().constData());
        int dataRows = 0;
        qint64 pausedAt = -1;
        qint64 resumedAt = -1;
        qint64 previous = -1;
        for (const QByteArray &line : lines.mid(1)) {
            if (line.isEmpty()) {
                continue;
            }
            const QList<QByteArray> cells = line.split(';');
            const qint64 ms = cells.at(1).trimmed().toLongLong();
            QVERIFY2(ms >= previous, line.constData());
            previous = ms;
            if (line.endsWith("; ; ")) {
                QCOMPARE(dataRows == 0 ? ms : 0, 0);
                ++dataRows;
            } else if (line.contains("Paused")) {
                pausedAt = ms;
            } else if (line.contains("Resumed")) {
                resumedAt = ms;
            }
        }
        QCOMPARE(double(dataRows), processData->getRecordedRows());
        QVERIFY2(resumedAt - pausedAt >= 1400, qPrintable(QString::number(resumedAt - pausedAt)));
        QVERIFY(lines.at(lines.size() - 2).endsWith("Recording stopped; "));
    }

    void disconnectingGoesBackToTheFirstTabAndRescans()
    {
        QCOMPARE(m_driver.find("tabBar")->property("currentIndex").toInt(), 5);
        QSignalSpy scanning(devices(), &DevicesListModel::scanningChanged);
        m_driver.click(m_driver.item("deviceButton", demoRow()));
        QTRY_VERIFY_WITH_TIMEOUT(!devices()->getCurrentDevice(), 20000);
        QTRY_COMPARE(m_driver.find("tabBar")->property("currentIndex").toInt(), 0);
        QVERIFY(!tabShown("tabParameters"));
        QVERIFY(!tabShown("tabProcessData"));
        // The rescan 100 ms after the disconnect.
        QTRY_VERIFY_WITH_TIMEOUT(scanning.count() >= 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!devices()->isScanning(), 20000);
        QTRY_COMPARE(rows().size(), 2);
        QVERIFY(m_driver.saveScreenshot("devices-after-disconnect"));
    }

    void aFailingConnectionClosesTheDialogAndRescans()
    {
        QObject *dialog = m_driver.find("connectionDialog");
        QQuickItem *button = nullptr;
        QTRY_VERIFY((button = m_driver.item("deviceButton", demoRow())) && button->isEnabled());
        // From now on the adapter answers nothing: the connection cannot come about.
        m_port->setFaults(
            [](mavrosim::Faults &faults) { faults.silent = mavrosim::Faults::always; });
        QSignalSpy scanning(devices(), &DevicesListModel::scanningChanged);
        m_dialogWasVisible = false;
        m_driver.click(button);
        QTRY_VERIFY_WITH_TIMEOUT(m_dialogWasVisible, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->property("visible").toBool(), 60000);
        QTRY_VERIFY(!devices()->getCurrentDevice());
        QVERIFY(!tabShown("tabParameters"));
        QTRY_VERIFY_WITH_TIMEOUT(scanning.count() >= 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!devices()->isScanning(), 60000);
        QVERIFY(m_driver.saveScreenshot("devices-after-failed-connection"));

        // The adapter answers again: a refresh finds the sensor as before.
        m_port->setFaults([](mavrosim::Faults &faults) { faults = mavrosim::Faults(); });
        m_driver.click(m_driver.item("deviceRefreshButton"));
        QTRY_VERIFY_WITH_TIMEOUT(demoRow() && rows().size() == 2 && !devices()->isScanning(),
                                 30000);
    }

    void theListInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("connect");
        QTest::newRow("de") << "de" << QString::fromUtf8("Geräte") << "Verbinden";
        QTest::newRow("fr") << "fr"
                            << "Appareils"
                            << "Connecter";
        QTest::newRow("en") << "en"
                            << "Devices"
                            << "Connect";
    }

    void theListInEveryLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, connect);
        ApplicationSettings::instance()->setLanguage(language);
        QCOMPARE(m_driver.find("devicesTitle")->property("text").toString(), title);
        QTRY_COMPARE(rows().size(), 2);
        QCOMPARE(m_driver.find("deviceButton", demoRow())->property("text").toString(), connect);
        QVERIFY(m_driver.saveScreenshot("devices-list-" + language));
    }

    // The adapter goes while the process data tab shows its values: the tab and what its
    // window holds stay, to be copied or saved, until the user clears them.
    void aLostConnectionKeepsTheWindowOnScreen()
    {
        connectTheDemoSensor();
        IOLinkDevice *device = devices()->getCurrentDevice();
        auto *processData = qobject_cast<ProcessDataHandler *>(device->getProcessDataHandler());
        QTRY_VERIFY(tabShown("tabProcessData"));
        m_driver.find("tabBar")->setProperty("currentIndex", 5);
        QTRY_VERIFY_WITH_TIMEOUT(processData->getExportText().count('\n') > 50, 10000);

        const auto after = int(m_port->sim().getRequestCount()) + 1;
        m_port->setFaults([after](mavrosim::Faults &faults) { faults.disconnectAfter = after; });
        QTRY_VERIFY_WITH_TIMEOUT(!devices()->getCurrentDevice(), 30000);
        QTRY_VERIFY(device->keepsProcessData());
        QVERIFY(!tabShown("tabParameters"));
        QTRY_VERIFY(tabShown("tabProcessData"));
        QTRY_COMPARE(m_driver.find("tabBar")->property("currentIndex").toInt(), 5);
        const QList<QQuickItem *> charts = MainWindowDriver::visibleDescendants(
            m_driver.item("processDataPage"), "processDataChart");
        QVERIFY(!charts.isEmpty());
        // Named in the language of the gone model, and drawn.
        const QString title =
            m_driver.find("chartTitle", charts.first())->property("text").toString();
        QVERIFY2(!title.isEmpty() && !title.startsWith('('), qPrintable(title));
        QObject *series = charts.first()->property("valueSeries").value<QObject *>();
        QTRY_VERIFY(series->property("count").toInt() > 20);
        QVERIFY(m_driver.saveScreenshot("processdata-after-lost-connection"));
        m_driver.click(m_driver.item("copyButton"));
        QTRY_VERIFY(QGuiApplication::clipboard()->text().count('\n') > 50);

        m_driver.click(m_driver.item("clearButton"));
        QTRY_VERIFY(!device->keepsProcessData());
        QTRY_VERIFY(!tabShown("tabProcessData"));
    }

public slots:
    void noteConnectionText()
    {
        const QString text = m_driver.find("connectionText")->property("text").toString();
        m_connectionTexts << text;
        // One picture of the dialog half way through the reads.
        if (!m_dialogShot && text.startsWith("Updating Parameter 10 / ")) {
            m_dialogShot = true;
            QDir().mkpath(PARVELLA_SCREENSHOT_DIR);
            m_driver.window()->grabWindow().save(PARVELLA_SCREENSHOT_DIR
                                                 "/connection-dialog-en.png");
        }
    }
    void noteDialogVisible()
    {
        if (m_driver.find("connectionDialog")->property("visible").toBool() &&
            !m_dialogWasVisible) {
            m_dialogWasVisible = true;
            m_textWhenShown = m_driver.find("connectionText")->property("text").toString();
        }
    }

private:
    QStringList m_connectionTexts;
    bool m_dialogWasVisible = false;
    QString m_textWhenShown;
    bool m_dialogShot = false;
};

int main(int argc, char *argv[])
{
    qputenv("PARVELLA_SYSTEM_PORTS", "0");
    Application app(argc, argv);
    QTemporaryDir home;
    const QString catalogue = home.filePath("IODDs");
    if (!copyDemoIodd(catalogue) || !copyDemoIodd(catalogue + "/newer", "2027-01-15")) {
        qCritical() << "the demo IODD folder is not built";
        return 1;
    }
    mavrosim::Options options = demoSensorOptions();
    // A narrower range on the sensor than in its IODD, for a write that the sensor refuses.
    for (mavrosim::IsduEntry &entry : options.sensor.entries) {
        if (entry.index == 206) {
            entry.maximum = 20;
        }
    }
    SimulatedPort port(options);
    // A second sensor whose product id no IODD of the folder knows.
    mavrosim::Options unknown = demoSensorOptions();
    setSensorString(unknown, 19, "NV-XX99-UNKNOWN");
    setSensorString(unknown, 18, "Unknown sensor");
    SimulatedPort unknownPort(unknown);
    qputenv("PARVELLA_EXTRA_PORTS", (port.path + ':' + unknownPort.path).toLocal8Bit());
    prepareProgram(app, catalogue);
    TestDevicesViews test(&app, &port);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_devicesviews.moc"
