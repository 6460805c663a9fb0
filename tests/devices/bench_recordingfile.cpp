// Figures by hand, not a test: a recording to a file of a device that polls the simulated
// adapter every 20 ms, for MINUTES of real time (60 by default; the poll timer sets the pace,
// so it cannot run faster), then a pause of 10 s.
//
//   build/tests/devices/bench_recordingfile [--minutes N] [--out FILE]
//
// The simulated sensor sends its own clock: a ramp over an hour in 32 bits, which gives the
// millisecond at which the simulator built each frame. Every confirmation of the status
// request that the simulator sent is compared with the rows of the file as they are written:
// rows missing, time error (the row's ms since the first row against the simulator's), and
// every minute the resident size and the heap in use.

#include "communication/communicationmetatypes.h"
#include "devices/iolinkserialdevice.h"
#include "mavrosim/simulator.h"
#include "processdata/processdatahandler.h"
#include "tests/benchmemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <deque>
#include <map>

namespace {

constexpr int64_t clockPeriodMs = 3600000;
constexpr uint8_t statusCommand = 0x22;

const char *const sensorText = R"(pd-in ramp:32,sine:16,const:8=0x01
pd-out 0
pd-period 3600000
isdu 16 0 ro string "Norvane Messtechnik GmbH"
isdu 17 0 ro string "Sensors for every distance"
isdu 18 0 ro string "Clock sensor"
isdu 19 0 ro string "CLOCK-1"
isdu 20 0 ro string "Clock"
isdu 21 0 ro string "SIM0000001"
isdu 22 0 ro string "HW 1.0"
isdu 23 0 ro string "FW 1.0"
)";

void spin(int ms)
{
    QEventLoop loop;
    // Precise: a coarse timer may end a pause of 10 s half a second early.
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The simulator's ms since its port began operating, from the ramp's 32 bits.
int64_t senderMs(uint64_t ramp)
{
    return std::llround(double(ramp) * double(clockPeriodMs) / 4294967295.0);
}

// Matches the frames the simulator sent with the rows of the file, both in order.
class Comparison
{
public:
    // The frames of the status confirmations since the last call.
    void takeSent(mavrosim::Simulator &simulator)
    {
        for (const mavrosim::Exchange &exchange : simulator.takeExchanges()) {
            const mavrosim::Bytes &c = exchange.confirmation;
            if (exchange.request.size() >= 3 && exchange.request[2] == statusCommand &&
                c.size() >= 8) {
                const uint64_t ramp = uint64_t(c[4]) << 24 | uint64_t(c[5]) << 16 |
                                      uint64_t(c[6]) << 8 | uint64_t(c[7]);
                m_sent.push_back(unwrap(senderMs(ramp), m_sentBase, m_lastSent));
            }
        }
    }

    // The complete lines the file has gained.
    void takeRows(QFile &file)
    {
        m_pending += file.readAll();
        int end = 0;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 1);
            const QList<QByteArray> cells = line.split(';');
            if (cells.size() < 4 || cells.first().startsWith("Time")) {
                continue;
            }
            if (!line.endsWith("; ; ")) {
                ++m_events;
                m_lastEvent = cells.at(cells.size() - 2).trimmed();
                m_lastEventMs = cells.at(1).trimmed().toLongLong();
                continue;
            }
            const int64_t elapsed = cells.at(1).trimmed().toLongLong();
            const int64_t sent =
                unwrap(senderMs(cells.at(2).trimmed().toULongLong()), m_rowBase, m_lastRow);
            if (m_rows == 0) {
                m_firstElapsed = elapsed;
                m_firstSent = sent;
            }
            ++m_rows;
            m_recorded.push_back(sent);
            const int64_t error = (elapsed - m_firstElapsed) - (sent - m_firstSent);
            m_worst = qMax(m_worst, std::abs(error));
            ++m_errors[std::abs(error)];
        }
    }

    // Every sent frame from the first recorded one on must be a row, in order.
    void match()
    {
        while (!m_recorded.empty() && !m_sent.empty()) {
            if (m_sent.front() < m_recorded.front()) {
                // Before the recording's first row, or while it is paused: not recorded.
                if (m_matched > 0 && !m_inPause) {
                    ++m_lost;
                }
                m_sent.pop_front();
            } else if (m_sent.front() == m_recorded.front()) {
                ++m_matched;
                m_sent.pop_front();
                m_recorded.pop_front();
            } else {
                // A row the simulator never sent.
                ++m_invented;
                m_recorded.pop_front();
            }
        }
    }
    void setInPause(bool inPause) { m_inPause = inPause; }

    qint64 rows() const { return m_rows; }
    qint64 lost() const { return m_lost; }
    qint64 matched() const { return m_matched; }
    qint64 invented() const { return m_invented; }
    int64_t worstErrorMs() const { return m_worst; }
    int64_t firstElapsed() const { return m_firstElapsed; }
    const std::map<int64_t, qint64> &errors() const { return m_errors; }
    QByteArray lastEvent() const { return m_lastEvent; }
    qint64 lastEventMs() const { return m_lastEventMs; }
    qint64 events() const { return m_events; }

private:
    // The ramp starts again after an hour; times go on.
    static int64_t unwrap(int64_t ms, int64_t &base, int64_t &last)
    {
        if (ms + base < last - clockPeriodMs / 2) {
            base += clockPeriodMs;
        }
        last = ms + base;
        return last;
    }

    std::deque<int64_t> m_sent;
    std::deque<int64_t> m_recorded;
    QByteArray m_pending;
    int64_t m_sentBase = 0;
    int64_t m_lastSent = 0;
    int64_t m_rowBase = 0;
    int64_t m_lastRow = 0;
    qint64 m_rows = 0;
    qint64 m_lost = 0;
    qint64 m_matched = 0;
    qint64 m_invented = 0;
    int64_t m_firstElapsed = -1;
    int64_t m_firstSent = 0;
    int64_t m_worst = 0;
    std::map<int64_t, qint64> m_errors;
    QByteArray m_lastEvent;
    qint64 m_lastEventMs = 0;
    qint64 m_events = 0;
    bool m_inPause = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        }
    });
    registerCommunicationMetaTypes();
    const QStringList args = app.arguments();
    const int minutesAt = args.indexOf("--minutes");
    const int minutes = minutesAt > 0 ? args.value(minutesAt + 1).toInt() : 60;
    const int outAt = args.indexOf("--out");
    QTemporaryDir dir;
    const QString path = outAt > 0 ? args.value(outAt + 1) : dir.filePath("hour.csv");

    mavrosim::Options options;
    std::string error;
    if (!mavrosim::parseSensorText(sensorText, "clock sensor", options.sensor, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    mavrosim::Simulator simulator(options);
    if (!simulator.start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    IOLinkSerialDevice device(
        SerialPortDescription::fromDevicePath(QString::fromStdString(simulator.getDevicePath())));
    if (!device.isIdentified()) {
        std::fprintf(stderr, "no sensor identified\n");
        return 1;
    }
    device.setIoddPath(PARVELLA_SOURCE_DIR "/tests/devices/data/clock.xml");
    device.connectToDevice();
    QElapsedTimer clock;
    clock.start();
    while (device.getState() != "connected" && clock.elapsed() < 60000) {
        spin(1);
    }
    if (device.getState() != "connected") {
        std::fprintf(stderr, "not connected\n");
        return 1;
    }
    ProcessDataHandler *handler = device.processDataHandler();
    spin(500);
    simulator.takeExchanges();
    if (!handler->startRecording(QUrl::fromLocalFile(path))) {
        std::fprintf(stderr, "cannot record to %s\n", qPrintable(path));
        return 1;
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    Comparison comparison;
    const auto compare = [&] {
        comparison.takeSent(simulator);
        comparison.takeRows(file);
        comparison.match();
    };
    std::printf("minute 0: %lld kB resident, %lld kB heap\n", BenchMemory::residentKiB(),
                BenchMemory::heapInUse() / 1024);
    std::fflush(stdout);
    clock.restart();
    for (int minute = 1; minute <= minutes; ++minute) {
        for (int second = 0; second < 60; ++second) {
            spin(1000);
            if (second % 5 == 4) {
                compare();
            }
        }
        std::printf("minute %d: %lld kB resident, %lld kB heap, %lld rows, %lld lost, %.1f MB\n",
                    minute, BenchMemory::residentKiB(), BenchMemory::heapInUse() / 1024,
                    static_cast<long long>(comparison.rows()),
                    static_cast<long long>(comparison.lost()),
                    handler->getRecordedBytes() / 1048576.0);
        std::fflush(stdout);
    }
    const qint64 recordedMs = clock.elapsed();
    compare();
    const qint64 rowsBeforePause = comparison.rows();

    // A pause of 10 s: a gap between two marks, no rows in it.
    handler->pause();
    comparison.setInPause(true);
    spin(10000);
    compare();
    handler->start();
    spin(3000);
    compare();
    comparison.setInPause(false);
    const QByteArray resumed = comparison.lastEvent();
    const qint64 resumedAt = comparison.lastEventMs();
    spin(2000);
    handler->stopRecording();
    spin(100);
    compare();

    std::printf("recorded %lld ms of polling: %lld rows before the pause, first at %lld ms\n",
                static_cast<long long>(recordedMs), static_cast<long long>(rowsBeforePause),
                static_cast<long long>(comparison.firstElapsed()));
    std::printf("sent frames matched %lld, lost %lld, rows never sent %lld\n",
                static_cast<long long>(comparison.matched()),
                static_cast<long long>(comparison.lost()),
                static_cast<long long>(comparison.invented()));
    std::printf("time error against the simulator: worst %lld ms;",
                static_cast<long long>(comparison.worstErrorMs()));
    for (const auto &entry : comparison.errors()) {
        std::printf(" %lld ms: %lld rows;", static_cast<long long>(entry.first),
                    static_cast<long long>(entry.second));
    }
    std::printf("\nevents %lld, last before the end \"%s\" at %lld ms; file %.1f MB at %s\n",
                static_cast<long long>(comparison.events()), resumed.constData(),
                static_cast<long long>(resumedAt), handler->getRecordedBytes() / 1048576.0,
                qPrintable(path));
    return 0;
}
