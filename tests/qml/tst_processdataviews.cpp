#include "app/application.h"
#include "base/applicationsettings.h"
#include "devicemodel/iolinkwrapper.h"
#include "processdata/processdatahandler.h"
#include "processdata/processdatarecorditeminfowrapper.h"
#include "processdata/processdatarefwrapper.h"
#include "tests/devicemodel/devicemodeltestsupport.h"
#include "tests/qml/viewtestsupport.h"
#include "variables/variablewrapper.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQmlProperty>
#include <QQuickStyle>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// The process data page and the live values of the devices pane, fed with frames of the demo
// sensor by a process data handler, in the real main window.
class TestProcessDataViews : public QObject
{
    Q_OBJECT

public:
    explicit TestProcessDataViews(Application *app)
        : m_app(app)
        , m_driver(app)
    {
    }

private:
    Application *m_app;
    MainWindowDriver m_driver;
    std::unique_ptr<IOLinkWrapper> m_model;
    ProcessDataHandler m_handler;
    int m_frame = 0;

    // A frame of the demo sensor: the distance as a slow wave, the switching signals
    // alternating, quality good.
    QByteArray nextFrame()
    {
        const int distance = int(4000 + 1500 * std::sin(m_frame / 8.0));
        const bool signal1 = (m_frame / 10) % 2 == 0;
        ++m_frame;
        QByteArray frame(4, '\0');
        frame[1] = char(distance >> 8);
        frame[2] = char(distance);
        frame[3] = char((signal1 ? 1 : 2) | 4);
        return frame;
    }

    static qint64 frameTime() { return QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs(); }

    void feedFrames(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_handler.onProcessDataReceived(nextFrame(), frameTime());
            QTest::qWait(20);
        }
    }

    void show(QObject *object, const char *property, QObject *value)
    {
        QVERIFY(QQmlProperty::write(object, property, QVariant::fromValue(value)));
    }

    QList<QQuickItem *> charts() const
    {
        return MainWindowDriver::visibleDescendants(m_driver.item("processDataPage"),
                                                    "processDataChart");
    }

    QObject *infoOf(QQuickItem *chart) const { return chart->property("info").value<QObject *>(); }

    static QQuickItem *textOf(QQuickItem *spinBox)
    {
        return QQmlProperty::read(spinBox, "contentItem").value<QQuickItem *>();
    }
    static QString spinText(QQuickItem *spinBox)
    {
        return textOf(spinBox)->property("text").toString();
    }

    // Types text into a spin box as a user does: its field focused, what it held selected and
    // replaced, then Tab to the next field.
    void typeInto(QQuickItem *spinBox, const QString &text)
    {
        QQuickItem *field = textOf(spinBox);
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(m_driver.window(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : text) {
            // The key of an ASCII character, else none: the field takes the event's text.
            const auto key =
                c.unicode() < 0x80 ? Qt::Key(QChar(c).toUpper().unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, m_driver.window(), key, QString(c), Qt::NoModifier);
        }
        QCOMPARE(field->property("text").toString(), text);
        QTest::keyClick(m_driver.window(), Qt::Key_Tab);
    }

    // The OK button of a dialog's standard buttons.
    QQuickItem *okButtonOf(QObject *dialog) const
    {
        auto *footer = QQmlProperty::read(dialog, "footer").value<QQuickItem *>();
        for (QQuickItem *item : MainWindowDriver::descendants(footer)) {
            if (item->inherits("QQuickAbstractButton") &&
                item->property("text").toString().remove('&') == QLatin1String("OK")) {
                return item;
            }
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        m_driver.openMainWindow();
        if (QTest::currentTestFailed()) {
            return;
        }
        m_driver.closeIoddDialog();

        m_model = std::make_unique<IOLinkWrapper>(DeviceModelTest::demoIodd(), "en");
        // The sensor maps its process value and switching signals.
        m_model->findVariableWrapper("V_ProcessDataMapping")
            ->setDataFromDevice(0, QByteArray(1, '\1'));
        const QPointer<IOLinkWrapper> model(m_model.get());
        m_handler.setTranslator(
            [model](const QString &id) { return model ? model->translate(id) : id; },
            [model](const QString &unit) { return model ? model->translateUnit(unit) : unit; });
        m_handler.setProcessDataWrappers(m_model->getProcessDataWrappers());
        m_handler.setProcessDataRefs(m_model->getProcessDataRefWrappers());

        show(m_driver.find("processDataPage"), "processData", &m_handler);
        show(m_driver.find("processDataPage"), "ioLink", m_model.get());
        show(m_driver.find("devicesPane"), "processData", &m_handler);
        show(m_driver.find("devicesPane"), "ioLink", m_model.get());
        m_driver.find("tabBar")->setProperty("currentIndex", 5);
        QTest::qWait(200);
    }

    void oneChartPerInputValue()
    {
        m_handler.onProcessDataReceived(nextFrame(), frameTime());
        QTRY_COMPARE(charts().size(), 4);
        const QList<QQuickItem *> shown = charts();
        QCOMPARE(infoOf(shown.at(0))->property("isBoolean").toBool(), false);
        QCOMPARE(shown.at(0)->height(), 350.0);
        for (int i = 1; i < 4; ++i) {
            QVERIFY(infoOf(shown.at(i))->property("isBoolean").toBool());
            QCOMPARE(shown.at(i)->height(), 200.0);
            QVERIFY(
                shown.at(i)->property("boolAxis").value<QObject *>()->property("visible").toBool());
        }
        QCOMPARE(m_driver.find("chartTitle", shown.at(0))->property("text").toString(),
                 QStringLiteral("Process value (distance)"));
    }

    void startRecordsAndTheValuesMove()
    {
        QQuickItem *startPause = m_driver.item("startPauseButton");
        QVERIFY(!m_handler.isRunning());
        m_driver.click(startPause);
        QTRY_VERIFY(m_handler.isRunning());
        QCOMPARE(QQmlProperty::read(startPause, "icon.source").toUrl(),
                 QUrl("qrc:/icons/pause_black_24dp.svg"));
        feedFrames(60);
        QQuickItem *distanceChart = charts().at(0);
        QObject *series = distanceChart->property("valueSeries").value<QObject *>();
        QVERIFY(series);
        QTRY_VERIFY(series->property("count").toInt() > 10);

        // The live values in the devices pane.
        QQuickItem *box = m_driver.item("currentProcessDataBox");
        QVERIFY(box->isVisible());
        QStringList texts;
        for (QQuickItem *text : MainWindowDriver::descendants(box, "processValueText")) {
            if (text->isVisible()) {
                texts << text->property("text").toString();
            }
        }
        QVERIFY2(!texts.isEmpty() && texts.first().endsWith(" mm"), qPrintable(texts.join('|')));
        int lamps = 0;
        for (QQuickItem *lamp : MainWindowDriver::descendants(box, "processValueLamp")) {
            lamps += lamp->isVisible() ? 1 : 0;
        }
        QCOMPARE(lamps, 3);
        QVERIFY(m_driver.saveScreenshot("processdata-en"));

        // Copy: the clipboard holds the export text, and the notification shows.
        m_driver.click(m_driver.item("copyButton"));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), m_handler.getExportText());
        QVERIFY(m_driver.find("clipboardNotification")->property("visible").toBool());

        m_driver.click(startPause);
        QTRY_VERIFY(!m_handler.isRunning());
        m_driver.click(m_driver.item("clearButton"));
        QTRY_COMPARE(series->property("count").toInt(), 0);
    }

    void theCursorShowsAValueInEveryChart()
    {
        m_driver.click(m_driver.item("startPauseButton"));
        feedFrames(40);
        m_driver.click(m_driver.item("startPauseButton"));
        QTRY_VERIFY(!m_handler.isRunning());
        QQuickItem *chart = m_driver.item("chart", charts().at(0));
        const QRectF area = chart->property("plotArea").toRectF();
        // Near the start of the window, where the recorded points are.
        const QPointF inside =
            chart->mapToScene(QPointF(area.left() + area.width() * 0.01, area.center().y()));
        QTest::mouseClick(m_driver.window(), Qt::LeftButton, Qt::NoModifier, inside.toPoint());
        QTRY_VERIFY(m_driver.item("processDataPage")->property("visibleCursor").toBool());
        QTRY_VERIFY(m_driver.item("cursorCaption", charts().at(0))->isVisible());
        QVERIFY(m_driver.saveScreenshot("processdata-cursor"));
        // Outside the plot area: hidden in all charts.
        const QPointF outside = chart->mapToScene(QPointF(2, 2));
        QTest::mouseClick(m_driver.window(), Qt::LeftButton, Qt::NoModifier, outside.toPoint());
        QTRY_VERIFY(!m_driver.item("processDataPage")->property("visibleCursor").toBool());
        QTRY_VERIFY(!m_driver.item("cursorCaption", charts().at(0))->isVisible());
    }

    void theYAxisKeepsTwoTicksForAnEmptyRange()
    {
        QObject *info = infoOf(charts().at(0));
        QObject *axis = charts().at(0)->property("yAxis").value<QObject *>();
        // The range as set, not as the values would have it.
        info->setProperty("autoYRange", false);
        const double minY = info->property("minY").toDouble();
        const double maxY = info->property("maxY").toDouble();
        info->setProperty("maxY", minY);
        QTRY_COMPARE(axis->property("tickCount").toInt(), 2);
        info->setProperty("maxY", minY + 0.2);
        QTRY_COMPARE(axis->property("tickCount").toInt(), 3); // two steps of 0.1 (one decimal)
        info->setProperty("maxY", maxY);
        QTRY_COMPARE(axis->property("tickCount").toInt(), 5);
    }

    void theSettingsDialogSetsTheRangeOfEveryChart()
    {
        QQuickItem *first = charts().at(0);
        m_driver.click(m_driver.item("chartSettingsButton", first));
        QObject *dialog = m_driver.find("chartSettingsDialog", first);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(m_driver.find("xMaxSpinBox", first)->property("value").toInt(), 30);
        // Seconds with their fraction: 7.5 s reads "07.5".
        QCOMPARE(first->property("xAxis").value<QObject *>()->property("format").toString(),
                 QStringLiteral("ss.z"));
        QVERIFY(m_driver.saveScreenshot("processdata-chart-settings"));
        m_driver.find("xMaxSpinBox", first)->setProperty("value", 120);
        m_driver.find("yMaxSpinBox", first)->setProperty("value", 9000);
        QMetaObject::invokeMethod(dialog, "accept");
        QTRY_VERIFY(!dialog->property("visible").toBool());
        for (QQuickItem *chart : charts()) {
            QObject *info = infoOf(chart);
            QCOMPARE(info->property("maxX").toDateTime().toMSecsSinceEpoch(), 120000);
            // Two minutes of axis read as minutes and seconds.
            QCOMPARE(chart->property("xAxis").value<QObject *>()->property("format").toString(),
                     QStringLiteral("mm:ss"));
        }
        QCOMPARE(infoOf(first)->property("maxY").toDouble(), 900.0);

        // A boolean chart's Y limits cannot be changed.
        QQuickItem *boolean = charts().at(1);
        m_driver.click(m_driver.item("chartSettingsButton", boolean));
        QObject *boolDialog = m_driver.find("chartSettingsDialog", boolean);
        QTRY_VERIFY(boolDialog->property("opened").toBool());
        QVERIFY(!m_driver.item("yMinSpinBox", boolean)->isEnabled());
        QCOMPARE(m_driver.find("xMaxSpinBox", boolean)->property("value").toInt(), 120);
        QMetaObject::invokeMethod(boolDialog, "reject");
        QTRY_VERIFY(!boolDialog->property("visible").toBool());
    }

    // With a folder in the settings a recording starts there at once, named after the sensor
    // and the time.
    void theSettingsFolderTakesTheRecording()
    {
        QTemporaryDir folder;
        ApplicationSettings::instance()->setRecordingFolder(folder.path());
        m_driver.find("processDataPage")->setProperty("sensorName", "MP-FR10(R)/MP-FG10");
        m_driver.click(m_driver.item("startPauseButton"));
        QTRY_VERIFY(m_handler.isRunning());
        m_driver.click(m_driver.item("recordButton"));
        QTRY_VERIFY(m_handler.isRecording());
        QVERIFY(!visibleFileDialog());
        const QString path = m_handler.getRecordingPath();
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(folder.path()).absolutePath());
        QVERIFY2(QFileInfo(path).fileName().contains(
                     QRegularExpression("^MP-FR10_R_MP-FG10_\\d{8}-\\d{6}\\.csv$")),
                 qPrintable(path));
        feedFrames(20);
        m_driver.click(m_driver.item("recordButton"));
        QTRY_VERIFY(!m_handler.isRecording());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.first(), QByteArray("Time; Time[ms]; Process value (distance) [mm]; "
                                           "Switching signal 1; Switching signal 2; Quality; "
                                           "Emitter off; Hold measurement; External teach step; "
                                           "Event; "));
        QCOMPARE(lines.size(), 1 + 20 + 1 + 1);
        m_driver.click(m_driver.item("startPauseButton"));
        QTRY_VERIFY(!m_handler.isRunning());
        ApplicationSettings::instance()->setRecordingFolder(QString());
    }

    // Limits typed as a user of each language types them, with group separators and the
    // language's decimal separator, reach the chart.
    void typedLimitsInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("typedMax");
        QTest::addColumn<QString>("typedMin");
        QTest::newRow("de") << "de"
                            << "1.234,5"
                            << "-12,5";
        QTest::newRow("fr, an ordinary space") << "fr"
                                               << "1 234,5"
                                               << "-12,5";
        QTest::newRow("fr, the narrow no-break space")
            << "fr" << QString::fromUtf8("1\u202f234,5") << "-12,5";
        QTest::newRow("en") << "en"
                            << "1,234.5"
                            << "-12.5";
    }

    void typedLimitsInEveryLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, typedMax);
        QFETCH(QString, typedMin);
        ApplicationSettings::instance()->setLanguage(language);
        m_model->setLanguage(language);
        m_driver.find("tabBar")->setProperty("currentIndex", 5);
        QQuickItem *first = charts().at(0);
        QObject *info = infoOf(first);
        m_driver.click(m_driver.item("chartSettingsButton", first));
        QObject *dialog = m_driver.find("chartSettingsDialog", first);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QQuickItem *autoY = m_driver.item("autoYRangeBox", first);
        if (autoY->property("checked").toBool()) {
            m_driver.click(autoY);
        }
        QTRY_VERIFY(!autoY->property("checked").toBool());
        typeInto(m_driver.item("yMaxSpinBox", first), typedMax);
        typeInto(m_driver.item("yMinSpinBox", first), typedMin);
        typeInto(m_driver.item("xMaxSpinBox", first), "90");
        QCOMPARE(m_driver.item("yMaxSpinBox", first)->property("value").toInt(), 12345);
        QCOMPARE(m_driver.item("yMinSpinBox", first)->property("value").toInt(), -125);
        QVERIFY(m_driver.saveScreenshot("processdata-typed-limits-" + language));
        m_driver.click(okButtonOf(dialog));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(info->property("maxY").toDouble(), 1234.5);
        QCOMPARE(info->property("minY").toDouble(), -12.5);
        QCOMPARE(info->property("autoYRange").toBool(), false);
        QCOMPARE(info->property("maxX").toDateTime().toMSecsSinceEpoch(), qint64(90000));
        // Shown in the language as typed.
        m_driver.click(m_driver.item("chartSettingsButton", first));
        QTRY_VERIFY(dialog->property("opened").toBool());
        const QString shown = QLocale(language).toString(1234.5, 'f', 1);
        QCOMPARE(spinText(m_driver.item("yMaxSpinBox", first)), shown);
        QMetaObject::invokeMethod(dialog, "reject");
        QTRY_VERIFY(!dialog->property("visible").toBool());
        ApplicationSettings::instance()->setLanguage("en");
        m_model->setLanguage("en");
    }

    void everyLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("boxTitle");
        QTest::addColumn<QString>("chartTitle");
        QTest::newRow("en") << "en"
                            << "Process data"
                            << "Process value (distance)";
        QTest::newRow("de") << "de"
                            << "Live Ansicht"
                            << "Prozesswert (Abstand)";
        QTest::newRow("fr") << "fr"
                            << "Vue en direct"
                            << "Valeur de process (distance)";
    }

    void everyLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, boxTitle);
        QFETCH(QString, chartTitle);
        ApplicationSettings::instance()->setLanguage(language);
        m_model->setLanguage(language);
        // Without a device the language switch shows the first tab (as after a disconnect).
        m_driver.find("tabBar")->setProperty("currentIndex", 5);
        m_driver.click(m_driver.item("startPauseButton"));
        feedFrames(30);
        QCOMPARE(m_driver.find("currentProcessDataBox")->property("title").toString(), boxTitle);
        QCOMPARE(m_driver.find("chartTitle", charts().at(0))->property("text").toString(),
                 chartTitle);
        QVERIFY(m_driver.saveScreenshot("processdata-" + language + "-minutes"));
        m_driver.click(m_driver.item("startPauseButton"));
        QTRY_VERIFY(!m_handler.isRunning());
        ApplicationSettings::instance()->setLanguage("en");
        m_model->setLanguage("en");
    }
};

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    QTemporaryDir home;
    prepareProgram(app, home.path());
    TestProcessDataViews test(&app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_processdataviews.moc"
