#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// Starts the real program in a home of its own, ends it with a signal and reads its log.
class TestStartup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

    QString logPath() const
    {
        return m_home.filePath("data/Norvane Messtechnik GmbH/parvellaapp/parvella.log");
    }

    void storeSetting(const QString &key, const QVariant &value)
    {
        QSettings store(m_home.filePath("config/Norvane Messtechnik GmbH/parvellaapp.conf"),
                        QSettings::IniFormat);
        store.setValue(key, value);
        store.sync();
    }

    QStringList readLog() const
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            return {};
        }
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Runs the program until its window is loaded (or, with waitFor, until its console shows
    // that text), then sends it the signal; *endMs (when given) is the time from the signal
    // to the end.
    QStringList runUntilSignal(int signalNumber, const QProcessEnvironment &extra = {},
                               const QByteArray &waitFor = {}, qint64 *endMs = nullptr)
    {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(extra);
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("XDG_DATA_HOME", m_home.filePath("data"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(PARVELLAAPP_PATH, QStringList());
        if (!program.waitForStarted(10000)) {
            qWarning() << "cannot start" << PARVELLAAPP_PATH;
            return {};
        }
        // The engine has loaded once the program sits idle in its event loop; the console
        // copy of the log tells when the language (the last step before QML) is set.
        QElapsedTimer timer;
        timer.start();
        QByteArray console;
        const QByteArray awaited = waitFor.isEmpty() ? QByteArray("Change language to:") : waitFor;
        while (!console.contains(awaited) && timer.elapsed() < 30000) {
            program.waitForReadyRead(200);
            console += program.readAll();
        }
        QTest::qWait(500);
        // A program that has ended has no process id: kill(0) would end the test's group.
        if (program.state() != QProcess::Running) {
            qWarning() << "program ended before the signal" << program.readAll().right(2000);
            return {};
        }
        QElapsedTimer sinceSignal;
        sinceSignal.start();
        ::kill(program.processId(), signalNumber);
        if (!program.waitForFinished(20000)) {
            program.kill();
            program.waitForFinished();
            qWarning() << "program did not end on signal" << signalNumber;
            return {};
        }
        if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
            qWarning() << "program ended abnormally" << program.exitCode()
                       << program.readAll().right(2000);
            return {};
        }
        if (endMs) {
            *endMs = sinceSignal.elapsed();
        }
        return readLog();
    }

private slots:
    void initTestCase() { QVERIFY(m_home.isValid()); }

    void aStartWritesAFreshLogAndEndsCleanlyOnSignals_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void aStartWritesAFreshLogAndEndsCleanlyOnSignals()
    {
        QFETCH(int, signalNumber);
        QDir().mkpath(QFileInfo(logPath()).path());
        QFile old(logPath());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("left over from an earlier run\n");
        old.close();

        const QStringList lines = runUntilSignal(signalNumber);
        QVERIFY(!lines.isEmpty());
        const QRegularExpression first(
            R"re(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} INF: Log file path: "(.*)"$)re");
        const QRegularExpressionMatch match = first.match(lines.first());
        QVERIFY2(match.hasMatch(), qPrintable(lines.first()));
        QCOMPARE(QFileInfo(match.captured(1)), QFileInfo(logPath()));
        QVERIFY(lines.filter("left over").isEmpty());
        // After the exit line only the tear-down of the application object logs: the device
        // list leaving its scanning thread to end.
        const QStringList exitLines = lines.filter("INF: Application exited with code: ");
        QCOMPARE(exitLines.size(), 1);
        QVERIFY2(exitLines.first().endsWith("INF: Application exited with code: 0"),
                 qPrintable(exitLines.first()));
        for (const QString &line : lines.mid(lines.indexOf(exitLines.first()) + 1)) {
            QVERIFY2(line.endsWith("INF: Scanning event thread retired."), qPrintable(line));
        }
    }

    void endsSoonWhileAnAdapterIsSilent();

    void debugLinesOnlyWhileDebugIsEnabled_data()
    {
        QTest::addColumn<bool>("debugEnabled");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }

    void debugLinesOnlyWhileDebugIsEnabled()
    {
        QFETCH(bool, debugEnabled);
        storeSetting("app/debugEnabled", debugEnabled);
        const QStringList lines = runUntilSignal(SIGTERM);
        QVERIFY(!lines.isEmpty());
        QCOMPARE(!lines.filter(" DBG: ").isEmpty(), debugEnabled);
        QCOMPARE(!lines.filter(QRegularExpression(" DBG: load engine$")).isEmpty(), debugEnabled);
    }
};

// A sensor that leaves the identification's requests unanswered holds the scanning thread in
// a library call for many seconds; the program ends all the same, without waiting for it.
void TestStartup::endsSoonWhileAnAdapterIsSilent()
{
    QTemporaryDir dir;
    const QString link = dir.filePath("ttySILENT0");
    QProcess simulator;
    simulator.start(MAVROSIM_PATH, {"--link", link, "--sensor-silent"});
    QVERIFY(simulator.waitForStarted());
    QTRY_VERIFY(QFileInfo::exists(link));
    QProcessEnvironment extra;
    extra.insert("PARVELLA_SYSTEM_PORTS", "0");
    extra.insert("PARVELLA_EXTRA_PORTS", link);
    qint64 endMs = -1;
    // Once the identification has connected the port, its reads wait for the sensor.
    const QStringList lines = runUntilSignal(SIGTERM, extra, "IOLink config:", &endMs);
    simulator.terminate();
    simulator.waitForFinished();
    QVERIFY(!lines.isEmpty());
    qInfo() << "ended" << endMs << "ms after SIGTERM";
    QVERIFY2(!lines.filter("INF: Application exited with code: 0").isEmpty(),
             qPrintable(lines.join('\n')));
    // The port was still being identified: a library call was under way.
    QVERIFY2(!lines.filter("Ending without waiting for them.").isEmpty(),
             qPrintable(lines.join('\n')));
    // The library gives an unanswered request many seconds; the program waits 1 s.
    QVERIFY2(endMs < 10000, qPrintable(QString::number(endMs)));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
