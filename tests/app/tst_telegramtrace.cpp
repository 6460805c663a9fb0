#include "../mavrocomm/tracefile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// A session of the program's back end with the simulated adapter, traced on both sides: by the
// program (its setting "Trace adapter telegrams", or MAVROCOMM_TRACE for the tools) and by the
// simulator (--trace). Both traces hold the same telegrams in the same order.
class TestTelegramTrace : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_work;

    QString home(const QString &path) const { return m_work.filePath("home/" + path); }
    QString adapterLink() const { return m_work.filePath("adapter"); }
    QString simulatorTrace() const { return m_work.filePath("simulator.trace"); }
    static QString demoIodd()
    {
        return PARVELLA_BINARY_DIR "/demo/Norvane-SmartSensor-20261222-IODD1.1.xml";
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home(""));
        env.insert("XDG_CONFIG_HOME", home(".config"));
        env.insert("XDG_DATA_HOME", home(".local/share"));
        // The window on no screen, drawn without OpenGL.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_QUICK_BACKEND", "software");
        env.insert("PARVELLA_SYSTEM_PORTS", "0");
        env.insert("PARVELLA_EXTRA_PORTS", adapterLink());
        env.insert("PARVELLA_EXTRA_IODD_FOLDERS", PARVELLA_BINARY_DIR "/demo");
        env.remove("MAVROCOMM_TRACE");
        return env;
    }

    bool startSimulator(QProcess &simulator)
    {
        QFile::remove(simulatorTrace());
        simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        simulator.start(MAVROSIM_PATH,
                        {"--link", adapterLink(), "--trace", simulatorTrace(), "--sensor",
                         PARVELLA_SOURCE_DIR "/demo/smartsensor.sensor"});
        if (!simulator.waitForStarted(10000)) {
            return false;
        }
        QElapsedTimer timer;
        timer.start();
        while (!QFileInfo(adapterLink()).isSymLink() && timer.elapsed() < 10000) {
            QTest::qWait(20);
        }
        return QFileInfo(adapterLink()).isSymLink();
    }

    // Waits until the simulator has answered ISDU reads and then nothing for a while: the
    // program has identified the sensor, and its next scan is ten seconds away.
    bool waitForAQuietLine()
    {
        QElapsedTimer timer;
        timer.start();
        qint64 size = -1;
        QElapsedTimer unchanged;
        unchanged.start();
        while (timer.elapsed() < 60000) {
            QTest::qWait(100);
            const qint64 now = QFileInfo(simulatorTrace()).size();
            if (now != size) {
                size = now;
                unchanged.restart();
            } else if (unchanged.elapsed() > 1500 &&
                       !telegramsOf(readTrace(simulatorTrace()))
                            .filter(QRegularExpression("^> 02 .. 27$"))
                            .isEmpty()) {
                return true;
            }
        }
        return false;
    }

    static void stop(QProcess &process)
    {
        ::kill(process.processId(), SIGTERM);
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished();
        }
    }

    void compareTraces(const QString &programTrace)
    {
        const QStringList program = telegramsOf(readTrace(programTrace));
        const QStringList simulator = telegramsOf(readTrace(simulatorTrace()));
        qInfo() << "telegrams:" << program.size();
        // An identification at least: the adapter search, parameter and ISDU reads.
        QVERIFY(program.size() > 20);
        QVERIFY(!program.filter(QRegularExpression("^> .. .. 26 ")).isEmpty());
        QCOMPARE(program, simulator);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        QVERIFY(QFile::exists(demoIodd()));
    }

    // The setting is on, the environment names no file: the program traces into its own.
    void theProgramTracesWhatTheSimulatorSaw()
    {
        QSettings store(home(".config/Norvane Messtechnik GmbH/parvellaapp.conf"),
                        QSettings::IniFormat);
        store.setValue("app/traceTelegrams", true);
        store.sync();
        const QString trace =
            home(".local/share/Norvane Messtechnik GmbH/parvellaapp/telegrams.trace");
        // Left over from an earlier run, which the new run replaces.
        QDir().mkpath(QFileInfo(trace).path());
        QFile old(trace);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("2027-01-01 00:00:00.000 > 03 51 12 01  (link 1)\n");
        old.close();

        QProcess simulator;
        QVERIFY(startSimulator(simulator));
        QProcess program;
        program.setProcessEnvironment(environment());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(PARVELLAAPP_PATH, QStringList());
        QVERIFY(program.waitForStarted(10000));
        const bool quiet = waitForAQuietLine();
        stop(program);
        stop(simulator);
        const QString console = QString::fromLocal8Bit(program.readAll());
        QVERIFY2(quiet, "the simulator never fell quiet after ISDU reads");
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                 qPrintable(console.right(2000)));
        QVERIFY2(console.contains("Telegram trace: \"" + trace + "\""), qPrintable(console));
        compareTraces(trace);
    }

    // A tool of the program's back end, traced by the variable: an identification.
    void aToolTracesWithTheVariable()
    {
        QProcess simulator;
        QVERIFY(startSimulator(simulator));
        const QString trace = m_work.filePath("device.trace");
        QProcess tool;
        QProcessEnvironment env = environment();
        env.insert("MAVROCOMM_TRACE", trace);
        tool.setProcessEnvironment(env);
        tool.start(PARVELLA_DEVICE_PATH, {"identify", adapterLink()});
        QVERIFY(tool.waitForFinished(120000));
        QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
        stop(simulator);
        compareTraces(trace);
    }
};

QTEST_GUILESS_MAIN(TestTelegramTrace)
#include "tst_telegramtrace.moc"
