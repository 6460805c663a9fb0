#include "catalogue/ioddentry.h"
#include "catalogue/ioddlistmodel.h"
#include "catalogue/ioddpackageimport.h"
#include "catalogue/ioddpackageimporter.h"
#include "tests/catalogue/ioddfixture.h"
#include "tests/catalogue/zipbuilder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QMap>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <functional>

namespace {

const QString corpus = QStringLiteral(PARVELLA_SHARED_DIR "/iodd-corpus");

// Every file and folder below root, hidden ones too, with what a change would alter.
QMap<QString, QString> snapshot(const QString &root)
{
    QMap<QString, QString> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        QString state = info.isSymLink() ? QStringLiteral("link") : QStringLiteral("folder");
        if (info.isFile() && !info.isSymLink()) {
            QFile file(info.absoluteFilePath());
            file.open(QIODevice::ReadOnly);
            state = QString::number(info.size()) + ' ' +
                    QString::number(info.lastModified().toMSecsSinceEpoch()) + ' ' +
                    QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        }
        tree.insert(QDir(root).relativeFilePath(info.absoluteFilePath()), state);
    }
    return tree;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A corpus folder's files as package entries under prefix, those that pass the filter.
void addCorpusFiles(ZipBuilder &zip, const QString &folder, const QString &prefix,
                    const std::function<bool(const QString &)> &take)
{
    for (const QFileInfo &file : QDir(corpus + '/' + folder).entryInfoList(QDir::Files)) {
        if (take(file.fileName())) {
            zip.add(prefix + file.fileName(), readFile(file.absoluteFilePath()));
        }
    }
}

QStringList statuses(const QList<IoddPackageReport> &reports)
{
    QStringList names;
    for (const IoddPackageReport &report : reports) {
        names << IoddPackageReport::statusName(report.status);
    }
    return names;
}

QString describe(const QList<IoddPackageReport> &reports)
{
    QStringList lines;
    for (const IoddPackageReport &report : reports) {
        lines << QJsonDocument(QJsonObject::fromVariantMap(report.toVariantMap())).toJson();
    }
    return lines.join('\n');
}

// Where in a zip file the stored bytes of an entry stand.
int storedOffset(const QByteArray &zip, const QByteArray &content)
{
    return zip.indexOf(content);
}

} // namespace

class TestIoddPackageImport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_work;

    QString work(const QString &name) const { return m_work->filePath(name); }

    QList<IoddPackageReport> importInto(const QString &folder, const QStringList &zips,
                                        const IoddPackageLimits &limits = IoddPackageLimits())
    {
        IoddPackageImporter importer(folder, limits);
        QList<IoddPackageReport> reports;
        for (const QString &zip : zips) {
            reports << importer.importFile(zip);
        }
        return reports;
    }

private slots:
    void init() { m_work = std::make_unique<QTemporaryDir>(); }

    // Packages as makers ship them, built from corpus folders: one IODD with its pictures and a
    // stray file, two IODDs of one maker, and an IODD beside a zip that holds an IODD with its
    // language files. Each lands in a folder of its own with what belongs to it, the
    // catalogue lists it with its pictures, and a second import changes nothing.
    void corpusPackagesAreImportedOnceEach()
    {
        if (!QFileInfo(corpus).isDir()) {
            QSKIP("no IODD corpus beside the project");
        }
        const auto all = [](const QString &) { return true; };
        ZipBuilder captron;
        addCorpusFiles(captron, "captron", "", all);
        captron.add("readme.txt", "Install the IODD with your tool.\n");
        QVERIFY(captron.write(work("captron.zip")));

        ZipBuilder keyence;
        addCorpusFiles(keyence, "keyence", "Keyence/", all);
        QVERIFY(keyence.write(work("keyence.zip")));

        ZipBuilder languages;
        addCorpusFiles(languages, "iolinkcommunity", "", [](const QString &name) {
            return name.contains("-04-ExternalLangDevice-") || name.endsWith(".png");
        });
        QVERIFY(languages.write(work("languages.zip")));
        ZipBuilder nested;
        addCorpusFiles(nested, "iolinkcommunity", "", [](const QString &name) {
            return name.contains("-02-DeviceVariants-") || name.endsWith(".png");
        });
        nested.add("inner/languages.zip", readFile(work("languages.zip")));
        QVERIFY(nested.write(work("nested.zip")));

        const QString folder = work("iodds");
        QVERIFY(QDir().mkpath(folder));
        const QStringList zips{work("captron.zip"), work("keyence.zip"), work("nested.zip")};
        const QList<IoddPackageReport> reports = importInto(folder, zips);
        qInfo().noquote() << describe(reports);
        QCOMPARE(statuses(reports), QStringList({"imported", "imported", "imported", "imported"}));
        QCOMPARE(reports.at(2).packages, QStringList{"inner/languages.zip"});
        QCOMPARE(reports.at(3).package, work("nested.zip") + "/inner/languages.zip");
        QCOMPARE(reports.at(0).skipped.size(), 1);
        QCOMPARE(reports.at(0).skipped.first().entry, QStringLiteral("readme.txt"));
        QCOMPARE(reports.at(0).skipped.first().why.reason, IoddImportNote::NotPackageFile);

        // Each IODD's folder holds it with exactly what belongs to it.
        const QMap<QString, QStringList> expected{
            {"CAPTRON-CALIS-M01-20241219-IODD1.1",
             {"CAPTRON-CALIS-M01-20241219-IODD1.1.xml", "CAPTRON-CALIS-icon.png",
              "CAPTRON-CALIS-pic.png", "CAPTRON-logo.png"}},
            // The maker's IODDs name the logo in other letter cases than the file has.
            {"KEYENCE-MP-F10-20230410-IODD1.1",
             {"KEYENCE-MP-F10-20230410-IODD1.1.xml", "KEYENCE-MP-F10-con-pic.png",
              "KEYENCE-MP-F10-icon.png", "KEYENCE-MP-F10-pic.png", "KEYENCE-logo.png"}},
            {"Keyence-NQ-IL8P-20200605-IODD1.1",
             {"Keyence-NQ-IL8P-20200605-IODD1.1.xml", "Keyence-NQ-IL8P-con-pic.png",
              "Keyence-NQ-IL8P-icon.png", "Keyence-NQ-IL8P-pic.png", "Keyence-logo.png"}},
            {"IO-Link-02-DeviceVariants-20240824-IODD1.1",
             {"IO-Link-02-DeviceVariants-20240824-IODD1.1.xml", "IO-Link-Device-icon.png",
              "IO-Link-DeviceAB-pic.png", "IO-Link-DeviceC-pic.png", "IO-Link-logo.png"}},
            {"IO-Link-04-ExternalLangDevice-20240824-IODD1.1",
             {"IO-Link-04-ExternalLangDevice-20240824-IODD1.1-de.xml",
              "IO-Link-04-ExternalLangDevice-20240824-IODD1.1-zh.xml",
              "IO-Link-04-ExternalLangDevice-20240824-IODD1.1.xml", "IO-Link-Device-icon.png",
              "IO-Link-Device-pic.png", "IO-Link-logo.png"}},
        };
        QCOMPARE(
            QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
            QStringList(expected.keys()));
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QStringList sorted = it.value();
            sorted.sort();
            QCOMPARE(QDir(folder + '/' + it.key()).entryList(QDir::Files, QDir::Name), sorted);
            QCOMPARE(readFile(folder + '/' + it.key() + '/' + it.value().first()).isEmpty(), false);
        }

        // The catalogue lists each with its pictures.
        QObject owner;
        const QList<IODDEntry *> entries =
            IODDListModel::readEntries(IODDListModel::listIoddFiles(folder), &owner);
        QCOMPARE(entries.size(), 5);
        for (const IODDEntry *entry : entries) {
            QVERIFY2(QFileInfo::exists(entry->getFirstDeviceIconPath()),
                     qPrintable(entry->getIODDPath()));
            QVERIFY2(QFileInfo::exists(entry->getFirstDeviceSymbolPath()),
                     qPrintable(entry->getIODDPath()));
            QVERIFY2(QFileInfo::exists(entry->getVendorLogoFilePath()),
                     qPrintable(entry->getIODDPath()));
            // Byte for byte the maker's file.
            const QString name = QFileInfo(entry->getIODDPath()).fileName();
            QDirIterator original(corpus, {name}, QDir::Files, QDirIterator::Subdirectories);
            QVERIFY(original.hasNext());
            QCOMPARE(readFile(entry->getIODDPath()), readFile(original.next()));
        }

        // Again: already there, nothing touched.
        const QMap<QString, QString> before = snapshot(m_work->path());
        const QList<IoddPackageReport> again = importInto(folder, zips);
        QCOMPARE(statuses(again),
                 QStringList({"already there", "already there", "already there", "already there"}));
        for (const IoddPackageReport &report : again) {
            for (const IoddImportResult &result : report.iodds) {
                QCOMPARE(result.why.reason, IoddImportNote::SameFileThere);
                QVERIFY(result.files.isEmpty());
                QVERIFY(result.why.text().startsWith("the same file is already there: " + folder));
            }
        }
        QCOMPARE(snapshot(m_work->path()), before);
    }

    // Each refused with its reason; nothing appears anywhere, not even for a moment outside
    // the hidden folder the packages are unpacked into.
    void hostilePackagesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("parent") << "parent"
                                << "entry \"../escaped.xml\" leaves its folder";
        QTest::newRow("parent inside") << "parent inside"
                                       << "entry \"IODD/../../escaped.xml\" leaves its folder";
        QTest::newRow("absolute") << "absolute"
                                  << "has an absolute path";
        QTest::newRow("drive") << "drive"
                               << "entry \"C:/escaped.xml\" names a drive";
        QTest::newRow("backslashes") << "backslashes"
                                     << "entry \"IODD\\..\\..\\escaped.xml\" leaves its folder";
        QTest::newRow("symbolic link") << "link"
                                       << "entry \"logo.png\" is a symbolic link";
        QTest::newRow("device file") << "device"
                                     << "entry \"tty.xml\" is a device or another special file";
        QTest::newRow("bomb") << "bomb"
                              << "entry \"bomb.xml\" unpacks to more than 64 MiB";
        QTest::newRow("dense") << "dense"
                               << "entry \"dense.xml\" is compressed more than 100 to 1";
        QTest::newRow("lying header") << "lying"
                                      << "entry \"big.png\" unpacks to more than its header says";
        QTest::newRow("truncated") << "truncated"
                                   << "not a zip archive, or an incomplete one";
        QTest::newRow("no zip at all") << "text"
                                       << "not a zip archive, or an incomplete one";
        QTest::newRow("non-IODD XML only") << "other xml"
                                           << "holds no IODD file";
    }

    void hostilePackagesAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QByteArray iodd = IoddFixture().toXml();
        const QString zip = work("hostile.zip");
        const QString outside = work("escaped.xml");
        ZipBuilder builder;
        builder.add("IODD/Fixture-FX-20210501-IODD1.1.xml", iodd);
        if (kind == "parent") {
            builder.add("../escaped.xml", iodd);
        } else if (kind == "parent inside") {
            builder.add("IODD/../../escaped.xml", iodd);
        } else if (kind == "absolute") {
            builder.add(outside, iodd);
            reason.prepend("entry \"" + outside + "\" ");
        } else if (kind == "drive") {
            builder.add("C:/escaped.xml", iodd);
        } else if (kind == "backslashes") {
            builder.add("IODD\\..\\..\\escaped.xml", iodd);
        } else if (kind == "link") {
            builder.add("logo.png", outside.toUtf8(), ZipBuilder::symbolicLink);
        } else if (kind == "device") {
            builder.add("tty.xml", QByteArray(), ZipBuilder::characterDevice);
        } else if (kind == "bomb") {
            builder.addZeros("bomb.xml", qint64(200) * 1024 * 1024);
        } else if (kind == "dense") {
            builder.addZeros("dense.xml", qint64(8) * 1024 * 1024);
        }
        if (kind == "other xml") {
            builder = ZipBuilder();
            builder.add("catalog.xml", "<?xml version=\"1.0\"?><Catalog><Item/></Catalog>");
        }
        QVERIFY(kind == "text" ? writeFile(zip, "not a zip\n") : builder.write(zip));
        if (kind == "bomb") {
            // Small on disk: the danger is in the unpacking.
            QVERIFY(QFileInfo(zip).size() < 1024 * 1024);
        }
        if (kind == "truncated") {
            const QByteArray whole = readFile(zip);
            QVERIFY(writeFile(zip, whole.left(whole.size() / 2)));
        }
        if (kind == "lying") {
            // An entry whose directory claims 100 bytes while its data holds 200000, both
            // headers changed alike so the archive stays consistent.
            IoddFixture naming;
            naming.variants[0].icon = "big.png";
            ZipBuilder lying;
            lying.add("IODD/Fixture-FX-20210501-IODD1.1.xml", naming.toXml());
            lying.add("big.png", QByteArray(200000, 'x'));
            QVERIFY(lying.write(zip));
            QByteArray bytes = readFile(zip);
            int patched = 0;
            for (const QByteArray &signature :
                 {QByteArray("PK\x03\x04"), QByteArray("PK\x01\x02")}) {
                const int sizeOffset = signature.at(2) == 3 ? 22 : 24;
                const int nameOffset = signature.at(2) == 3 ? 30 : 46;
                for (int at = bytes.indexOf(signature); at >= 0;
                     at = bytes.indexOf(signature, at + 4)) {
                    if (bytes.mid(at + nameOffset, 7) == "big.png") {
                        const char hundred[4] = {100, 0, 0, 0};
                        bytes.replace(at + sizeOffset, 4, hundred, 4);
                        ++patched;
                    }
                }
            }
            QCOMPARE(patched, 2);
            QVERIFY(writeFile(zip, bytes));
        }

        const QString root = work("root");
        const QString folder = root + "/iodds";
        QVERIFY(QDir().mkpath(folder));
        const QMap<QString, QString> before = snapshot(root);
        const QList<IoddPackageReport> reports = importInto(folder, {zip});
        qInfo().noquote() << kind << "->"
                          << (reports.isEmpty() ? QString() : reports.first().why.text());
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.first().status, IoddPackageReport::Refused);
        QVERIFY2(reports.first().why.text().contains(reason),
                 qPrintable(reports.first().why.text()));
        QVERIFY(reports.first().iodds.isEmpty());
        QCOMPARE(snapshot(root), before);
        QVERIFY(!QFileInfo::exists(outside));
        if (kind == "other xml") {
            QCOMPARE(reports.first().skipped.size(), 1);
            QCOMPARE(reports.first().skipped.first().why.text(),
                     QStringLiteral("an XML document but no IODD (root element Catalog)"));
        }
    }

    // A package that breaks while it is unpacked (an entry's data damaged) is refused after
    // its IODD was written to the hidden folder: the folder changed, and is as before again.
    void aPackageThatBreaksHalfWayLeavesNothing()
    {
        QByteArray picture(300000, '\0');
        for (int i = 0; i < picture.size(); ++i) {
            picture[i] = char((quint32(i) * 7919u) >> 3);
        }
        ZipBuilder builder;
        builder.add("Fixture-FX-20210501-IODD1.1.xml", IoddFixture().toXml());
        builder.addStored("Fixture-FX-pic.png", picture);
        const QString zip = work("damaged.zip");
        QVERIFY(builder.write(zip));
        QByteArray bytes = readFile(zip);
        const int at = storedOffset(bytes, picture.left(64));
        QVERIFY(at > 0);
        bytes[at + 150000] = char(bytes.at(at + 150000) ^ 0x55);
        QVERIFY(writeFile(zip, bytes));

        const QString folder = work("iodds");
        QVERIFY(QDir().mkpath(folder));
        QFileSystemWatcher watcher({folder});
        QSignalSpy changes(&watcher, &QFileSystemWatcher::directoryChanged);
        const QMap<QString, QString> before = snapshot(m_work->path());
        const QList<IoddPackageReport> reports = importInto(folder, {zip});
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.first().status, IoddPackageReport::Refused);
        QCOMPARE(reports.first().why.reason, IoddImportNote::UnpackFailed);
        QVERIFY2(reports.first().why.text().startsWith(
                     "entry \"Fixture-FX-pic.png\" cannot be unpacked: "),
                 qPrintable(reports.first().why.text()));
        QTRY_VERIFY(changes.count() > 0);
        QCOMPARE(snapshot(m_work->path()), before);
    }

    // Another release of a device goes beside the one there; a name that is taken with other
    // bytes is not overwritten; the same bytes under another name are already there.
    void duplicates()
    {
        const QString folder = work("iodds");
        IoddFixture first;
        IoddFixture newer;
        newer.releaseDate = "2022-03-01";
        IoddFixture edited;
        edited.vendorName = "Edited Sensors";
        const auto package = [&](const QString &zipName, const QString &iodd,
                                 const IoddFixture &fixture) {
            ZipBuilder builder;
            builder.add(iodd, fixture.toXml());
            const bool written = builder.write(work(zipName));
            return written ? work(zipName) : QString();
        };
        const QString old = "Fixture-FX-20210501-IODD1.1.xml";
        QCOMPARE(statuses(importInto(folder, {package("first.zip", old, first)})),
                 QStringList{"imported"});
        const QByteArray oldBytes = readFile(folder + "/Fixture-FX-20210501-IODD1.1/" + old);
        QCOMPARE(oldBytes, first.toXml());

        const QList<IoddPackageReport> reports =
            importInto(folder, {package("newer.zip", "Fixture-FX-20220301-IODD1.1.xml", newer),
                                package("edited.zip", old, edited),
                                package("renamed.zip", "copy.xml", first)});
        QCOMPARE(statuses(reports), QStringList({"imported", "not imported", "already there"}));
        QCOMPARE(reports.at(1).iodds.first().why.text(),
                 folder + "/Fixture-FX-20210501-IODD1.1/" + old +
                     " is already there with other content");
        QCOMPARE(reports.at(2).iodds.first().why.text(),
                 "the same file is already there: " + folder + "/Fixture-FX-20210501-IODD1.1/" +
                     old);
        QCOMPARE(readFile(folder + "/Fixture-FX-20210501-IODD1.1/" + old), oldBytes);
        QVERIFY(!QFileInfo::exists(folder + "/copy"));

        // The catalogue's newest-match rule chooses between the two releases.
        QObject owner;
        int matches = 0;
        const IODDEntry *best = IODDListModel::findBestEntry(
            IODDListModel::readEntries(IODDListModel::listIoddFiles(folder), &owner), "FX-100",
            &matches);
        QCOMPARE(matches, 2);
        QVERIFY(best);
        QCOMPARE(best->getIODDReleaseDate(), QStringLiteral("2022-03-01"));
    }

    void limitsRefuse_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("total") << "total"
                               << "the entries unpack to more than 1 MiB in all";
        QTest::newRow("entries") << "entries"
                                 << "the zip archive holds more than 3 entries";
        QTest::newRow("file") << "file"
                              << "the file is larger than 0 MiB";
        QTest::newRow("nesting") << "nesting"
                                 << "zip archives nested more than 2 deep";
    }

    void limitsRefuse()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        IoddPackageLimits limits;
        ZipBuilder builder;
        builder.add("Fixture-FX-20210501-IODD1.1.xml", IoddFixture().toXml());
        if (kind == "total") {
            limits.totalBytes = 1024 * 1024;
            builder.addStored("a.png", QByteArray(600 * 1024, 'a'));
            builder.addStored("b.png", QByteArray(600 * 1024, 'b'));
        } else if (kind == "entries") {
            limits.entries = 3;
            for (const char *name : {"a.png", "b.png", "c.png"}) {
                builder.add(name, "png");
            }
        } else if (kind == "file") {
            limits.fileBytes = 100;
        }
        const QString zip = work("limit.zip");
        QVERIFY(builder.write(zip));
        if (kind == "nesting") {
            // The file, a zip in it, one in that, and one more.
            for (int level = 0; level < 3; ++level) {
                ZipBuilder outer;
                outer.add(QString("level%1.zip").arg(level), readFile(zip));
                QVERIFY(outer.write(zip));
            }
        }
        const QString folder = work("iodds");
        const QList<IoddPackageReport> reports = importInto(folder, {zip}, limits);
        QVERIFY(!reports.isEmpty());
        QCOMPARE(reports.last().status, IoddPackageReport::Refused);
        QCOMPARE(reports.last().why.text(), reason);
        if (kind == "nesting") {
            QCOMPARE(statuses(reports), QStringList({"holds packages", "holds packages",
                                                     "holds packages", "refused"}));
        }
        QVERIFY(QDir(folder)
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    }

    // The views' import: on a thread of its own, the reports come back to the UI thread and
    // the catalogue rescans.
    void theViewsImportOnAWorkerThread()
    {
        const QString folder = work("search");
        ZipBuilder builder;
        builder.add("Fixture-FX-20210501-IODD1.1.xml", IoddFixture().toXml());
        builder.add("Fixture-FX-icon.png", "icon");
        QVERIFY(builder.write(work("one.zip")));
        ZipBuilder hostile;
        hostile.add("../escaped.xml", IoddFixture().toXml());
        QVERIFY(hostile.write(work("hostile.zip")));

        IODDListModel model(folder);
        QCOMPARE(model.getCount(), 0);
        auto *import =
            qobject_cast<IoddPackageImport *>(model.property("packageImport").value<QObject *>());
        QVERIFY(import);
        QSignalSpy busy(import, &IoddPackageImport::busyChanged);
        QSignalSpy reportsChanged(import, &IoddPackageImport::reportsChanged);
        QThread *uiThread = QThread::currentThread();
        QThread *reportedOn = nullptr;
        connect(import, &IoddPackageImport::reportsChanged, this,
                [&] { reportedOn = QThread::currentThread(); });

        import->importPackages({QUrl::fromLocalFile(work("one.zip")), work("hostile.zip")});
        QVERIFY(import->isBusy());
        QTRY_VERIFY(!import->isBusy());
        QCOMPARE(busy.count(), 2);
        QCOMPARE(reportedOn, uiThread);
        QCOMPARE(model.getCount(), 1);
        const QVariantList reports = import->getReports();
        QCOMPARE(reports.size(), 2);
        const QVariantMap first = reports.at(0).toMap();
        QCOMPARE(first.value("status").toString(), QStringLiteral("imported"));
        QCOMPARE(first.value("iodds").toList().first().toMap().value("files").toStringList(),
                 QStringList({"Fixture-FX-20210501-IODD1.1.xml", "Fixture-FX-icon.png"}));
        QCOMPARE(reports.at(1).toMap().value("reason").toString(),
                 QStringLiteral("entry \"../escaped.xml\" leaves its folder (\"..\")"));

        // A new request replaces the reports; the same package is there already.
        reportsChanged.clear();
        import->importPackages({work("one.zip")});
        QTRY_VERIFY(!import->isBusy());
        QCOMPARE(import->getReports().size(), 1);
        QCOMPARE(import->getReports().first().toMap().value("status").toString(),
                 QStringLiteral("already there"));
    }

    // The model and its import thread may go while packages are on their way: the package
    // being unpacked is finished or not begun, never half there.
    void destroyingTheModelDuringAnImport()
    {
        const QString folder = work("search");
        QStringList zips;
        for (int i = 0; i < 20; ++i) {
            IoddFixture fixture;
            fixture.releaseDate = QString("2021-05-%1").arg(i + 1, 2, 10, QChar('0'));
            ZipBuilder builder;
            builder.add(QString("Fixture-%1.xml").arg(i), fixture.toXml());
            builder.addStored("Fixture-FX-icon.png", QByteArray(2 * 1024 * 1024, char(i)));
            QVERIFY(builder.write(work(QString("p%1.zip").arg(i))));
            zips << work(QString("p%1.zip").arg(i));
        }
        auto *model = new IODDListModel(folder);
        QPointer<QObject> import = model->property("packageImport").value<QObject *>();
        QVariantList files;
        for (const QString &zip : zips) {
            files << zip;
        }
        QMetaObject::invokeMethod(import, "importPackages", Q_ARG(QVariantList, files));
        // Gone while the thread is at work.
        QElapsedTimer waited;
        waited.start();
        while (QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty() &&
               waited.elapsed() < 10000) {
            QThread::msleep(1);
        }
        delete model;
        QVERIFY(import.isNull());
        const QStringList left =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        qInfo() << left.size() << "of" << zips.size() << "packages imported before the end";
        QVERIFY(left.size() < zips.size());
        for (const QString &name : left) {
            QVERIFY2(!name.startsWith('.'), qPrintable(name));
            QCOMPARE(QDir(folder + '/' + name).entryList(QDir::Files).size(), 2);
        }
    }
};

QTEST_GUILESS_MAIN(TestIoddPackageImport)
#include "tst_ioddpackageimport.moc"
