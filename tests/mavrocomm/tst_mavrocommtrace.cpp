#include "simulatedadapter.h"
#include "tracefile.h"

#include <QTemporaryDir>
#include <QtTest>

// The library's telegram trace (MAVROCOMM_TRACE) against the simulator's own trace of the same
// session: the same requests and confirmations in the same order, each stamped between the
// moments the other side saw it, and marked where a confirmation broke or never came.
class TestMavrocommTrace : public QObject
{
    Q_OBJECT

private:
    static constexpr uint8_t port = 9;
    QTemporaryDir m_dir{QDir::tempPath() + "/tracetest-XXXXXX"};

    QString libraryTrace() const { return m_dir.filePath("library.trace"); }

    // A session as the program has one: connect, start the sensor, read its vendor name,
    // disconnect. Returns the results in order.
    static QList<int> runSession()
    {
        char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
        QList<int> results;
        const int16_t link = mst_Connect(port, port, text);
        results << link;
        uint8_t state = 0;
        results << mst_SetOperatingMode(port, 5, 5, &state, text);
        uint8_t vendor[64];
        uint16_t isduError = 0;
        results << mst_ReadOD(port, 16, 0, vendor, sizeof vendor, &isduError, text);
        results << mst_Disconnect(port, text);
        return results;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_dir.setAutoRemove(false);
        // Before the first telegram of the process, as a program sets it at its start.
        qputenv("MAVROCOMM_TRACE", QFile::encodeName(libraryTrace()));
    }

    void bothSidesTraceTheSameTelegrams_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("note");
        QTest::newRow("clean") << ""
                               << "";
        QTest::newRow("checksum error") << "checksum"
                                        << "checksum error";
        QTest::newRow("search read unanswered") << "silent"
                                                << "no confirmation";
        // The probe that brings the link back in step is traced like any request.
        QTest::newRow("write answer lost") << "lost"
                                           << "no confirmation";
    }

    void bothSidesTraceTheSameTelegrams()
    {
        QFETCH(QString, fault);
        QFETCH(QString, note);
        QFile::remove(libraryTrace());
        const QString simulatorTrace = m_dir.filePath(QString("simulator-%1.trace").arg(fault));
        mavrosim::Options options = quickOptions();
        options.tracePath = simulatorTrace.toStdString();
        QList<int> results;
        {
            SimulatedAdapter adapter(port, options);
            QVERIFY(adapter.isStarted());
            adapter.setFaults([&](mavrosim::Faults &faults) {
                if (fault == "checksum") {
                    faults.checksumErrors = 1;
                } else if (fault == "silent") {
                    faults.silent = 1;
                } else if (fault == "lost") {
                    faults.lostConfirmations = 1;
                    faults.onlyCommand = 0x11;
                }
            });
            results = runSession();
        }
        QCOMPARE(results, (QList<int>{port, 0, 24, 0}));

        const QList<TraceLine> library = telegramLines(readTrace(libraryTrace()));
        const QList<TraceLine> simulator = telegramLines(readTrace(simulatorTrace));
        QVERIFY(library.size() > 20);
        QCOMPARE(telegramsOf(library), telegramsOf(simulator));

        QStringList notes;
        for (int i = 0; i < library.size(); ++i) {
            const TraceLine &line = library.at(i);
            QVERIFY2(line.stamp.isValid(), qPrintable(line.note));
            QVERIFY(line.note.startsWith("link 9"));
            if (line.note != "link 9") {
                notes << line.note.mid(QString("link 9, ").size());
            }
            // The library stamps a request before it sends it, and a confirmation after its
            // first byte has come.
            const TraceLine &seen = simulator.at(i);
            if (line.direction == '>') {
                QVERIFY2(line.stamp <= seen.stamp, qPrintable(line.telegram()));
            } else {
                QVERIFY2(seen.stamp <= line.stamp, qPrintable(line.telegram()));
            }
            if (i > 0) {
                QVERIFY(library.at(i - 1).stamp <= line.stamp);
            }
        }
        QCOMPARE(notes, note.isEmpty() ? QStringList() : QStringList{note});
    }

    // Tracing watches; a file that cannot be written changes no operation's result.
    void anUnwritableTraceChangesNoResult()
    {
        const QString unwritable = m_dir.filePath("no such folder/library.trace");
        qputenv("MAVROCOMM_TRACE", QFile::encodeName(unwritable));
        QList<int> results;
        {
            SimulatedAdapter adapter(port);
            QVERIFY(adapter.isStarted());
            results = runSession();
        }
        qputenv("MAVROCOMM_TRACE", QFile::encodeName(libraryTrace()));
        QCOMPARE(results, (QList<int>{port, 0, 24, 0}));
        QVERIFY(!QFile::exists(unwritable));
    }
};

QTEST_GUILESS_MAIN(TestMavrocommTrace)
#include "tst_mavrocommtrace.moc"
