#include "app/application.h"
#include "base/applicationsettings.h"
#include "base/logging.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

QStringList seenByPreviousHandler;
bool previousHandlerLogsAgain = false;

// Stands in for Qt's default handler. On request it hands a message of its own back to the
// program's handler while that one is still busy with the first (Qt's qWarning() would route
// such a nested message to stderr by itself, so the handler is called directly).
void recordingHandler(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    seenByPreviousHandler << message;
    if (previousHandlerLogsAgain) {
        previousHandlerLogsAgain = false;
        Logging::messageHandler(QtWarningMsg, context, "raised inside the handler");
    }
}

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class TestLogging : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath("parvella.log");
        seenByPreviousHandler.clear();
        ApplicationSettings::instance()->setDebugEnabled(false);
        qInstallMessageHandler(recordingHandler);
        QVERIFY(Logging::openLogFile(m_path));
        Logging::installMessageHandler();
    }

    void cleanup()
    {
        Logging::uninstallMessageHandler();
        Logging::closeLogFile();
        qInstallMessageHandler(nullptr);
    }

    void linesCarryTimeLevelAndMessage_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("tag");
        QTest::newRow("info") << int(QtInfoMsg) << "INF";
        QTest::newRow("warning") << int(QtWarningMsg) << "WRN";
        QTest::newRow("critical") << int(QtCriticalMsg) << "CRT";
    }

    void linesCarryTimeLevelAndMessage()
    {
        QFETCH(int, type);
        QFETCH(QString, tag);
        const QMessageLogContext context;
        Logging::messageHandler(QtMsgType(type), context, "Application exited with code: 0");

        const QStringList lines = readLines(m_path);
        QCOMPARE(lines.size(), 1);
        const QRegularExpression format(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )" + tag +
                                        ": Application exited with code: 0$");
        QVERIFY2(format.match(lines.first()).hasMatch(), qPrintable(lines.first()));
        QCOMPARE(seenByPreviousHandler, QStringList{"Application exited with code: 0"});
    }

    void debugLinesFollowTheSettingAtOnce()
    {
        ApplicationSettings *settings = ApplicationSettings::instance();
        qDebug() << "hidden";
        settings->setDebugEnabled(true);
        qDebug() << "shown";
        settings->setDebugEnabled(false);
        qDebug() << "hidden again";
        qInfo() << "info always";

        const QStringList lines = readLines(m_path);
        // setDebugEnabled(false) traces itself while the flag is still on.
        QCOMPARE(lines.filter(" DBG: ").size(), 2);
        QVERIFY(lines.filter(" DBG: ").first().endsWith("DBG: shown"));
        QVERIFY(lines.filter("hidden").isEmpty());
        QVERIFY(lines.last().endsWith("INF: info always"));
        QVERIFY(!seenByPreviousHandler.contains("hidden"));
        QVERIFY(seenByPreviousHandler.contains("shown"));
    }

    void aMessageRaisedWhileWritingNeitherBlocksNorRecurses()
    {
        previousHandlerLogsAgain = true;
        qWarning() << "first";
        // Reaching this line at all means the handler did not wait for its own mutex.
        QCOMPARE(seenByPreviousHandler, QStringList({"first", "raised inside the handler"}));
        const QStringList lines = readLines(m_path);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().endsWith("WRN: first"));
    }

    void linesOfManyThreadsDoNotInterleave()
    {
        constexpr int threads = 8;
        constexpr int perThread = 200;
        QList<QThread *> workers;
        for (int t = 0; t < threads; ++t) {
            workers << QThread::create([t] {
                for (int i = 0; i < perThread; ++i) {
                    qInfo().noquote()
                        << QString("thread %1 line %2 %3").arg(t).arg(i).arg(QString(40, 'x'));
                }
            });
            workers.last()->start();
        }
        for (QThread *worker : workers) {
            QVERIFY(worker->wait(30000));
            delete worker;
        }
        const QStringList lines = readLines(m_path);
        QCOMPARE(lines.size(), threads * perThread);
        const QRegularExpression whole(R"( INF: thread \d line \d+ x{40}$)");
        for (const QString &line : lines) {
            QVERIFY2(whole.match(line).hasMatch(), qPrintable(line));
        }
    }

    void aNewRunReplacesTheOldFile()
    {
        qInfo() << "from the first run";
        QVERIFY(Logging::openLogFile(m_path));
        qInfo() << "from the second run";
        const QStringList lines = readLines(m_path);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().contains("from the second run"));
    }

    void anUnwritableLogFileStillPassesMessagesOn()
    {
        const QString impossible = m_dir.filePath("no such folder/parvella.log");
        QVERIFY(!Logging::openLogFile(impossible));
        QVERIFY(seenByPreviousHandler.last().contains("Cannot open the log file"));
        qInfo() << "still reaches the console";
        QCOMPARE(seenByPreviousHandler.last(), QStringLiteral("still reaches the console"));
        QVERIFY(!QFile::exists(impossible));
    }
};

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    TestLogging test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logging.moc"
