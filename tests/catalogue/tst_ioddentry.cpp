#include "catalogue/ioddentry.h"
#include "catalogue/ioddlistmodel.h"
#include "languages/translationcatalogues.h"
#include "tests/catalogue/ioddfixture.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

Q_DECLARE_METATYPE(IoddFixture)

namespace {

// Peak resident memory of this process in kB.
qint64 peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
    }
    return -1;
}

} // namespace

class TestIODDEntry : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_fileNumber = 0;
    // Every bad file also lands in this one folder, which is scanned whole at the end.
    QString m_badFolder;
    QMap<QString, bool> m_badExpectations;

    QString writeBad(const QString &name, const QByteArray &content, bool valid)
    {
        const QString path = m_badFolder + '/' + name;
        if (!writeFile(path, content)) {
            qFatal("cannot write %s", qPrintable(path));
        }
        m_badExpectations.insert(path, valid);
        return path;
    }

    // Each IODD in a folder of its own, so that pictures and file lists do not mix.
    QString writeIodd(const QByteArray &content, const QString &name = QStringLiteral("t.xml"))
    {
        const QString folder = m_dir.filePath(QString::number(++m_fileNumber));
        const QString path = folder + '/' + name;
        if (!writeFile(path, content)) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }

    IODDEntry *scan(const QString &path) { return IODDListModel::readEntry(QFileInfo(path), this); }

    // A file of the given size made of many ordinary elements before the identity, as a huge
    // IODD would be; written in pieces so that the test itself stays small in memory.
    QString writeHugeIodd(qint64 bytes)
    {
        const QString path = m_badFolder + QStringLiteral("/huge.xml");
        m_badExpectations.insert(path, true);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            qFatal("cannot write %s", qPrintable(path));
        }
        IoddFixture fixture;
        fixture.productNameDefault = QStringLiteral("Huge");
        const QByteArray xml = fixture.toXml();
        const int split = xml.indexOf("<ProfileBody>");
        file.write(xml.left(split));
        file.write("<Padding>");
        QByteArray block;
        for (int i = 0; i < 1000; ++i) {
            block += "<Text id=\"TI_Padding\" value=\"filler text of a huge description\"/>\n";
        }
        while (file.size() < bytes) {
            file.write(block);
        }
        file.write("</Padding>");
        file.write(xml.mid(split));
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_badFolder = m_dir.filePath(QStringLiteral("bad"));
        QVERIFY(QDir().mkpath(m_badFolder));
    }

    void validityAndProductName_data()
    {
        QTest::addColumn<IoddFixture>("fixture");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("productName");

        IoddFixture base;
        IoddFixture f = base;
        f.productNameDefault = QStringLiteral("FX-100 from V_ProductName");
        QTest::newRow("V_ProductName default wins") << f << true << "FX-100 from V_ProductName";

        QTest::newRow("DeviceName text") << base << true << "FX 100 Distance";

        f = base;
        f.productNameDefault = QStringLiteral("<none>");
        QTest::newRow("V_ProductName without default") << f << true << "FX 100 Distance";

        f = base;
        f.productNameDefault = QStringLiteral("<empty>");
        QTest::newRow("V_ProductName default empty") << f << true << "FX 100 Distance";

        f = base;
        f.productNameDefault = QStringLiteral("   ");
        QTest::newRow("V_ProductName default blank") << f << true << "FX 100 Distance";

        f = base;
        f.productNameDefault = QStringLiteral("<empty>");
        f.deviceNameTextId.clear();
        QTest::newRow("V_ProductName default empty, variant name") << f << true << "FX-100 variant";

        f = base;
        f.primaryTexts.removeAt(1);
        QTest::newRow("DeviceName text missing") << f << false << "TI_DeviceName";

        f = base;
        f.primaryTexts.removeAt(1);
        f.germanTexts = {{QStringLiteral("TI_DeviceName"), QStringLiteral("Nur Deutsch")}};
        QTest::newRow("text only in a further language") << f << false << "TI_DeviceName";

        f = base;
        f.deviceNameTextId.clear();
        QTest::newRow("first variant's ProductName") << f << true << "FX-100 variant";

        f = base;
        f.deviceNameTextId.clear();
        f.variants[0].nameElement = QStringLiteral("Name");
        QTest::newRow("first variant's Name") << f << true << "FX-100 variant";

        f = base;
        f.deviceNameTextId.clear();
        f.variants[0].nameElement = QStringLiteral("ProductText");
        QTest::newRow("first variant has no name child") << f << false << "undefined";

        f = base;
        f.variants.append(
            {QStringLiteral("FX-200"), QStringLiteral("b.png"), QStringLiteral("b-pic.png")});
        QTest::newRow("two variants") << f << false << "FX 100 Distance";

        f = base;
        f.variants.clear();
        QTest::newRow("no variant") << f << false << "FX 100 Distance";

        f = base;
        f.vendorLogo.clear();
        QTest::newRow("no vendor logo") << f << false << "FX 100 Distance";

        f = base;
        f.version = QString();
        QTest::newRow("no version") << f << false << "FX 100 Distance";

        f = base;
        f.releaseDate = QString();
        QTest::newRow("no release date") << f << false << "FX 100 Distance";

        f = base;
        f.hasVendorName = false;
        QTest::newRow("no vendorName") << f << false << "FX 100 Distance";

        f = base;
        f.vendorId = QStringLiteral("0x1A");
        QTest::newRow("non-numeric vendorId still counts") << f << true << "FX 100 Distance";

        f = base;
        f.root = QStringLiteral("iodevice");
        QTest::newRow("root in other case") << f << false << "undefined";

        f = base;
        f.root = QStringLiteral("ExternalTextDocument");
        QTest::newRow("other root") << f << false << "undefined";
    }

    void validityAndProductName()
    {
        QFETCH(IoddFixture, fixture);
        QFETCH(bool, valid);
        QFETCH(QString, productName);
        const IODDEntry *entry = scan(writeIodd(fixture.toXml()));
        QCOMPARE(entry->isValid(), valid);
        QCOMPARE(entry->getProductName(), productName);
        QCOMPARE(entry->property("valid").toBool(), valid);
    }

    void identityFields()
    {
        IoddFixture fixture;
        fixture.vendorId = QStringLiteral("0x1A");
        const QString path = writeIodd(fixture.toXml(), QStringLiteral("Fixture-FX-100.xml"));
        writeFile(QFileInfo(path).absolutePath() + "/Fixture-FX-icon.png", "png");
        const IODDEntry *entry = scan(path);
        QCOMPARE(entry->getVendorName(), QStringLiteral("Fixture Sensors"));
        QCOMPARE(entry->getVendorId(), 0);
        QCOMPARE(entry->getDeviceId(), 4711);
        QCOMPARE(entry->getIODDVersion(), QStringLiteral("V1.0"));
        QCOMPARE(entry->getIODDReleaseDate(), QStringLiteral("2021-05-01"));
        QCOMPARE(entry->getIODDPath(), QFileInfo(path).absoluteFilePath());
        QCOMPARE(entry->getVendorLogoPath(), QStringLiteral("Fixture-logo.png"));
        const QString folder = QFileInfo(path).absolutePath();
        QCOMPARE(entry->getFirstDeviceIconPath(), folder + "/Fixture-FX-icon.png");
        QCOMPARE(entry->getFirstDeviceSymbolPath(), folder + "/Fixture-FX-pic.png");
        QStringList files = entry->getFiles();
        files.sort();
        QCOMPARE(files, QStringList({"Fixture-FX-100.xml", "Fixture-FX-icon.png"}));
        QCOMPARE(entry->property("files").toStringList().size(), 2);
        QCOMPARE(entry->property("deviceId").toInt(), 4711);
    }

    void matchingAndVariantPictures()
    {
        IoddFixture fixture;
        fixture.variants = {
            {QStringLiteral("B-2"), QStringLiteral("b-icon.png"), QStringLiteral("b-pic.png")},
            {QStringLiteral("A-10"), QStringLiteral("a-icon.png"), QString()},
            {QStringLiteral("C"), QString(), QStringLiteral("c-pic.png")},
        };
        const QString path = writeIodd(fixture.toXml());
        const QString folder = QFileInfo(path).absolutePath();
        const IODDEntry *entry = scan(path);
        QVERIFY(!entry->isValid());
        for (const char *id : {"B-2", "A-10", "C"}) {
            QVERIFY2(entry->isMatchingProductId(id), id);
        }
        QVERIFY(!entry->isMatchingProductId(QString()));
        QVERIFY(!entry->isMatchingProductId("b-2"));
        QVERIFY(!entry->isMatchingProductId(" B-2"));
        // The lowest product ID compared as text: "A-10" before "B-2".
        QCOMPARE(entry->getFirstDeviceIconPath(), folder + "/a-icon.png");
        QCOMPARE(entry->getFirstDeviceSymbolPath(), folder);
        QCOMPARE(entry->getDeviceIconPath("B-2"), folder + "/b-icon.png");
        QCOMPARE(entry->getDeviceIconPath("C"), folder);
        QCOMPARE(entry->getDeviceSymbolPath("C"), folder + "/c-pic.png");
        QCOMPARE(entry->getDeviceIconPath("Z-99"), folder + "/a-icon.png");
        QCOMPARE(entry->getDeviceSymbolPath("Z-99"), folder);

        IoddFixture none;
        none.variants.clear();
        const IODDEntry *empty = scan(writeIodd(none.toXml()));
        QCOMPARE(empty->getDeviceIconPath("FX-100"), QString());
        QCOMPARE(empty->getFirstDeviceSymbolPath(), QString());
        QVERIFY(!empty->isMatchingProductId("FX-100"));
    }

    void picturesFoundInAnotherLetterCase()
    {
        IoddFixture fixture;
        fixture.vendorLogo = QStringLiteral("FIXTURE-logo.png");
        fixture.variants[0].icon = QStringLiteral("Fixture-FX-ICON.png");
        fixture.variants[0].symbol = QStringLiteral("Fixture-FX-pic.png");
        const QString path = writeIodd(fixture.toXml());
        const QString folder = QFileInfo(path).absolutePath();
        writeFile(folder + "/fixture-logo.png", "png");
        writeFile(folder + "/fixture-fx-icon.png", "png");
        writeFile(folder + "/Fixture-FX-pic.png", "exact");
        writeFile(folder + "/fixture-fx-pic.png", "other case");
        const IODDEntry *entry = scan(path);
        QCOMPARE(entry->getFirstDeviceIconPath(), folder + "/fixture-fx-icon.png");
        QCOMPARE(entry->getFirstDeviceSymbolPath(), folder + "/Fixture-FX-pic.png");
        QCOMPARE(entry->getVendorLogoPath(), QStringLiteral("FIXTURE-logo.png"));
        QCOMPARE(entry->getVendorLogoFilePath(), folder + "/fixture-logo.png");

        // A picture that is not there in any case keeps its joined path.
        fixture.variants[0].icon = QStringLiteral("Missing-icon.png");
        const QString other = writeIodd(fixture.toXml());
        QCOMPARE(scan(other)->getFirstDeviceIconPath(),
                 QFileInfo(other).absolutePath() + "/Missing-icon.png");

        // Of several case variants the first in name order, in the IODD's folder and in a
        // folder of pictures beside it.
        fixture.variants[0].icon = QStringLiteral("pictures/FX-Icon.png");
        fixture.variants[0].symbol = QStringLiteral("Fx-Pic.png");
        const QString third = writeIodd(fixture.toXml());
        const QString thirdFolder = QFileInfo(third).absolutePath();
        for (const char *file : {"pictures/fx-icon.png", "pictures/FX-ICON.png", "fx-pic.png",
                                 "FX-PIC.png", "Fx-pic.png"}) {
            writeFile(thirdFolder + '/' + file, "png");
        }
        const IODDEntry *variants = scan(third);
        QCOMPARE(variants->getFirstDeviceIconPath(), thirdFolder + "/pictures/FX-ICON.png");
        QCOMPARE(variants->getFirstDeviceSymbolPath(), thirdFolder + "/FX-PIC.png");
    }

    // The folder of a build or of several IODDs holds more than this one IODD.
    void theContentIsTheIoddsOwnFiles()
    {
        IoddFixture fixture;
        fixture.vendorLogo = QStringLiteral("fixture-logo.png");
        fixture.variants[0].icon = QStringLiteral("fx-icon.png");
        fixture.variants[0].symbol = QStringLiteral("fx-pic.png");
        const QString path = writeIodd(fixture.toXml(), "Fixture-FX-IODD1.1.xml");
        const QString folder = QFileInfo(path).absolutePath();
        for (const char *file :
             {"Fixture-FX-IODD1.1-de.xml", "fx-icon.png", "fx-pic.png", "fixture-logo.png",
              "CMakeCache.txt", "Other-IODD1.1.xml", "other-icon.png"}) {
            writeFile(folder + '/' + file, "x");
        }
        const IODDEntry *entry = scan(path);
        QCOMPARE(entry->property("contentFiles").toStringList(),
                 (QStringList{"Fixture-FX-IODD1.1-de.xml", "Fixture-FX-IODD1.1.xml",
                              "fixture-logo.png", "fx-icon.png", "fx-pic.png"}));
        QCOMPARE(entry->getFiles().size(), 8);
    }

    void undefinedIsTranslated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("undefined");
        QTest::newRow("de") << "de" << QStringLiteral("Undefiniert");
        QTest::newRow("fr") << "fr" << QStringLiteral("Non d\u00e9fini");
    }

    void undefinedIsTranslated()
    {
        QFETCH(QString, language);
        QFETCH(QString, undefined);
        QTranslator translator;
        QVERIFY(translator.load(TranslationCatalogues::path(language)));
        QCoreApplication::installTranslator(&translator);
        IoddFixture fixture;
        fixture.root = QStringLiteral("NotAnIODD");
        const IODDEntry *entry = scan(writeIodd(fixture.toXml()));
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(entry->getVendorName(), undefined);
        QCOMPARE(entry->getProductName(), undefined);

        // The variant's name is taken while the name still holds the translated "undefined".
        QCoreApplication::installTranslator(&translator);
        fixture = IoddFixture();
        fixture.deviceNameTextId.clear();
        const IODDEntry *named = scan(writeIodd(fixture.toXml()));
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(named->getProductName(), QStringLiteral("FX-100 variant"));
        QVERIFY(named->isValid());
    }

    // Whatever a search folder holds, the scan ends with an entry for it.
    void badInput_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("valid");
        // An XML document of another kind, which the catalogue leaves out.
        QTest::addColumn<bool>("otherDocument");

        IoddFixture fixture;
        fixture.productNameDefault = QStringLiteral("FX-100");
        const QByteArray good = fixture.toXml();
        QTest::newRow("empty") << QByteArray() << false << false;
        QTest::newRow("truncated in the identity")
            << good.left(good.indexOf("<DeviceVariantCollection>") + 30) << false << false;
        QTest::newRow("not XML") << QByteArray("This is not an IODD.\n") << false << false;

        QByteArray binary(64 * 1024, '\0');
        QRandomGenerator random(4711);
        for (char &byte : binary) {
            byte = char(random.bounded(256));
        }
        QTest::newRow("binary") << binary << false << false;

        QByteArray deep = "<IODevice>";
        for (int i = 0; i < 100000; ++i) {
            deep += "<a>";
        }
        for (int i = 0; i < 100000; ++i) {
            deep += "</a>";
        }
        deep += good.mid(good.indexOf("<DocumentInfo"));
        QTest::newRow("100000 levels deep before the identity") << deep << true << false;

        QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE IODevice [\n"
                            "<!ENTITY lol \"lol\">\n";
        QByteArray previous = "lol";
        for (int level = 1; level <= 9; ++level) {
            const QByteArray name = "lol" + QByteArray::number(level);
            laughs += "<!ENTITY " + name + " \"";
            for (int i = 0; i < 10; ++i) {
                laughs += "&" + previous + ";";
            }
            laughs += "\">\n";
            previous = name;
        }
        laughs += "]>\n";
        QByteArray laughBody = good.mid(good.indexOf("<IODevice"));
        laughBody.replace("copyright=\"Fixture\"/>", "copyright=\"Fixture\">&lol9;</DocumentInfo>");
        QTest::newRow("billion laughs") << laughs + laughBody << false << false;

        const QString text = QString::fromUtf8(QByteArray(good).replace("\n", "\r\n"))
                                 .replace("encoding=\"UTF-8\"", "encoding=\"UTF-16\"");
        QByteArray utf16Text("\xff\xfe", 2);
        for (const QChar c : text) {
            utf16Text += char(c.unicode() & 0xff);
            utf16Text += char(c.unicode() >> 8);
        }
        QTest::newRow("UTF-16 with BOM and CRLF") << utf16Text << true << false;
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf") + good << true << false;
        QTest::newRow("CRLF line ends") << QByteArray(good).replace("\n", "\r\n") << true << false;
        QTest::newRow("other root")
            << QByteArray("<?xml version=\"1.0\"?><IODDStandardUnitDefinitions/>") << false << true;
        QTest::newRow("root in other case")
            << QByteArray(good).replace("IODevice", "iodevice") << false << true;
    }

    void badInput()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, valid);
        QFETCH(bool, otherDocument);
        const QString name = QString::fromUtf8(QTest::currentDataTag()).replace(' ', '-') + ".xml";
        const IODDEntry *entry = scan(writeBad(name, content, valid));
        QCOMPARE(entry->isValid(), valid);
        QVERIFY(entry->isReadable());
        QCOMPARE(entry->isOtherDocument(), otherDocument);
        if (valid) {
            QCOMPARE(entry->getProductName(), QStringLiteral("FX-100"));
            QCOMPARE(entry->getDeviceId(), 4711);
        }
    }

    void unreadableFileIsListedInvalid()
    {
        IoddFixture fixture;
        const QString path = writeBad(QStringLiteral("unreadable.xml"), fixture.toXml(), false);
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        QFile probe(path);
        if (probe.open(QIODevice::ReadOnly)) {
            m_badExpectations.insert(path, true);
            QSKIP("file permissions do not stop this user (root) from reading");
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot read IODD file"));
        const IODDEntry *entry = scan(path);
        QVERIFY(!entry->isValid());
        QVERIFY(!entry->isReadable());
        QCOMPARE(entry->getProductName(), QStringLiteral("undefined"));
        QCOMPARE(entry->getIODDPath(), path);
    }

    void hugeFilesStayBoundedInMemory()
    {
        const qint64 hundredMegabytes = 100 * 1000 * 1000;
        const QString skipped = writeHugeIodd(hundredMegabytes);
        // One single text node of 100 MB: refused once it outgrows the token limit.
        QFile oneText(m_badFolder + "/one-text.xml");
        m_badExpectations.insert(oneText.fileName(), false);
        QVERIFY(oneText.open(QIODevice::WriteOnly));
        oneText.write("<IODevice><DocumentInfo releaseDate=\"2021-05-01\" version=\"V1\">");
        const QByteArray block(1024 * 1024, 'x');
        for (int i = 0; i < 100; ++i) {
            oneText.write(block);
        }
        oneText.write("</DocumentInfo></IODevice>");
        oneText.close();
        QVERIFY(QFileInfo(skipped).size() >= hundredMegabytes);

        const qint64 before = peakResidentKb();
        const IODDEntry *big = scan(skipped);
        const IODDEntry *text = scan(oneText.fileName());
        const qint64 growth = peakResidentKb() - before;
        QVERIFY(big->isValid());
        QCOMPARE(big->getProductName(), QStringLiteral("Huge"));
        QVERIFY(!text->isValid());
        // Reading either file whole would take hundreds of megabytes.
        QVERIFY2(growth < 64 * 1024, qPrintable(QStringLiteral("peak grew by %1 kB").arg(growth)));
    }

    void aFolderOfBadFilesScansToTheEnd()
    {
        QVERIFY(m_badExpectations.size() > 10);
        if (!QFileInfo(m_badFolder + "/unreadable.xml").isReadable()) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot read IODD file"));
        }
        const QFileInfoList files = IODDListModel::listIoddFiles(m_badFolder);
        QCOMPARE(files.size(), m_badExpectations.size());
        for (const QFileInfo &file : files) {
            const IODDEntry *entry = scan(file.absoluteFilePath());
            QVERIFY2(m_badExpectations.contains(entry->getIODDPath()),
                     qPrintable(entry->getIODDPath()));
            QVERIFY2(entry->isValid() == m_badExpectations.value(entry->getIODDPath()),
                     qPrintable(entry->getIODDPath()));
        }
    }
};

QTEST_GUILESS_MAIN(TestIODDEntry)
#include "tst_ioddentry.moc"
