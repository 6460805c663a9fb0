#include "../devices/catalogue.h"
#include "../devices/simulatedport.h"

#include "base/applicationsettings.h"
#include "parametersets/parameterset.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

// Every file the program and the tools write, on a disk that is full (a small tmpfs in a
// mount namespace of the test's own, filled to its last octet): the write is refused with the
// reason, a tool exits with 2, and the file that was there keeps what it held.
namespace {

// Set by main before any thread runs: a process with threads cannot take a namespace of its
// own.
bool privateMounts = false;

const QByteArray oldContent = "what the file held before\n";

// A tmpfs mounted on a folder of its own for one case, then filled.
class FullDisk
{
public:
    FullDisk()
    {
        m_ok = m_mountPoint.isValid() &&
               ::mount("tmpfs", qPrintable(m_mountPoint.path()), "tmpfs", 0, "size=256k") == 0;
    }
    ~FullDisk()
    {
        if (m_ok) {
            ::umount2(qPrintable(m_mountPoint.path()), MNT_DETACH);
        }
    }
    bool isMounted() const { return m_ok; }
    QString path() const { return m_mountPoint.path(); }
    QString filePath(const QString &name) const { return m_mountPoint.filePath(name); }

    // Takes every octet that is left.
    bool fill()
    {
        const int fd = ::open(qPrintable(filePath("filler")), O_WRONLY | O_CREAT, 0600);
        if (fd < 0) {
            return false;
        }
        const QByteArray chunk(4096, 'x');
        while (::write(fd, chunk.constData(), size_t(chunk.size())) == chunk.size()) {
        }
        while (::write(fd, "x", 1) == 1) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }

private:
    QTemporaryDir m_mountPoint;
    bool m_ok = false;
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

struct ToolResult
{
    int exitCode = -1;
    QByteArray err;
};

ToolResult runTool(const QString &program, const QStringList &args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PARVELLA_SYSTEM_PORTS", "0");
    process.setProcessEnvironment(env);
    process.start(program, args);
    ToolResult result;
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit) {
        result.exitCode = process.exitCode();
        result.err = process.readAllStandardError();
    }
    return result;
}

} // namespace

class TestFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void toolsExitWith2AndKeepTheFile_data();
    void toolsExitWith2AndKeepTheFile();
    void settingsThatCannotBeStoredSaySo();
    void aParameterSetIsSavedWholeOrNotAtAll();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SimulatedPort> m_sensor;
};

void TestFullDisk::initTestCase()
{
    if (!privateMounts) {
        QSKIP("no mount namespace of the test's own (it needs root)");
    }
    if (!QFile::exists(demoFolder() + '/' + demoIoddName())) {
        QSKIP("the demo IODD folder is not built");
    }
    QVERIFY(copyDemoIodd(m_dir.filePath("catalogue")));
    m_sensor = std::make_unique<SimulatedPort>(demoSensorOptions());
    QVERIFY(m_sensor->isStarted());
    FullDisk probe;
    QVERIFY(probe.isMounted());
    QVERIFY(probe.fill());
}

void TestFullDisk::toolsExitWith2AndKeepTheFile_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    // What the message says.
    QTest::addColumn<QString>("told");
    // A recording is written in place, so that what it holds survives a crash of the tool:
    // the file it replaces is gone from its start on.
    QTest::addColumn<bool>("keepsTheOldFile");
    const QString iodd = "@iodd";
    QTest::newRow("parvella-iodd sensorfile --out")
        << PARVELLA_IODD_PATH << QStringList{"sensorfile", iodd, "--out", "@out"}
        << "cannot be written" << true;
    QTest::newRow("parvella-device backup --out")
        << PARVELLA_DEVICE_PATH << QStringList{"backup", "@port", iodd, "--out", "@out"}
        << "cannot be written" << true;
    QTest::newRow("parvella-device record --out")
        << PARVELLA_DEVICE_PATH
        << QStringList{"record", "@port", iodd, "--seconds", "2", "--out", "@out"}
        << "is the disk full?" << false;
}

void TestFullDisk::toolsExitWith2AndKeepTheFile()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(QString, told);
    QFETCH(bool, keepsTheOldFile);
    FullDisk disk;
    QVERIFY(disk.isMounted());
    const QString out = disk.filePath("out.txt");
    QVERIFY(writeFile(out, oldContent));
    QVERIFY(disk.fill());
    args.replaceInStrings(QRegularExpression("^@iodd$"),
                          m_dir.filePath("catalogue/" + demoIoddName()));
    args.replaceInStrings(QRegularExpression("^@port$"), m_sensor->path);
    args.replaceInStrings(QRegularExpression("^@out$"), out);
    const ToolResult result = runTool(program, args);
    qInfo() << args.first() << "exit" << result.exitCode << result.err.trimmed();
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(told.toUtf8()), result.err.constData());
    QVERIFY2(result.err.contains(out.toUtf8()), result.err.constData());
    if (keepsTheOldFile) {
        QCOMPARE(readAll(out), oldContent);
    }
    // Nothing half-written is left beside it.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"filler", "out.txt"}));
}

// The settings store: the change holds for this run, the store on disk stays as it was, and
// the settings say why.
void TestFullDisk::settingsThatCannotBeStoredSaySo()
{
    FullDisk disk;
    QVERIFY(disk.isMounted());
    qputenv("XDG_CONFIG_HOME", disk.path().toLocal8Bit());
    const QString store = QSettings(QSettings::UserScope, QCoreApplication::organizationName(),
                                    QCoreApplication::applicationName())
                              .fileName();
    QVERIFY2(store.startsWith(disk.path() + "/"), qPrintable(store));
    QVERIFY(QDir().mkpath(QFileInfo(store).path()));
    const QByteArray stored = "[app]\nlanguage=fr\n";
    QVERIFY(writeFile(store, stored));
    QVERIFY(disk.fill());
    ApplicationSettings *settings = ApplicationSettings::instance();
    QCOMPARE(settings->getLanguage(), QStringLiteral("fr"));
    QSignalSpy storeError(settings, &ApplicationSettings::storeErrorChanged);
    settings->setLanguage("de");
    QCOMPARE(settings->getLanguage(), QStringLiteral("de"));
    QCOMPARE(storeError.count(), 1);
    qInfo() << settings->getStoreError();
    QVERIFY2(settings->getStoreError().contains(store), qPrintable(settings->getStoreError()));
    QCOMPARE(readAll(store), stored);
    QCOMPARE(QDir(QFileInfo(store).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QFileInfo(store).fileName()}));
}

// What the program's Back up writes.
void TestFullDisk::aParameterSetIsSavedWholeOrNotAtAll()
{
    FullDisk disk;
    QVERIFY(disk.isMounted());
    const QString path = disk.filePath("set.json");
    QVERIFY(writeFile(path, oldContent));
    QVERIFY(disk.fill());
    ParameterSet set;
    QString error;
    QVERIFY(!set.save(path, &error));
    qInfo() << error;
    QVERIFY2(error.contains(path), qPrintable(error));
    QCOMPARE(readAll(path), oldContent);
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"filler", "set.json"}));
}

int main(int argc, char *argv[])
{
    // Mounts made from here on are the test's own and go with it.
    privateMounts = ::unshare(CLONE_NEWNS) == 0 &&
                    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    QCoreApplication app(argc, argv);
    TestFullDisk test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fulldisk.moc"
