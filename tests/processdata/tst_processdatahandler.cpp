#include "base/logging.h"
#include "iodd/iodevicet.h"
#include "processdata/processdatahandler.h"
#include "processdata/processdataitemwrapper.h"
#include "processdata/processdatarecorditeminfowrapper.h"
#include "processdata/processdatarefwrapper.h"
#include "processdata/processdatawrapper.h"
#include "tests/processdata/processdatafixture.h"
#include "tests/variables/logcapture.h"
#include "variables/recorditemwrapper.h"
#include "variables/variablewrapper.h"

#include <QApplication>
#include <QClipboard>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using QtCharts::QLineSeries;

namespace {

using namespace ProcessDataFixture;

const QString recordingIodd =
    QStringLiteral(PARVELLA_SOURCE_DIR "/tests/processdata/data/recording.xml");

// A handler fed by the wrappers of one IODD, naming columns with its texts.
struct Recorder
{
    explicit Recorder(const QString &path)
        : model(load(path))
    {
        handler.setProcessDataWrappers(model->getProcessDataWrappers());
        handler.setProcessDataRefs(model->getProcessDataRefWrappers());
        const IODeviceT *document = model->getDocument();
        handler.setTranslator([document](const QString &id) { return document->translate(id); });
    }

    ProcessDataRecordItemInfoWrapper *info(int ref, int index) const
    {
        return model->getProcessDataRefWrappers().at(ref)->getInfos().at(index);
    }
    // Decodes a frame as if it arrived interval ms after the one before.
    void feed(const QByteArray &frame, qint64 interval) const
    {
        ProcessDataFixture::feed(*model, frame, interval);
    }

    std::unique_ptr<IOLinkWrapper> model;
    ProcessDataHandler handler;
};

QList<double> xs(const QVector<QPointF> &points)
{
    QList<double> result;
    for (const QPointF &point : points) {
        result << point.x();
    }
    return result;
}

QList<double> ys(const QVector<QPointF> &points)
{
    QList<double> result;
    for (const QPointF &point : points) {
        result << point.y();
    }
    return result;
}

QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// Runs the calls with the effective user of nobody when the test runs as root, whom
// permissions do not stop.
class NotRoot
{
public:
    NotRoot()
        : m_wasRoot(geteuid() == 0)
    {
        if (m_wasRoot && seteuid(65534) != 0) {
            qFatal("cannot leave root");
        }
    }
    ~NotRoot()
    {
        if (m_wasRoot && seteuid(0) != 0) {
            qFatal("cannot return to root");
        }
    }

private:
    bool m_wasRoot;
};

// Files written while it exists may grow to limit octets (0: no change); writes beyond fail.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        if (limit) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = m_previous;
            small.rlim_cur = limit;
            setrlimit(RLIMIT_FSIZE, &small);
        }
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_previous); }

private:
    rlimit m_previous;
};

} // namespace

class TestProcessDataHandler : public QObject
{
    Q_OBJECT

private slots:
    void init() { Logging::setDebugEnabled(false); }

    void infoProperties();
    void chartXIsTheTimeSinceTheOldestPoint();
    void handlerMeasuresTheIntervals();
    void windowBoundsThePoints_data();
    void windowBoundsThePoints();
    void pauseKeepsStopDrops();
    void notificationsAreThrottled();
    void conditionChangeClearsAndDecidesTheOutput();
    void outputValues();
    void seriesAndCursorLine();
    void cursorLookup_data();
    void cursorLookup();
    void exportText();
    void saveToFile_data();
    void saveToFile();
    void chartCallsFromQml();
    void wrappersMayGoFirst();
};

void TestProcessDataHandler::infoProperties()
{
    LogCapture log;
    Recorder recorder(recordingIodd);
    QCOMPARE(recorder.model->getProcessDataRefWrappers().size(), 3);
    ProcessDataRefWrapper *inputs = recorder.model->getProcessDataRefWrappers().at(0);
    QCOMPARE(inputs->property("recordItemInfos").value<QList<QObject *>>(),
             inputs->getRecordItemInfos());
    QCOMPARE(inputs->getRecordItemInfos().size(), 2);
    QCOMPARE(log.count(QtInfoMsg, "^Process data UI reference \"TN_A\" gradient 0.5 unit \"1013\" "
                                  "minY 0 maxY 100$"),
             1);

    // Distance: UInteger8 with range 0..200 and single value 255, gradient 0.5, "Dec.1".
    QObject *distance = recorder.info(0, 0);
    QCOMPARE(distance->property("id").toString(), QString("TN_A"));
    QCOMPARE(distance->property("unit").toString(), QString("1013"));
    QCOMPARE(distance->property("digits").toInt(), 1);
    QCOMPARE(distance->property("isOutput").toBool(), false);
    QCOMPARE(distance->property("isBoolean").toBool(), false);
    QCOMPARE(distance->property("lowLimit").toDouble(), 0.0);
    QCOMPARE(distance->property("highLimit").toDouble(), 100.0);
    QCOMPARE(distance->property("minY").toDouble(), 0.0);
    QCOMPARE(distance->property("maxY").toDouble(), 100.0);
    QCOMPARE(distance->property("lowYaxisLimit").toDouble(), -214748364.8);
    QCOMPARE(distance->property("highYaxisLimit").toDouble(), 214748364.7);
    QVERIFY(!distance->property("value").isValid());
    QCOMPARE(distance->property("isChartRunning").toBool(), false);
    // The chart window is 30 s from the epoch in every time zone.
    QCOMPARE(distance->property("minX").toDateTime().toMSecsSinceEpoch(), qint64(0));
    QCOMPARE(distance->property("maxX").toDateTime().toMSecsSinceEpoch(), qint64(30000));
    QCOMPARE(recorder.info(0, 0)->getWindowLength(), qint64(30000));

    recorder.feed(hex("c8f60000"), 20);
    QCOMPARE(distance->property("value"), QVariant(100.0));
    QCOMPARE(distance->property("isOutOfRange").toBool(), false);
    QCOMPARE(distance->property("singleValue").toString(), QString());
    QCOMPARE(recorder.info(0, 1)->property("value"), QVariant(-10.0));
    recorder.feed(hex("ff000501"), 20);
    QCOMPARE(distance->property("value"), QVariant(127.5));
    QCOMPARE(distance->property("isOutOfRange").toBool(), true);
    QCOMPARE(distance->property("singleValue").toString(), QString("TN_Full"));
    // Booleans are not scaled.
    QCOMPARE(recorder.info(2, 1)->property("isBoolean").toBool(), true);
    QCOMPARE(recorder.info(2, 1)->property("value"), QVariant(true));

    // Digits: from the display format, else from the gradient; a gradient that is not a
    // number is 0 and shows every value as 0.
    QCOMPARE(recorder.info(2, 0)->getDigits(), 3);
    QVERIFY(recorder.info(2, 0)->hasDigits());
    QCOMPARE(recorder.info(2, 2)->getDigits(), 2);
    QVERIFY(!recorder.info(2, 2)->hasDigits());
    QCOMPARE(recorder.info(2, 3)->getGradient(), 0.0);
    QCOMPARE(recorder.info(2, 3)->getDigits(), 0);
    QCOMPARE(recorder.info(2, 3)->property("value"), QVariant(0.0));
    QCOMPARE(recorder.info(1, 1)->property("isOutput").toBool(), true);
    QCOMPARE(log.problems(), 0);

    // The writable ranges notify.
    ProcessDataRecordItemInfoWrapper *info = recorder.info(0, 0);
    QSignalSpy maxYChanged(info, &ProcessDataRecordItemInfoWrapper::maxYChanged);
    QSignalSpy maxXChanged(info, &ProcessDataRecordItemInfoWrapper::maxXChanged);
    QVERIFY(info->setProperty("maxY", 50.0));
    QVERIFY(info->setProperty("maxY", 50.0));
    QVERIFY(info->setProperty("maxX", QDateTime::fromMSecsSinceEpoch(10000)));
    QCOMPARE(maxYChanged.count(), 1);
    QCOMPARE(maxXChanged.count(), 1);
    QCOMPARE(info->getWindowLength(), qint64(10000));
}

void TestProcessDataHandler::chartXIsTheTimeSinceTheOldestPoint()
{
    Recorder recorder(recordingIodd);
    recorder.handler.start();
    // Frames 80, 130 and 180 ms after the start.
    recorder.feed(hex("02000000"), 80);
    recorder.feed(hex("04000000"), 50);
    recorder.feed(hex("06000000"), 50);
    const QVector<QPointF> points = recorder.info(0, 0)->getChartPoints();
    QCOMPARE(xs(points), QList<double>({0, 80, 130}));
    QCOMPARE(ys(points), QList<double>({1, 2, 3}));

    QLineSeries series;
    recorder.info(0, 0)->updateSeries(&series);
    QCOMPARE(series.pointsVector(), points);
}

void TestProcessDataHandler::handlerMeasuresTheIntervals()
{
    Recorder recorder(recordingIodd);
    RecordItemWrapper *item = recorder.info(0, 0)->getRecordItem();
    // A frame before any start has no time before it.
    recorder.handler.onProcessDataReceived(hex("01000000"));
    QCOMPARE(item->getInterval(), qint64(0));

    recorder.handler.start();
    QTest::qWait(80);
    recorder.handler.onProcessDataReceived(hex("02000000"));
    const qint64 first = item->getInterval();
    QTest::qWait(50);
    recorder.handler.onProcessDataReceived(hex("04000000"));
    QTest::qWait(50);
    recorder.handler.onProcessDataReceived(hex("06000000"));
    const QVector<QPointF> points = recorder.info(0, 0)->getChartPoints();
    QCOMPARE(points.size(), 3);
    QCOMPARE(points.at(0).x(), 0.0);
    // The first interval counts from the start, each further one from the frame before.
    QVERIFY2(first > item->getInterval() / 2, qPrintable(QString::number(first)));
    QVERIFY(points.at(1).x() >= double(first));
    QVERIFY(points.at(2).x() > points.at(1).x());
    QCOMPARE(ys(points), QList<double>({1, 2, 3}));
}

void TestProcessDataHandler::windowBoundsThePoints_data()
{
    QTest::addColumn<qint64>("windowMs");
    QTest::addColumn<qint64>("frameMs");
    QTest::addColumn<int>("kept");
    QTest::newRow("default 30 s, 100 ms") << qint64(0) << qint64(100) << 300;
    QTest::newRow("10 s, 100 ms") << qint64(10000) << qint64(100) << 100;
    QTest::newRow("default 30 s, 20 ms") << qint64(0) << qint64(20) << 1500;
    QTest::newRow("window shorter than a frame") << qint64(50) << qint64(100) << 1;
}

void TestProcessDataHandler::windowBoundsThePoints()
{
    QFETCH(qint64, windowMs);
    QFETCH(qint64, frameMs);
    QFETCH(int, kept);
    Recorder recorder(recordingIodd);
    ProcessDataRecordItemInfoWrapper *info = recorder.info(0, 1);
    if (windowMs) {
        info->setMaxX(QDateTime::fromMSecsSinceEpoch(windowMs));
    }
    recorder.handler.start();
    const int frames = kept + 100;
    for (int i = 0; i < frames; ++i) {
        recorder.feed(QByteArray(1, '\0') + QByteArray(1, char(i % 128)) + QByteArray(2, '\0'),
                      frameMs);
        QCOMPARE(info->getPointCount(), qMin(i + 1, kept));
    }
    // Dropped one by one from the oldest: the last `kept` values remain.
    const QVector<QPointF> points = info->getChartPoints();
    QCOMPARE(points.first().y(), double((frames - kept) % 128));
    QCOMPARE(points.last().y(), double((frames - 1) % 128));
    QCOMPARE(points.last().x(), double((kept - 1) * frameMs));
}

void TestProcessDataHandler::pauseKeepsStopDrops()
{
    Recorder recorder(recordingIodd);
    ProcessDataRecordItemInfoWrapper *info = recorder.info(0, 0);
    QSignalSpy running(&recorder.handler, &ProcessDataHandler::runningChanged);
    QSignalSpy chartChanged(info, &ProcessDataRecordItemInfoWrapper::chartChanged);

    recorder.feed(hex("02000000"), 20);
    QCOMPARE(info->getPointCount(), 0);
    recorder.handler.start();
    QVERIFY(recorder.handler.property("running").toBool());
    QVERIFY(info->isChartRunning());
    const QDateTime started = recorder.handler.getStartTime();
    for (int i = 0; i < 3; ++i) {
        recorder.feed(hex("02000000"), 20);
    }
    recorder.handler.pause();
    QVERIFY(!info->isChartRunning());
    QVERIFY(recorder.handler.isPaused());
    // Decoded but not recorded while paused.
    recorder.feed(hex("08000000"), 20);
    QCOMPARE(info->getValue(), QVariant(4.0));
    QCOMPARE(info->getPointCount(), 3);

    QTest::qWait(20);
    recorder.handler.start();
    QCOMPARE(recorder.handler.getStartTime(), started);
    recorder.feed(hex("02000000"), 20);
    QCOMPARE(info->getPointCount(), 4);

    const int chartsBeforeStop = chartChanged.count();
    recorder.handler.stop();
    // Stopping refreshes the chart once with everything recorded.
    QCOMPARE(chartChanged.count(), chartsBeforeStop + 1);
    QCOMPARE(info->getPointCount(), 4);
    recorder.handler.start();
    QCOMPARE(info->getPointCount(), 0);
    QVERIFY(recorder.handler.getStartTime() > started);
    recorder.handler.clear();
    QCOMPARE(info->getPointCount(), 0);

    QCOMPARE(running.count(), 5);
    QCOMPARE(running.at(1).first().toBool(), false);
    QCOMPARE(running.at(4).first().toBool(), true);
}

void TestProcessDataHandler::notificationsAreThrottled()
{
    Recorder recorder(recordingIodd);
    ProcessDataRecordItemInfoWrapper *number = recorder.info(0, 0);
    ProcessDataRecordItemInfoWrapper *flag = recorder.info(2, 1);
    QSignalSpy numberValue(number, &ProcessDataRecordItemInfoWrapper::valueChanged);
    QSignalSpy flagValue(flag, &ProcessDataRecordItemInfoWrapper::valueChanged);
    QSignalSpy numberChart(number, &ProcessDataRecordItemInfoWrapper::chartChanged);
    recorder.handler.start();
    numberChart.clear();

    const int burst = 20;
    for (int i = 0; i < burst; ++i) {
        recorder.feed(hex("02000001"), 1);
    }
    // The first value shows at once; the rest of a burst waits for the next slot. Booleans
    // follow every frame.
    QCOMPARE(flagValue.count(), burst);
    QVERIFY(numberValue.count() >= 1);
    QVERIFY2(numberValue.count() < burst / 2, qPrintable(QString::number(numberValue.count())));
    QVERIFY(numberChart.count() >= 1);
    QVERIFY2(numberChart.count() < burst / 2, qPrintable(QString::number(numberChart.count())));
    QCOMPARE(number->getPointCount(), burst);

    // After a pause longer than both limits the next frame notifies again.
    const int values = numberValue.count();
    const int charts = numberChart.count();
    QTest::qWait(200);
    recorder.feed(hex("02000001"), 1);
    QCOMPARE(numberValue.count(), values + 1);
    QCOMPARE(numberChart.count(), charts + 1);

    // Not recording: values still show, the chart stays.
    recorder.handler.stop();
    numberChart.clear();
    QTest::qWait(200);
    recorder.feed(hex("02000001"), 1);
    QCOMPARE(numberValue.count(), values + 2);
    QCOMPARE(numberChart.count(), 0);
}

void TestProcessDataHandler::conditionChangeClearsAndDecidesTheOutput()
{
    LogCapture log;
    Recorder recorder(demoIodd);
    ProcessDataItemWrapper *smartOut =
        ProcessDataFixture::findItem(*recorder.model, "PDOUT_SmartSensor");
    ProcessDataItemWrapper *measurementOut =
        ProcessDataFixture::findItem(*recorder.model, "PDOUT_Measurement");
    smartOut->getRecordItem(3)->setValue(5);
    measurementOut->getRecordItem(3)->setValue(3);
    QSignalSpy frames(&recorder.handler, &ProcessDataHandler::outputFrameReady);

    // Before the mapping is known no layout applies, so nothing is written.
    recorder.handler.onProcessDataReceived(hex("00123405"));
    QCOMPARE(frames.count(), 0);
    QByteArray out;
    QVERIFY(!recorder.handler.getOutputData(out));

    VariableWrapper *mapping = recorder.model->findVariableWrapper("V_ProcessDataMapping");
    mapping->setDataFromDevice(0, hex("00"));
    recorder.handler.start();
    recorder.handler.onProcessDataReceived(hex("fffff601"));
    // The output of the layout that applies, although another process data comes first.
    QCOMPARE(frames.count(), 1);
    QCOMPARE(frames.first().first().toByteArray(), hex("30"));

    ProcessDataRefWrapper *smartRef = ProcessDataFixture::findRef(
        *recorder.model, ProcessDataFixture::findItem(*recorder.model, "PDIN_SmartSensor"));
    ProcessDataRefWrapper *measurementRef = ProcessDataFixture::findRef(
        *recorder.model, ProcessDataFixture::findItem(*recorder.model, "PDIN_Measurement"));
    ProcessDataRecordItemInfoWrapper *measurement = measurementRef->getInfos().first();
    QCOMPARE(measurement->getPointCount(), 1);
    QCOMPARE(measurement->getChartPoints().first().y(), -0.1);
    QVERIFY(recorder.handler.getExportText().startsWith(
        "Start time; Time[ms]; Distance to reference; Measurement status; Emitter off; "
        "Hold measurement; External teach step; \n"));

    QSignalSpy cleared(measurement, &ProcessDataRecordItemInfoWrapper::chartChanged);
    mapping->setDataFromDevice(0, hex("01"));
    QCOMPARE(measurement->getPointCount(), 0);
    QVERIFY(cleared.count() >= 1);
    recorder.handler.onProcessDataReceived(hex("00123405"));
    QCOMPARE(frames.last().first().toByteArray(), hex("50"));
    QCOMPARE(smartRef->getInfos().first()->getPointCount(), 1);
    QCOMPARE(measurement->getPointCount(), 0);
    QCOMPARE(log.problems(), 0);
}

void TestProcessDataHandler::outputValues()
{
    LogCapture log;
    Recorder recorder(recordingIodd);
    ProcessDataRecordItemInfoWrapper *raw = recorder.info(1, 0);
    ProcessDataRecordItemInfoWrapper *half = recorder.info(1, 1);
    QSignalSpy changed(half, &ProcessDataRecordItemInfoWrapper::valueChanged);
    // Under gradient 0 the entry is stored as it is; otherwise divided by the gradient.
    QVERIFY(raw->setProperty("valueOut", 7));
    QVERIFY(half->setProperty("valueOut", 10.0));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(raw->getRecordItem()->getValue(), QVariant(7u));
    QCOMPARE(half->getRecordItem()->getValue(), QVariant(20u));
    QCOMPARE(half->property("valueOut"), QVariant(10.0));
    QByteArray out;
    QVERIFY(recorder.handler.getOutputData(out));
    QCOMPARE(out, hex("1407"));

    // Inputs take no output values.
    ProcessDataRecordItemInfoWrapper *input = recorder.info(0, 0);
    input->setValueOut(3);
    QVERIFY(!input->getRecordItem()->getValue().isValid());
    QCOMPARE(log.count(QtWarningMsg, "not an output"), 1);
}

void TestProcessDataHandler::seriesAndCursorLine()
{
    Recorder recorder(recordingIodd);
    // Count with 3 digits: 0..2.55 shown, axis limits ±2147483.647.
    ProcessDataRecordItemInfoWrapper *info = recorder.info(2, 0);
    QCOMPARE(info->getHighYaxisLimit(), 2147483647.0 / 1000);
    info->setMinY(0.5);
    info->setMaxY(2.0);
    recorder.handler.start();
    recorder.feed(hex("00000a00"), 10); // 0.1: below minY
    recorder.feed(hex("00006400"), 10); // 1.0
    recorder.feed(hex("0000fa00"), 10); // 2.5: above maxY
    QLineSeries series;
    info->updateSeries(&series);
    QCOMPARE(ys(series.pointsVector()),
             QList<double>({info->getLowYaxisLimit(), 1.0, info->getHighYaxisLimit()}));
    QCOMPARE(xs(series.pointsVector()), QList<double>({0, 10, 20}));
    recorder.handler.clear();
    info->updateSeries(&series);
    QCOMPARE(series.count(), 0);

    QLineSeries cursor;
    info->updateCursor(&cursor, 42.0, true);
    QCOMPARE(cursor.pointsVector(), QVector<QPointF>({QPointF(42.0, info->getLowYaxisLimit()),
                                                      QPointF(42.0, info->getHighYaxisLimit())}));
    info->updateCursor(&cursor, 42.0, false);
    QCOMPARE(cursor.count(), 0);
    // Not XY series: nothing drawn, no value found.
    QtCharts::QPieSeries pie;
    info->updateSeries(&pie);
    info->updateCursor(&pie, 1.0, true);
    QCOMPARE(info->findCursorPosition(&pie, 1.0, true), QPointF(1.0, info->getLowYaxisLimit()));
    QCOMPARE(info->findCursorPosition(nullptr, 1.0), QPointF(1.0, info->getLowYaxisLimit()));
}

void TestProcessDataHandler::cursorLookup_data()
{
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("interpolation");
    QTest::addColumn<double>("y");
    const double none = -214748364.8;
    const QVector<QPointF> line{{0, 0}, {10, 10}, {20, 40}, {30, 30}};
    QTest::newRow("first gap, interpolated") << line << 5.0 << true << 5.0;
    QTest::newRow("first gap, nearer is the later on a tie") << line << 5.0 << false << 10.0;
    QTest::newRow("first gap, nearer earlier") << line << 4.0 << false << 0.0;
    QTest::newRow("middle gap, interpolated") << line << 12.5 << true << 17.5;
    QTest::newRow("on a point") << line << 10.0 << false << 10.0;
    QTest::newRow("last gap has no value") << line << 25.0 << true << none;
    QTest::newRow("after the last point") << line << 99.0 << true << none;
    QTest::newRow("two points") << QVector<QPointF>{{0, 1}, {10, 2}} << 5.0 << true << none;
    QTest::newRow("no points") << QVector<QPointF>{} << 5.0 << true << none;
    // A first frame at once after the start puts two points at x 0.
    const QVector<QPointF> twin{{0, 7}, {0, 9}, {10, 0}, {20, 0}};
    QTest::newRow("two points at the same x") << twin << 0.0 << true << 7.0;
    QTest::newRow("before the same x") << twin << -5.0 << true << 7.0;
}

void TestProcessDataHandler::cursorLookup()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(double, x);
    QFETCH(bool, interpolation);
    QFETCH(double, y);
    Recorder recorder(recordingIodd);
    ProcessDataRecordItemInfoWrapper *info = recorder.info(0, 0);
    QLineSeries series;
    series.replace(points);
    const QPointF found = info->findCursorPosition(&series, x, interpolation);
    QCOMPARE(found.x(), x);
    QCOMPARE(found.y(), y);
    if (!interpolation) {
        QCOMPARE(info->findCursorPosition(&series, x), found);
    }
}

void TestProcessDataHandler::exportText()
{
    Recorder recorder(recordingIodd);
    ProcessDataRefWrapper *inputs = recorder.model->getProcessDataRefWrappers().at(0);
    ProcessDataRefWrapper *outputs = recorder.model->getProcessDataRefWrappers().at(1);
    recorder.handler.setProcessDataRefs({inputs});
    recorder.handler.start();
    const QString start = recorder.handler.getStartTime().toString("yyyy-MM-dd hh:mm:ss");
    recorder.feed(hex("0bfd0000"), 40);
    recorder.feed(hex("0c7f0000"), 80);
    QCOMPARE(recorder.handler.getExportText(), "Start time; Time[ms]; Distance; Balance; \n" +
                                                   start +
                                                   "; 0; 5.5; -3; \n"
                                                   "; 40; 6; 127; \n");

    // Outputs record nothing; their empty cells keep the other columns in place.
    QSignalSpy refsChanged(&recorder.handler, &ProcessDataHandler::processDataRefsChanged);
    recorder.handler.setProcessDataRefs({outputs, inputs});
    recorder.handler.setProcessDataRefs({outputs, inputs});
    QCOMPARE(refsChanged.count(), 1);
    QCOMPARE(recorder.handler.getExportText(),
             "Start time; Time[ms]; Raw output; Half output; Distance; Balance; \n" + start +
                 "; 0; ; ; 5.5; -3; \n"
                 "; 40; ; ; 6; 127; \n");

    QApplication::clipboard()->clear();
    recorder.handler.copyToClipboard();
    QCOMPARE(QApplication::clipboard()->text(), recorder.handler.getExportText());

    // Nothing recorded: the header alone.
    recorder.handler.clear();
    QCOMPARE(recorder.handler.getExportText(),
             QString("Start time; Time[ms]; Raw output; Half output; Distance; Balance; \n"));
}

void TestProcessDataHandler::saveToFile_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("logged");
    QTest::newRow("writable folder") << "file" << QString();
    QTest::newRow("folder without write permission") << "locked/file"
                                                     << "can not open";
    QTest::newRow("missing folder") << "missing/file"
                                    << "can not open";
    QTest::newRow("a folder itself") << "locked"
                                     << "can not open";
    QTest::newRow("write fails") << "full"
                                 << "can not write";
}

void TestProcessDataHandler::saveToFile()
{
    QFETCH(QString, where);
    QFETCH(QString, logged);
    Recorder recorder(recordingIodd);
    recorder.handler.start();
    for (int i = 0; i < 50; ++i) {
        recorder.feed(hex("0bfd0000"), 20);
    }
    const QString text = recorder.handler.getExportText();

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("locked"));
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const QFile::Permissions writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    QVERIFY(QFile::setPermissions(dir.filePath("locked"), readable));
    // Open to the user the calls run as, also when the test runs as root.
    QVERIFY(QFile::setPermissions(dir.path(), readable | writable));
    const QString path = dir.filePath(where);
    const QString earlier = "an earlier recording\n";
    {
        QFile file(dir.filePath("full"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(earlier.toUtf8());
        QVERIFY(file.setPermissions(readable | writable));
    }

    QApplication::clipboard()->clear();
    LogCapture log;
    {
        NotRoot notRoot;
        FileSizeLimit limit(where == "full" ? 64 : 0);
        recorder.handler.saveToFile(QUrl::fromLocalFile(path));
    }
    QCOMPARE(QApplication::clipboard()->text(), text);
    if (logged.isEmpty()) {
        QVERIFY2(log.problems() == 0, qPrintable(log.dump()));
        QCOMPARE(readFile(path), text);
        return;
    }
    QVERIFY2(log.count(QtWarningMsg, "^" + logged + " QUrl\\(\"file://" +
                                         QRegularExpression::escape(path) + "\"\\)") == 1,
             qPrintable(log.dump()));
    QCOMPARE(log.problems(), 1);
    // A failed save leaves what was there before.
    if (where == "full") {
        QCOMPARE(readFile(path), earlier);
    } else {
        QVERIFY(!QFileInfo(path).isFile());
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"full"}));
}

void TestProcessDataHandler::chartCallsFromQml()
{
    Recorder recorder(recordingIodd);
    recorder.handler.start();
    recorder.feed(hex("02000000"), 10);
    recorder.feed(hex("04000000"), 10);
    recorder.feed(hex("06000000"), 10);
    recorder.feed(hex("08000000"), 10);

    // What the process data chart does with its series, through the engine's conversions.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\n"
                      "import QtCharts 2.15\n"
                      "ChartView {\n"
                      "    property var info\n"
                      "    property alias valueCount: values.count\n"
                      "    property alias cursorCount: cursor.count\n"
                      "    LineSeries { id: values }\n"
                      "    LineSeries { id: cursor }\n"
                      "    function refill(x) {\n"
                      "        info.updateSeries(values);\n"
                      "        info.updateCursor(cursor, x, true);\n"
                      "        return info.findCursorPosition(values, x, true);\n"
                      "    }\n"
                      "    function nearest(x) { return info.findCursorPosition(values, x); }\n"
                      "}\n",
                      QUrl());
    std::unique_ptr<QObject> chart(component.create());
    QVERIFY2(chart, qPrintable(component.errorString()));
    chart->setProperty("info", QVariant::fromValue<QObject *>(recorder.info(0, 0)));
    QVariant point;
    QVERIFY(QMetaObject::invokeMethod(chart.get(), "refill", Q_RETURN_ARG(QVariant, point),
                                      Q_ARG(QVariant, 5.0)));
    QCOMPARE(chart->property("valueCount").toInt(), 4);
    QCOMPARE(chart->property("cursorCount").toInt(), 2);
    QCOMPARE(point.toPointF(), QPointF(5.0, 1.5));
    QVERIFY(QMetaObject::invokeMethod(chart.get(), "nearest", Q_RETURN_ARG(QVariant, point),
                                      Q_ARG(QVariant, 14.0)));
    QCOMPARE(point.toPointF(), QPointF(14.0, 2.0));
}

void TestProcessDataHandler::wrappersMayGoFirst()
{
    Recorder recorder(recordingIodd);
    recorder.handler.start();
    recorder.handler.onProcessDataReceived(hex("02000000"));
    QSignalSpy frames(&recorder.handler, &ProcessDataHandler::outputFrameReady);
    // The device model is deleted while the handler still holds its lists.
    recorder.model.reset();
    recorder.handler.onProcessDataReceived(hex("02000000"));
    QCOMPARE(frames.count(), 0);
    QVERIFY(recorder.handler.getProcessDataRefs().isEmpty());
    QCOMPARE(recorder.handler.getExportText(), QString("Start time; Time[ms]; \n"));
    recorder.handler.stop();
    recorder.handler.start();
}

QTEST_MAIN(TestProcessDataHandler)
#include "tst_processdatahandler.moc"
