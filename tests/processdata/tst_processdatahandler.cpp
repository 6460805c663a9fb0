#include "base/logging.h"
#include "iodd/iodevicet.h"
#include "processdata/processdatahandler.h"
#include "processdata/processdataitemwrapper.h"
#include "processdata/processdatarecorditeminfowrapper.h"
#include "processdata/processdatarefwrapper.h"
#include "processdata/processdatawrapper.h"
#include "processdata/recordingformat.h"
#include "tests/processdata/processdatafixture.h"
#include "tests/variables/logcapture.h"
#include "variables/recorditemwrapper.h"
#include "variables/variablewrapper.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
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

constexpr qint64 nsPerMs = 1000000;

const QString recordingIodd =
    QStringLiteral(PARVELLA_SOURCE_DIR "/tests/processdata/data/recording.xml");
const QString noRefsIodd = QStringLiteral(PARVELLA_SOURCE_DIR "/tests/processdata/data/norefs.xml");

// A handler fed by the wrappers of one IODD, naming columns with its texts, on a clock of its
// own that runs ahead of the real one (frames stamped before a start are not recorded).
struct Recorder
{
    explicit Recorder(const QString &path)
        : model(load(path))
        , clockNs(0)
    {
        handler.setProcessDataWrappers(model->getProcessDataWrappers());
        handler.setProcessDataRefs(model->getProcessDataRefWrappers());
        const IODeviceT *document = model->getDocument();
        handler.setTranslator(
            [document](const QString &id) { return document->translate(id); },
            [document](const QString &unit) { return document->translateUnit(unit); });
    }

    ProcessDataRecordItemInfoWrapper *info(int ref, int index) const
    {
        return model->getProcessDataRefWrappers().at(ref)->getInfos().at(index);
    }
    // Hands the handler a frame that arrived ms after the one before (or after now, when the
    // real clock has caught up).
    void feed(const QByteArray &frame, qint64 ms)
    {
        clockNs = qMax(clockNs, now()) + ms * nsPerMs;
        handler.onProcessDataReceived(frame, clockNs);
    }
    static qint64 now() { return QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs(); }

    std::unique_ptr<IOLinkWrapper> model;
    ProcessDataHandler handler;
    qint64 clockNs;
};

// The lines of a recording or export, each split into its cells (the empty one after the
// last separator dropped).
QList<QStringList> table(const QString &text)
{
    QList<QStringList> rows;
    for (const QString &line : text.split('\n', Qt::SkipEmptyParts)) {
        QStringList cells = line.split("; ");
        if (!cells.isEmpty() && cells.last().isEmpty()) {
            cells.removeLast();
        }
        rows << cells;
    }
    return rows;
}

QList<qint64> elapsedColumn(const QList<QStringList> &rows)
{
    QList<qint64> times;
    for (int i = 1; i < rows.size(); ++i) {
        times << rows.at(i).at(1).toLongLong();
    }
    return times;
}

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
    void everyItemWithoutAReferenceCollection();
    void chartXIsTheTimeSinceTheOldestPoint();
    void framesKeepTheirArrivalTimes();
    void windowBoundsThePoints_data();
    void windowBoundsThePoints();
    void pauseKeepsStopDrops();
    void framesOnTheirWayAtAPauseAreRecordedBeforeIt();
    void notificationsAreThrottled();
    void conditionChangeClearsAndDecidesTheOutput();
    void outputValues_data();
    void outputValues();
    void seriesAndCursorLine();
    void automaticYRange();
    void cursorLookup_data();
    void cursorLookup();
    void exportText();
    void columnHeaders_data();
    void columnHeaders();
    void saveToFile_data();
    void saveToFile();
    void recordingStreamsEveryFrame();
    void recordingSurvivesPausesAndLayouts();
    void recordingEndsWithTheConnection();
    void recordingFailures_data();
    void recordingFailures();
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
    QCOMPARE(distance->property("kind").toString(), QString("number"));
    QCOMPARE(distance->property("unit").toString(), QString("1013"));
    QCOMPARE(distance->property("digits").toInt(), 1);
    QCOMPARE(distance->property("significantDecimals").toBool(), false);
    QCOMPARE(distance->property("isOutput").toBool(), false);
    QCOMPARE(distance->property("isBoolean").toBool(), false);
    QCOMPARE(distance->property("lowLimit").toDouble(), 0.0);
    QCOMPARE(distance->property("highLimit").toDouble(), 100.0);
    QCOMPARE(distance->property("minY").toDouble(), 0.0);
    QCOMPARE(distance->property("maxY").toDouble(), 100.0);
    QCOMPARE(distance->property("autoYRange").toBool(), true);
    QCOMPARE(distance->property("lowYaxisLimit").toDouble(), -214748364.8);
    QCOMPARE(distance->property("highYaxisLimit").toDouble(), 214748364.7);
    // The single value as shown: scaled by the gradient.
    const QVariantList singles = distance->property("singleValues").toList();
    QCOMPARE(singles.size(), 1);
    QCOMPARE(singles.first().toMap().value("value").toDouble(), 127.5);
    QCOMPARE(singles.first().toMap().value("textId").toString(), QString("TN_Full"));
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
    // Booleans are not scaled and have no Y range of their own.
    QCOMPARE(recorder.info(2, 1)->property("isBoolean").toBool(), true);
    QCOMPARE(recorder.info(2, 1)->property("kind").toString(), QString("boolean"));
    QCOMPARE(recorder.info(2, 1)->property("autoYRange").toBool(), false);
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

// Without a ProcessDataRefCollection every record item of every input and output is shown,
// each under the condition of its process data; nothing else changes.
void TestProcessDataHandler::everyItemWithoutAReferenceCollection()
{
    LogCapture log;
    Recorder recorder(noRefsIodd);
    QCOMPARE(log.count(QtWarningMsg, "missing ProcessDataRefCollection in UserInterface. Showing "
                                     "every process data item."),
             1);
    const QList<ProcessDataRefWrapper *> refs = recorder.model->getProcessDataRefWrappers();
    // The input of each process data before its output.
    QCOMPARE(refs.size(), 3);
    QCOMPARE(refs.at(0)->getItem()->getItem()->id.value, QString("PDIN_Full"));
    QCOMPARE(refs.at(1)->getItem()->getItem()->id.value, QString("PDOUT_Full"));
    QCOMPARE(refs.at(2)->getItem()->getItem()->id.value, QString("PDIN_Short"));
    QVERIFY(!refs.at(0)->getRef());
    QStringList kinds;
    QStringList ids;
    for (const ProcessDataRefWrapper *ref : refs) {
        for (const ProcessDataRecordItemInfoWrapper *info : ref->getInfos()) {
            kinds << info->getKind();
            ids << info->getId();
            QCOMPARE(info->getGradient(), 1.0);
            QCOMPARE(info->getUnit(), QString());
        }
    }
    QCOMPARE(ids, QStringList({"TN_Position", "TN_Temperature", "TN_Tag", "TN_Code", "TN_Switch",
                               "TN_Step", "TN_Offset", "TN_Label", "TN_Key", "TN_Count"}));
    QCOMPARE(kinds, QStringList({"number", "number", "string", "octets", "boolean", "number",
                                 "number", "string", "octets", "number"}));
    ProcessDataRecordItemInfoWrapper *position = recorder.info(0, 0);
    QCOMPARE(position->getLowLimit(), -20000000.0);
    QCOMPARE(position->getHighLimit(), 20000000.0);
    QCOMPARE(position->getSingleValues().size(), 1);
    QVERIFY(recorder.info(0, 1)->hasSignificantDecimals());
    QCOMPARE(recorder.info(0, 2)->getMaxLength(), 4);

    // The layout variable decides which references apply, as with a collection.
    QVERIFY(!refs.at(0)->getConditionApplies());
    recorder.model->findVariableWrapper("V_Layout")->setDataFromDevice(0, hex("00"));
    QVERIFY(refs.at(0)->getConditionApplies());
    QVERIFY(refs.at(1)->getConditionApplies());
    QVERIFY(!refs.at(2)->getConditionApplies());
    // -15 436 700 µm, 21.5, "ab" padded, octet 0x7f, switch on.
    recorder.feed(hex("ff14746441ac0000616200007f01"), 20);
    QCOMPARE(position->getValue(), QVariant(-15436700.0));
    QCOMPARE(recorder.info(0, 1)->getValue(), QVariant(21.5));
    QCOMPARE(recorder.info(0, 2)->getValueText(), QString("ab"));
    QCOMPARE(recorder.info(0, 3)->getValueText(), QString("7f"));
    QCOMPARE(recorder.info(0, 4)->getValue(), QVariant(true));
    QCOMPARE(log.problems(), 1);
}

void TestProcessDataHandler::chartXIsTheTimeSinceTheOldestPoint()
{
    Recorder recorder(recordingIodd);
    recorder.handler.start();
    // Frames 80, 130 and 180 ms after the start: each point at its own frame's time.
    recorder.feed(hex("02000000"), 80);
    recorder.feed(hex("04000000"), 50);
    recorder.feed(hex("06000000"), 50);
    const QVector<QPointF> points = recorder.info(0, 0)->getChartPoints();
    QCOMPARE(xs(points), QList<double>({0, 50, 100}));
    QCOMPARE(ys(points), QList<double>({1, 2, 3}));
    QCOMPARE(elapsedColumn(table(recorder.handler.getExportText())), QList<qint64>({0, 50, 100}));

    QLineSeries series;
    recorder.info(0, 0)->setAutoYRange(false);
    recorder.info(0, 0)->updateSeries(&series);
    QCOMPARE(series.pointsVector(), points);
}

// Times come with the frames, also when they are handled late and all at once, as after a busy
// UI thread; the items get the time since the frame before.
void TestProcessDataHandler::framesKeepTheirArrivalTimes()
{
    Recorder recorder(recordingIodd);
    RecordItemWrapper *item = recorder.info(0, 0)->getRecordItem();
    recorder.feed(hex("01000000"), 0);
    QCOMPARE(item->getInterval(), qint64(0));
    recorder.handler.start();
    const qint64 base = Recorder::now();
    // Handled in one go, stamped 20 ms apart (plus a little that rounds).
    for (int i = 1; i <= 5; ++i) {
        recorder.handler.onProcessDataReceived(hex("02000000"), base + i * 20 * nsPerMs + 300000);
    }
    QCOMPARE(item->getInterval(), qint64(20));
    QCOMPARE(xs(recorder.info(0, 0)->getChartPoints()), QList<double>({0, 20, 40, 60, 80}));
    const QList<QStringList> rows = table(recorder.handler.getExportText());
    QCOMPARE(elapsedColumn(rows), QList<qint64>({0, 20, 40, 60, 80}));
    // The local times of the rows are as far apart, to the millisecond.
    const QDateTime first = QDateTime::fromString(rows.at(1).at(0), Qt::ISODateWithMs);
    const QDateTime last = QDateTime::fromString(rows.at(5).at(0), Qt::ISODateWithMs);
    QVERIFY2(first.isValid(), qPrintable(rows.at(1).at(0)));
    QCOMPARE(first.msecsTo(last), qint64(80));
    QCOMPARE(recorder.handler.getStartTime(), first);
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
        for (int i = 0; i < 2; ++i) {
            recorder.info(0, i)->setMaxX(QDateTime::fromMSecsSinceEpoch(windowMs));
        }
        for (int i = 0; i < 4; ++i) {
            recorder.info(2, i)->setMaxX(QDateTime::fromMSecsSinceEpoch(windowMs));
        }
    }
    recorder.handler.start();
    const int frames = kept + 100;
    for (int i = 0; i < frames; ++i) {
        recorder.feed(QByteArray(1, '\0') + QByteArray(1, char(i % 128)) + QByteArray(2, '\0'),
                      frameMs);
        QCOMPARE(info->getPointCount(), qMin(i + 1, kept));
    }
    // Dropped one by one from the oldest: the last `kept` values remain, in the chart and in
    // the export.
    const QVector<QPointF> points = info->getChartPoints();
    QCOMPARE(points.first().y(), double((frames - kept) % 128));
    QCOMPARE(points.last().y(), double((frames - 1) % 128));
    QCOMPARE(points.last().x(), double((kept - 1) * frameMs));
    const QList<QStringList> rows = table(recorder.handler.getExportText());
    QCOMPARE(rows.size(), kept + 1);
    // The export counts from the first frame of the recording, not from the oldest kept.
    QCOMPARE(rows.at(1).at(1).toLongLong(), (frames - kept) * frameMs);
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
    for (int i = 0; i < 3; ++i) {
        recorder.feed(hex("02000000"), 20);
    }
    const QDateTime started = recorder.handler.getStartTime();
    recorder.handler.pause();
    QVERIFY(!info->isChartRunning());
    QVERIFY(recorder.handler.isPaused());
    // Decoded but not recorded while paused.
    recorder.feed(hex("08000000"), 20);
    QCOMPARE(info->getValue(), QVariant(4.0));
    QCOMPARE(info->getPointCount(), 3);

    recorder.handler.start();
    QCOMPARE(recorder.handler.getStartTime(), started);
    // A frame stamped before the resume but handled after it belongs to the pause.
    recorder.handler.onProcessDataReceived(hex("08000000"), Recorder::now() - 5 * nsPerMs);
    QCOMPARE(info->getPointCount(), 3);
    recorder.feed(hex("02000000"), 20);
    QCOMPARE(info->getPointCount(), 4);
    // The pause is a gap between two event rows.
    const QList<QStringList> rows = table(recorder.handler.getExportText());
    QCOMPARE(rows.size(), 1 + 3 + 2 + 1);
    QCOMPARE(rows.at(4).last(), QString("Paused"));
    QCOMPARE(rows.at(5).last(), QString("Resumed"));
    QCOMPARE(rows.at(5).size(), rows.at(0).size());
    QVERIFY(rows.at(6).at(1).toLongLong() >= rows.at(5).at(1).toLongLong() + 20);

    const int chartsBeforeStop = chartChanged.count();
    recorder.handler.stop();
    // Stopping refreshes the chart once with everything recorded.
    QCOMPARE(chartChanged.count(), chartsBeforeStop + 1);
    QCOMPARE(info->getPointCount(), 4);
    recorder.handler.start();
    QCOMPARE(info->getPointCount(), 0);
    recorder.feed(hex("02000000"), 20);
    QVERIFY(recorder.handler.getStartTime() > started);
    // Clear starts the window again: its next frame is at 0 ms.
    recorder.feed(hex("02000000"), 20);
    recorder.handler.clear();
    QCOMPARE(info->getPointCount(), 0);
    QCOMPARE(table(recorder.handler.getExportText()).size(), 1);
    recorder.feed(hex("02000000"), 20);
    QCOMPARE(elapsedColumn(table(recorder.handler.getExportText())), QList<qint64>({0}));

    QCOMPARE(running.count(), 5);
    QCOMPARE(running.at(1).first().toBool(), false);
    QCOMPARE(running.at(4).first().toBool(), true);
}

// The worker stamps a frame before it crosses to the handler: one that arrived just before the
// pause is handled after it and still belongs to the run, before the mark; a pause that the
// window holds alone, cleared and resumed, counts from its own time.
void TestProcessDataHandler::framesOnTheirWayAtAPauseAreRecordedBeforeIt()
{
    Recorder recorder(recordingIodd);
    ProcessDataRecordItemInfoWrapper *info = recorder.info(0, 0);
    recorder.handler.start();
    const qint64 started = Recorder::now();
    QTest::qSleep(40);
    recorder.handler.onProcessDataReceived(hex("02000000"), started + 5 * nsPerMs);
    recorder.handler.onProcessDataReceived(hex("04000000"), started + 15 * nsPerMs);
    recorder.handler.pause();
    recorder.handler.onProcessDataReceived(hex("06000000"), started + 25 * nsPerMs);
    QCOMPARE(info->getPointCount(), 3);
    recorder.handler.onProcessDataReceived(hex("08000000"), Recorder::now());
    QCOMPARE(info->getPointCount(), 3);

    QList<QStringList> rows = table(recorder.handler.getExportText());
    QCOMPARE(rows.size(), 1 + 3 + 1);
    QCOMPARE(rows.at(3).at(2), QString("3.0"));
    QCOMPARE(rows.at(4).last(), QString("Paused"));
    // The mark stands at the pause, not at the frame that brought it.
    const QList<qint64> elapsed = elapsedColumn(rows);
    QCOMPARE(elapsed.mid(0, 3), QList<qint64>({0, 10, 20}));
    QVERIFY(elapsed.at(3) >= 35);
    QVERIFY(elapsed.at(3) < 40 + 1000);

    recorder.handler.clear();
    QCOMPARE(table(recorder.handler.getExportText()).size(), 1);
    recorder.handler.start();
    rows = table(recorder.handler.getExportText());
    QCOMPARE(rows.size(), 1 + 1);
    QCOMPARE(rows.at(1).last(), QString("Resumed"));
    QCOMPARE(elapsedColumn(rows), QList<qint64>({0}));
    recorder.feed(hex("02000000"), 20);
    const QList<qint64> resumed = elapsedColumn(table(recorder.handler.getExportText()));
    QCOMPARE(resumed.size(), 2);
    QVERIFY(resumed.at(1) >= 20);
    QVERIFY(resumed.at(1) < 1000);

    // Without a frame after it, the mark comes a moment later.
    recorder.handler.pause();
    QCOMPARE(table(recorder.handler.getExportText()).last().last(), QString());
    QTRY_COMPARE(table(recorder.handler.getExportText()).last().last(), QString("Paused"));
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

    // Frames of 20 ms: the value shows again once more than 150 ms of frames have passed.
    const int shown = numberValue.count();
    for (int i = 0; i < 8; ++i) {
        recorder.feed(hex("02000001"), 20);
    }
    QCOMPARE(numberValue.count(), shown + 1);

    // After a pause longer than both limits the next frame notifies again: the value by the
    // frame's interval, the chart by the clock.
    const int values = numberValue.count();
    const int charts = numberChart.count();
    QTest::qWait(200);
    recorder.feed(hex("02000001"), 200);
    QCOMPARE(numberValue.count(), values + 1);
    QCOMPARE(numberChart.count(), charts + 1);

    // Not recording: values still show, the chart stays.
    recorder.handler.stop();
    numberChart.clear();
    QTest::qWait(200);
    recorder.feed(hex("02000001"), 200);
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
    recorder.feed(hex("00123405"), 20);
    QCOMPARE(frames.count(), 0);
    QByteArray out;
    QVERIFY(!recorder.handler.getOutputData(out));

    VariableWrapper *mapping = recorder.model->findVariableWrapper("V_ProcessDataMapping");
    mapping->setDataFromDevice(0, hex("00"));
    recorder.handler.start();
    recorder.feed(hex("fffff601"), 20);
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
    // The outputs are recorded too, with the values sent.
    const QString exported = recorder.handler.getExportText();
    QVERIFY2(exported.startsWith("Time; Time[ms]; Distance to reference [mm]; Measurement "
                                 "status; Emitter off; Hold measurement; External teach step; "
                                 "Event; \n"),
             qPrintable(exported));
    QCOMPARE(table(exported).at(1).mid(2), QStringList({"-0.10", "1", "0", "0", "3", ""}));

    QSignalSpy cleared(measurement, &ProcessDataRecordItemInfoWrapper::chartChanged);
    mapping->setDataFromDevice(0, hex("01"));
    QCOMPARE(measurement->getPointCount(), 0);
    QVERIFY(cleared.count() >= 1);
    recorder.feed(hex("00123405"), 20);
    QCOMPARE(frames.last().first().toByteArray(), hex("50"));
    QCOMPARE(smartRef->getInfos().first()->getPointCount(), 1);
    QCOMPARE(measurement->getPointCount(), 0);
    // The window holds the new layout alone.
    QVERIFY(recorder.handler.getExportText().startsWith("Time; Time[ms]; Process value"));
    QCOMPARE(table(recorder.handler.getExportText()).size(), 2);
    QCOMPARE(log.problems(), 0);
}

void TestProcessDataHandler::outputValues_data()
{
    QTest::addColumn<int>("ref");
    QTest::addColumn<int>("index");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QVariant>("stored");

    // recording.xml: gradient 0 takes the entry as it is; 0.5 divides.
    QTest::newRow("raw under gradient 0") << 1 << 0 << QVariant(7) << true << QVariant(7u);
    QTest::newRow("scaled by 0.5") << 1 << 1 << QVariant(10.0) << true << QVariant(20u);
    QTest::newRow("rounded to the integer") << 1 << 1 << QVariant(10.2) << true << QVariant(20u);
    QTest::newRow("beyond its bits") << 1 << 1 << QVariant(200.0) << false << QVariant(0u);
    QTest::newRow("not a number") << 1 << 0 << QVariant("many") << false << QVariant(0u);
    // norefs.xml: a selection, a range, a string and an octet string.
    QTest::newRow("single value") << 11 << 0 << QVariant(2) << true << QVariant(2u);
    QTest::newRow("no single value") << 11 << 0 << QVariant(3) << false << QVariant(0u);
    QTest::newRow("in the range") << 11 << 1 << QVariant(-50) << true << QVariant(-50);
    QTest::newRow("below the range") << 11 << 1 << QVariant(-51) << false << QVariant(0);
    QTest::newRow("text") << 11 << 2 << QVariant("ok") << true << QVariant("ok");
    QTest::newRow("text too long") << 11 << 2 << QVariant("long") << false << QVariant("");
    QTest::newRow("octets") << 11 << 3 << QVariant("0A ff") << true << QVariant(hex("0aff"));
    QTest::newRow("not hexadecimal") << 11 << 3 << QVariant("0g") << false << QVariant(hex("0000"));
    QTest::newRow("odd digits") << 11 << 3 << QVariant("abc") << false << QVariant(hex("0000"));
}

void TestProcessDataHandler::outputValues()
{
    QFETCH(int, ref);
    QFETCH(int, index);
    QFETCH(QVariant, given);
    QFETCH(bool, taken);
    QFETCH(QVariant, stored);
    LogCapture log;
    Recorder recorder(ref > 10 ? noRefsIodd : recordingIodd);
    if (ref > 10) {
        recorder.model->findVariableWrapper("V_Layout")->setDataFromDevice(0, hex("00"));
    }
    ProcessDataRecordItemInfoWrapper *info = recorder.info(ref % 10, index);
    log.clear();
    QSignalSpy changed(info, &ProcessDataRecordItemInfoWrapper::valueChanged);
    QVERIFY(info->setProperty("valueOut", given));
    // Refused or taken, the views hear of it and show what holds.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(info->getRecordItem()->getValue(), stored);
    QCOMPARE(log.count(QtWarningMsg, "value refused"), taken ? 0 : 1);
}

void TestProcessDataHandler::seriesAndCursorLine()
{
    Recorder recorder(recordingIodd);
    // Count with 3 digits: 0..2.55 shown, axis limits ±2147483.647.
    ProcessDataRecordItemInfoWrapper *info = recorder.info(2, 0);
    QCOMPARE(info->getHighYaxisLimit(), 2147483647.0 / 1000);
    info->setAutoYRange(false);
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

// The Y range follows the points of the window, a little wider and on whole steps of the shown
// decimals, until it is switched off; then it stays where it was set.
void TestProcessDataHandler::automaticYRange()
{
    Recorder recorder(recordingIodd);
    ProcessDataRecordItemInfoWrapper *count = recorder.info(2, 0);
    QVERIFY(count->isAutoYRange());
    recorder.handler.start();
    recorder.feed(hex("00006400"), 10); // 1.000
    recorder.feed(hex("00007800"), 10); // 1.200
    QLineSeries series;
    count->updateSeries(&series);
    // Four intervals of 0.1: ticks at 0.9, 1.0 … 1.3.
    QCOMPARE(count->getMinY(), 0.9);
    QCOMPARE(count->getMaxY(), 1.3);
    QCOMPARE(ys(series.pointsVector()), QList<double>({1.0, 1.2}));
    // One value: a range around it of one shown step per interval.
    recorder.handler.clear();
    recorder.feed(hex("00006400"), 10);
    count->updateSeries(&series);
    QCOMPARE(count->getMinY(), 0.999);
    QCOMPARE(count->getMaxY(), 1.003);
    // Negative values and a wide span: ticks every 100.
    recorder.handler.clear();
    ProcessDataRecordItemInfoWrapper *balance = recorder.info(0, 1);
    recorder.feed(hex("00800000"), 10); // -128
    recorder.feed(hex("007f0000"), 10); // 127
    balance->updateSeries(&series);
    QCOMPARE(balance->getMinY(), -200.0);
    QCOMPARE(balance->getMaxY(), 200.0);

    QSignalSpy autoChanged(count, &ProcessDataRecordItemInfoWrapper::autoYRangeChanged);
    count->setProperty("autoYRange", false);
    count->setMaxY(5.0);
    recorder.feed(hex("0000fa00"), 10);
    count->updateSeries(&series);
    QCOMPARE(count->getMaxY(), 5.0);
    QCOMPARE(autoChanged.count(), 1);
    // Back on, it fits at once.
    QSignalSpy chart(count, &ProcessDataRecordItemInfoWrapper::chartChanged);
    count->setAutoYRange(true);
    QCOMPARE(chart.count(), 1);
    // The frames of the balance gave the count 0: -1 to 3 in steps of 1.
    QCOMPARE(count->getMinY(), -1.0);
    QCOMPARE(count->getMaxY(), 3.0);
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
    // Two frames at the same time put two points at one x.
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
    recorder.feed(hex("0bfd0000"), 40);
    recorder.feed(hex("0c7f0000"), 80);
    const QString start = recorder.handler.getStartTime().toString(Qt::ISODateWithMs);
    const QList<QStringList> rows = table(recorder.handler.getExportText());
    // A unit in brackets; the rows' local times with their offset from UTC.
    QCOMPARE(rows.at(0), QStringList({"Time", "Time[ms]", "Distance [mm]", "Balance", "Event"}));
    QCOMPARE(rows.at(1).mid(1), QStringList({"0", "5.5", "-3", ""}));
    QCOMPARE(rows.at(2).mid(1), QStringList({"80", "6.0", "127", ""}));
    QVERIFY2(rows.at(1).at(0).contains(QRegularExpression(
                 "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(Z|[+-]\\d\\d:\\d\\d)$")),
             qPrintable(rows.at(1).at(0)));
    QCOMPARE(QDateTime::fromString(rows.at(1).at(0), Qt::ISODateWithMs),
             recorder.handler.getStartTime());
    QVERIFY(start.startsWith(rows.at(1).at(0).left(19)));

    // Outputs are recorded with the values they send.
    QSignalSpy refsChanged(&recorder.handler, &ProcessDataHandler::processDataRefsChanged);
    recorder.handler.setProcessDataRefs({outputs, inputs});
    recorder.handler.setProcessDataRefs({outputs, inputs});
    QCOMPARE(refsChanged.count(), 1);
    recorder.info(1, 1)->setValueOut(12.5);
    recorder.feed(hex("0bfd0000"), 40);
    QCOMPARE(table(recorder.handler.getExportText()),
             QList<QStringList>({{"Time", "Time[ms]", "Raw output", "Half output", "Distance [mm]",
                                  "Balance", "Event"},
                                 {table(recorder.handler.getExportText()).at(1).at(0), "0", "0",
                                  "12.5", "5.5", "-3", ""}}));

    QApplication::clipboard()->clear();
    recorder.handler.copyToClipboard();
    QCOMPARE(QApplication::clipboard()->text(), recorder.handler.getExportText());

    // Nothing recorded: the header alone.
    recorder.handler.clear();
    QCOMPARE(recorder.handler.getExportText(),
             QString("Time; Time[ms]; Raw output; Half output; Distance [mm]; Balance; Event; \n"));
}

void TestProcessDataHandler::columnHeaders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("header");
    QTest::newRow("no unit") << "Switch state"
                             << ""
                             << "Switch state";
    QTest::newRow("unit") << "Distance"
                          << "mm"
                          << "Distance [mm]";
    QTest::newRow("named in the name") << "Vibration [mm/s]"
                                       << "mm/s"
                                       << "Vibration [mm/s]";
    QTest::newRow("another one in the name") << "Level [%]"
                                             << "mm"
                                             << "Level [%] [mm]";
}

void TestProcessDataHandler::columnHeaders()
{
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(QString, header);
    QCOMPARE(RecordingFormat::columnHeader(name, unit), header);
}

void TestProcessDataHandler::saveToFile_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("logged");
    QTest::newRow("writable folder") << "file.csv"
                                     << "file.csv" << QString();
    QTest::newRow("a name without suffix gets .csv") << "distance"
                                                     << "distance.csv" << QString();
    QTest::newRow("another suffix stays") << "distance.txt"
                                          << "distance.txt" << QString();
    QTest::newRow("folder without write permission")
        << "locked/file.csv" << QString() << "can not open";
    QTest::newRow("missing folder") << "missing/file.csv" << QString() << "can not open";
    QTest::newRow("a folder itself") << "locked.csv" << QString() << "can not open";
    QTest::newRow("write fails") << "full.csv" << QString() << "can not write";
}

void TestProcessDataHandler::saveToFile()
{
    QFETCH(QString, where);
    QFETCH(QString, written);
    QFETCH(QString, logged);
    Recorder recorder(recordingIodd);
    recorder.handler.start();
    for (int i = 0; i < 50; ++i) {
        recorder.feed(hex("0bfd0000"), 20);
    }
    const QString text = recorder.handler.getExportText();

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("locked"));
    QVERIFY(QDir(dir.path()).mkdir("locked.csv"));
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const QFile::Permissions writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    QVERIFY(QFile::setPermissions(dir.filePath("locked"), readable));
    // Open to the user the calls run as, also when the test runs as root.
    QVERIFY(QFile::setPermissions(dir.path(), readable | writable));
    const QString path = dir.filePath(where);
    const QString earlier = "an earlier recording\n";
    {
        QFile file(dir.filePath("full.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(earlier.toUtf8());
        QVERIFY(file.setPermissions(readable | writable));
    }

    QApplication::clipboard()->clear();
    LogCapture log;
    {
        NotRoot notRoot;
        FileSizeLimit limit(where == "full.csv" ? 64 : 0);
        recorder.handler.saveToFile(QUrl::fromLocalFile(path));
    }
    QCOMPARE(QApplication::clipboard()->text(), text);
    if (logged.isEmpty()) {
        QVERIFY2(log.problems() == 0, qPrintable(log.dump()));
        QCOMPARE(readFile(dir.filePath(written)), text);
        return;
    }
    QVERIFY2(log.count(QtWarningMsg, "^" + logged + " QUrl\\(\"file://" +
                                         QRegularExpression::escape(path) + "\"\\)") == 1,
             qPrintable(log.dump()));
    QCOMPARE(log.problems(), 1);
    // A failed save leaves what was there before.
    if (where == "full.csv") {
        QCOMPARE(readFile(path), earlier);
    } else {
        QVERIFY(!QFileInfo(path).isFile());
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"full.csv"}));
}

// Every frame goes to the file as it arrives, with the time it arrived; the file holds more
// than the window, and what is there when the program dies is all but the last second.
void TestProcessDataHandler::recordingStreamsEveryFrame()
{
    LogCapture log;
    Recorder recorder(recordingIodd);
    QTemporaryDir dir;
    const QString path = dir.filePath("run");
    recorder.handler.start();
    recorder.feed(hex("02000000"), 20);
    QSignalSpy recording(&recorder.handler, &ProcessDataHandler::recordingChanged);
    QVERIFY(recorder.handler.startRecording(QUrl::fromLocalFile(path)));
    QCOMPARE(recording.count(), 1);
    QVERIFY(recorder.handler.property("recording").toBool());
    QCOMPARE(recorder.handler.property("recordingPath").toString(), path + ".csv");
    // The header is in the file at once.
    QCOMPARE(readFile(path + ".csv"), QString("Time; Time[ms]; Distance [mm]; Balance; Raw output; "
                                              "Half output; Count; Flag; Count; Count; Event; \n"));
    // A window of 1 s; the recording keeps going.
    for (int ref : {0, 2}) {
        for (ProcessDataRecordItemInfoWrapper *info :
             recorder.model->getProcessDataRefWrappers().at(ref)->getInfos()) {
            info->setMaxX(QDateTime::fromMSecsSinceEpoch(1000));
        }
    }
    const int frames = 3000;
    for (int i = 0; i < frames; ++i) {
        recorder.feed(QByteArray::fromHex("00") + char(i % 100) + QByteArray::fromHex("0001"), 20);
        if (i == frames / 2) {
            // Half a minute in, half of it is in the file already.
            const QList<QStringList> sofar = table(readFile(path + ".csv"));
            QVERIFY2(sofar.size() > frames / 2 - 60, qPrintable(QString::number(sofar.size())));
        }
    }
    QCOMPARE(recorder.handler.property("recordedRows").toDouble(), double(frames));
    QCOMPARE(table(recorder.handler.getExportText()).size(), 1 + 50);
    recorder.handler.stopRecording();
    QVERIFY(!recorder.handler.isRecording());
    QCOMPARE(recording.count(), 2);

    const QString text = readFile(path + ".csv");
    QCOMPARE(QFileInfo(path + ".csv").size(), qint64(recorder.handler.getRecordedBytes()));
    const QList<QStringList> rows = table(text);
    QCOMPARE(rows.size(), 1 + frames + 1);
    const QList<qint64> times = elapsedColumn(rows);
    for (int i = 0; i < frames; ++i) {
        QCOMPARE(times.at(i), qint64(i) * 20);
        QCOMPARE(rows.at(1 + i).at(3), QString::number(qint8(i % 100)));
    }
    QCOMPARE(rows.last().last(), QString("Recording stopped"));
    QCOMPARE(QDateTime::fromString(rows.at(1).at(0), Qt::ISODateWithMs)
                 .msecsTo(QDateTime::fromString(rows.at(frames).at(0), Qt::ISODateWithMs)),
             qint64(frames - 1) * 20);
    QCOMPARE(log.problems(), 0);
}

void TestProcessDataHandler::recordingSurvivesPausesAndLayouts()
{
    Recorder recorder(demoIodd);
    VariableWrapper *mapping = recorder.model->findVariableWrapper("V_ProcessDataMapping");
    mapping->setDataFromDevice(0, hex("01"));
    QTemporaryDir dir;
    const QString path = dir.filePath("layouts.csv");
    recorder.handler.start();
    QVERIFY(recorder.handler.startRecording(QUrl::fromLocalFile(path)));
    recorder.feed(hex("00123405"), 20);
    recorder.feed(hex("00123405"), 20);
    // Frames 1.5 s apart: the gap is said.
    recorder.feed(hex("00123405"), 1500);
    recorder.handler.pause();
    recorder.handler.start();
    recorder.feed(hex("00123405"), 20);
    mapping->setDataFromDevice(0, hex("00"));
    recorder.feed(hex("fffff601"), 20);
    recorder.handler.stopRecording();

    const QList<QStringList> rows = table(readFile(path));
    const QStringList smartHeader{"Time",
                                  "Time[ms]",
                                  "Process value (distance) [mm]",
                                  "Switching signal channel 1",
                                  "Switching signal channel 2",
                                  "Measurement quality",
                                  "Teach-in channel 1",
                                  "Teach-in channel 2",
                                  "External teach step",
                                  "Event"};
    QCOMPARE(rows.at(0).size(), smartHeader.size());
    QCOMPARE(rows.at(0).at(2), smartHeader.at(2));
    QCOMPARE(rows.at(1).at(1), QString("0"));
    QCOMPARE(rows.at(1).at(2), QString("466.0"));
    QCOMPARE(rows.at(3).last(), QString("No process data for 1500 ms"));
    QCOMPARE(rows.at(4).at(1), QString("1520"));
    QCOMPARE(rows.at(5).last(), QString("Paused"));
    QCOMPARE(rows.at(6).last(), QString("Resumed"));
    QCOMPARE(rows.at(7).size(), smartHeader.size());
    // The new layout: a mark, a header of its own, its rows.
    QCOMPARE(rows.at(8).last(), QString("Process data layout changed"));
    QCOMPARE(rows.at(9).mid(0, 3), QStringList({"Time", "Time[ms]", "Distance to reference [mm]"}));
    QCOMPARE(rows.at(10).at(2), QString("-0.10"));
    QCOMPARE(rows.at(11).last(), QString("Recording stopped"));
    QCOMPARE(rows.size(), 12);
}

void TestProcessDataHandler::recordingEndsWithTheConnection()
{
    Recorder recorder(recordingIodd);
    QTemporaryDir dir;
    recorder.handler.start();
    QVERIFY(recorder.handler.startRecording(QUrl::fromLocalFile(dir.filePath("lost.csv"))));
    for (int i = 0; i < 10; ++i) {
        recorder.feed(hex("02000000"), 20);
    }
    // The device stops its handler when the connection goes.
    recorder.handler.stop();
    QVERIFY(!recorder.handler.isRecording());
    const QList<QStringList> rows = table(readFile(dir.filePath("lost.csv")));
    QCOMPARE(rows.size(), 12);
    QCOMPARE(rows.last().last(), QString("Connection ended"));
    QCOMPARE(recorder.handler.getRecordedRows(), 10.0);
    // What the window holds stays for copy and save, the mark too.
    QCOMPARE(table(recorder.handler.getExportText()).size(), 12);
    QCOMPARE(table(recorder.handler.getExportText()).last().last(), QString("Connection ended"));
    const double lasted = recorder.handler.getRecordingMs();
    QTest::qWait(20);
    QCOMPARE(recorder.handler.getRecordingMs(), lasted);
}

void TestProcessDataHandler::recordingFailures_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("starts");
    QTest::newRow("missing folder") << "missing/run.csv" << false;
    QTest::newRow("folder without write permission") << "locked/run.csv" << false;
    QTest::newRow("disk full while recording") << "full.csv" << true;
}

void TestProcessDataHandler::recordingFailures()
{
    QFETCH(QString, where);
    QFETCH(bool, starts);
    Recorder recorder(recordingIodd);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("locked"));
    QVERIFY(QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner));
    // Open to the user the calls run as, also when the test runs as root (whose group stays).
    QVERIFY(QFile::setPermissions(dir.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
    QSignalSpy failed(&recorder.handler, &ProcessDataHandler::recordingFailed);
    recorder.handler.start();
    LogCapture log;
    NotRoot notRoot;
    FileSizeLimit limit(where == "full.csv" ? 4096 : 0);
    QCOMPARE(recorder.handler.startRecording(QUrl::fromLocalFile(dir.filePath(where))), starts);
    for (int i = 0; i < 2000 && recorder.handler.isRecording(); ++i) {
        recorder.feed(hex("02000000"), 20);
    }
    QVERIFY(!recorder.handler.isRecording());
    QCOMPARE(failed.count(), 1);
    QVERIFY2(failed.first().first().toString().contains(dir.filePath(where)),
             qPrintable(failed.first().first().toString()));
    QCOMPARE(log.count(QtWarningMsg, "can not (open|write)"), 1);
    // Frames go on being shown.
    recorder.feed(hex("04000000"), 20);
    QCOMPARE(recorder.info(0, 0)->getValue(), QVariant(2.0));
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
    recorder.feed(hex("02000000"), 20);
    QSignalSpy frames(&recorder.handler, &ProcessDataHandler::outputFrameReady);
    // The device model is deleted while the handler still holds its lists.
    recorder.model.reset();
    recorder.feed(hex("02000000"), 20);
    QCOMPARE(frames.count(), 0);
    QVERIFY(recorder.handler.getProcessDataRefs().isEmpty());
    QCOMPARE(recorder.handler.getExportText(), QString("Time; Time[ms]; Event; \n"));
    recorder.handler.stop();
    recorder.handler.start();
}

QTEST_MAIN(TestProcessDataHandler)
#include "tst_processdatahandler.moc"
