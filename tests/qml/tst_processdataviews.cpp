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
        QList<QQuickItem *> shown;
        for (QQuickItem *chart :
             MainWindowDriver::descendants(m_driver.item("processDataPage"), "processDataChart")) {
            if (chart->isVisible()) {
                shown << chart;
            }
        }
        return shown;
    }

    QObject *infoOf(QQuickItem *chart) const { return chart->property("info").value<QObject *>(); }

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
            [model](const QString &id) { return model ? model->translate(id) : id; });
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
        QCOMPARE(first->property("xAxis").value<QObject *>()->property("format").toString(),
                 QStringLiteral("ss.zz"));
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
