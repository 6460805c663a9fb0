#include "app/application.h"
#include "devicemodel/iolinkwrapper.h"
#include "devices/deviceslistmodel.h"
#include "devices/iolinkdevice.h"
#include "processdata/processdatahandler.h"
#include "processdata/processdataitemwrapper.h"
#include "processdata/processdatawrapper.h"
#include "tests/qml/corpussensors.h"
#include "variables/recorditemwrapper.h"

#include <QQmlProperty>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using namespace CorpusViews;

namespace {

// Real sensors of other makers whose IODDs have no ProcessDataRefCollection: every item of
// their process data must show.
const QStringList corpusIodds{
    QStringLiteral("ifm/ifm-000404-20200110-IODD1.1.xml"),
    QStringLiteral("keyence/KEYENCE-MP-F10-20230410-IODD1.1.xml"),
    QStringLiteral("autosen/AS001.xml"),
};

} // namespace

// The process data tab with sensors made from corpus IODDs without ProcessDataRefCollection,
// connected through the device list as a user connects them.
class TestCorpusProcessDataViews : public QObject
{
    Q_OBJECT

public:
    explicit TestCorpusProcessDataViews(Application *app)
        : m_app(app)
        , m_driver(app)
    {
    }

private:
    Application *m_app;
    MainWindowDriver m_driver;

    DevicesListModel *devices() const { return m_app->getDevicesModel(); }

    QQuickItem *rowOf(const QString &portPath) const { return deviceRowOf(m_driver, portPath); }

    QList<QQuickItem *> shownCharts() const
    {
        return MainWindowDriver::visibleDescendants(m_driver.item("processDataPage"),
                                                    "processDataChart");
    }

private slots:
    void initTestCase() { m_driver.openMainWindow(); }

    void everyItemShowsAndMoves_data()
    {
        QTest::addColumn<int>("sensor");
        if (sensors().empty()) {
            return;
        }
        for (int i = 0; i < int(sensors().size()); ++i) {
            QTest::newRow(qPrintable(QFileInfo(sensors().at(i).iodd).completeBaseName())) << i;
        }
    }

    void everyItemShowsAndMoves()
    {
        if (!QFileInfo(corpusFolder()).isDir()) {
            QSKIP("no IODD corpus in the shared folder");
        }
        QFETCH(int, sensor);
        const CorpusSensor &corpus = sensors().at(sensor);
        QQuickItem *row = nullptr;
        QQuickItem *button = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = rowOf(corpus.port->path)) &&
                                     (button = m_driver.item("deviceButton", row)) &&
                                     button->isVisible() && button->isEnabled(),
                                 60000);
        m_driver.click(button);
        QTRY_VERIFY_WITH_TIMEOUT(devices()->getCurrentDevice() &&
                                     devices()->getCurrentDevice()->getState() == "connected",
                                 60000);
        IOLinkDevice *device = devices()->getCurrentDevice();
        QCOMPARE(QFileInfo(device->getIoddPath()).fileName(), QFileInfo(corpus.iodd).fileName());
        m_driver.find("tabBar")->setProperty("currentIndex", 5);

        // One chart per number and Boolean of the input that applies.
        int chartable = 0;
        for (const ProcessDataWrapper *processData :
             device->getIOLinkWrapper()->getProcessDataWrappers()) {
            for (const ProcessDataItemWrapper *item : processData->getItems()) {
                if (item->isOutput() || !item->conditionApplies()) {
                    continue;
                }
                for (const RecordItemWrapper *recordItem : item->getRecordItems()) {
                    const quint32 type = recordItem->getType();
                    chartable +=
                        type == RecordItemWrapper::Boolean || type == RecordItemWrapper::UInteger ||
                        type == RecordItemWrapper::Integer || type == RecordItemWrapper::Float32;
                }
            }
        }
        QVERIFY(chartable > 0);
        QTRY_COMPARE(shownCharts().size(), chartable);
        for (QQuickItem *chart : shownCharts()) {
            const QString title = m_driver.find("chartTitle", chart)->property("text").toString();
            QVERIFY2(!title.isEmpty() && !title.startsWith('('), qPrintable(title));
        }
        // The values move in the first chart of a number, as its sensor makes them.
        QQuickItem *numberChart = nullptr;
        for (QQuickItem *chart : shownCharts()) {
            if (!chart->property("isBoolean").toBool()) {
                numberChart = chart;
                break;
            }
        }
        if (numberChart) {
            QObject *series = numberChart->property("valueSeries").value<QObject *>();
            QTRY_VERIFY_WITH_TIMEOUT(series->property("count").toInt() > 50, 10000);
        }
        // The live values of the devices pane: one line each, none undefined.
        QTRY_VERIFY(m_driver.item("currentProcessDataBox")->isVisible());
        for (QQuickItem *text : MainWindowDriver::descendants(
                 m_driver.item("currentProcessDataBox"), "processValueText")) {
            if (text->isVisible()) {
                QVERIFY(text->property("text").toString() != QLatin1String("UNDEFINED"));
            }
        }
        QVERIFY(m_driver.saveScreenshot("processdata-corpus-" +
                                        QFileInfo(corpus.iodd).completeBaseName()));
        m_driver.click(m_driver.item("deviceButton", rowOf(corpus.port->path)));
        QTRY_VERIFY_WITH_TIMEOUT(!devices()->getCurrentDevice(), 20000);
    }
};

int main(int argc, char *argv[])
{
    qputenv("PARVELLA_SYSTEM_PORTS", "0");
    Application app(argc, argv);
    QTemporaryDir home;
    const QString catalogue = home.filePath("IODDs");
    QStringList ports;
    if (QFileInfo(corpusFolder()).isDir()) {
        for (const QString &iodd : corpusIodds) {
            if (!startSensor(iodd, catalogue, home.path())) {
                qCritical() << "no simulated sensor for" << iodd;
                return 1;
            }
            ports << sensors().back().port->path;
        }
    }
    qputenv("PARVELLA_EXTRA_PORTS", ports.join(':').toLocal8Bit());
    prepareProgram(app, catalogue);
    TestCorpusProcessDataViews test(&app);
    const int result = QTest::qExec(&test, argc, argv);
    sensors().clear();
    return result;
}

#include "tst_corpusprocessdataviews.moc"
