#include "base/applicationsettings.h"
#include "catalogue/ioddentry.h"
#include "catalogue/ioddlistmodel.h"
#include "tests/catalogue/cataloguescan.h"

#include <QDirIterator>
#include <QDomDocument>
#include <QtTest>

namespace {

const QString corpus = QStringLiteral(PARVELLA_SHARED_DIR "/iodd-corpus");

// What a full DOM reading of one file says, for comparison with the quick scan.
struct DomReading
{
    bool isIodd = false;
    QString vendorName;
    int vendorId = 0;
    int deviceId = 0;
    QString version;
    QString releaseDate;
    QStringList productIds;
};

QDomElement firstChild(const QDomElement &parent, const QString &name)
{
    return parent.firstChildElement(name);
}

DomReading readWithDom(const QString &path)
{
    DomReading reading;
    QFile file(path);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file)) {
        return reading;
    }
    const QDomElement root = document.documentElement();
    reading.isIodd = root.tagName() == QLatin1String("IODevice");
    const QDomElement info = firstChild(root, "DocumentInfo");
    reading.version = info.attribute("version");
    reading.releaseDate = info.attribute("releaseDate");
    const QDomElement identity = firstChild(firstChild(root, "ProfileBody"), "DeviceIdentity");
    reading.vendorName = identity.attribute("vendorName");
    reading.vendorId = identity.attribute("vendorId").toInt();
    reading.deviceId = identity.attribute("deviceId").toInt();
    const QDomNodeList variants = identity.elementsByTagName("DeviceVariant");
    for (int i = 0; i < variants.size(); ++i) {
        reading.productIds << variants.at(i).toElement().attribute("productId");
    }
    reading.productIds.sort();
    reading.productIds.removeDuplicates();
    return reading;
}

} // namespace

class TestIODDCorpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QFileInfo(corpus).isDir()) {
            QSKIP("no IODD corpus beside the project");
        }
    }

    void everyFileIsListedWithWhatItSays()
    {
        QStringList expectedPaths;
        QDirIterator folders(corpus, QDir::Dirs | QDir::NoDotAndDotDot);
        QStringList scanned{corpus};
        while (folders.hasNext()) {
            scanned << folders.next();
        }
        for (const QString &folder : qAsConst(scanned)) {
            for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files)) {
                // Language files of IODD packages are no IODDs and stay out of the list.
                if (file.suffix().compare("xml", Qt::CaseInsensitive) == 0 &&
                    readWithDom(file.absoluteFilePath()).isIodd) {
                    expectedPaths << file.absoluteFilePath();
                }
            }
        }
        QVERIFY(expectedPaths.size() > 30);

        IODDListModel model(corpus);
        QVERIFY(::scanned(model));
        QStringList listedPaths;
        int iodds = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            const auto *entry = qobject_cast<IODDEntry *>(model.getEntry(row));
            listedPaths << entry->getIODDPath();
            const DomReading dom = readWithDom(entry->getIODDPath());
            const QByteArray where = entry->getIODDPath().toUtf8();
            QVERIFY2(dom.isIodd, where);
            ++iodds;
            QVERIFY2(entry->getVendorName() == dom.vendorName, where);
            QVERIFY2(entry->getVendorId() == dom.vendorId, where);
            QVERIFY2(entry->getDeviceId() == dom.deviceId, where);
            QVERIFY2(entry->getIODDVersion() == dom.version, where);
            QVERIFY2(entry->getIODDReleaseDate() == dom.releaseDate, where);
            QStringList productIds = entry->getVariantIcons().keys();
            QVERIFY2(productIds == dom.productIds, where);
            for (const QString &id : qAsConst(dom.productIds)) {
                QVERIFY2(entry->isMatchingProductId(id), where + ' ' + id.toUtf8());
            }
        }
        listedPaths.sort();
        expectedPaths.sort();
        QCOMPARE(listedPaths, expectedPaths);
        QVERIFY(iodds > 30);
    }

    // The package names its logo in capitals, the file on disk is in lower case.
    void picturesOfAnotherCaseAreFound()
    {
        const QString path = corpus + "/keyence/KEYENCE-MP-F10-20230410-IODD1.1.xml";
        if (!QFileInfo::exists(path)) {
            QSKIP("the corpus has no such IODD");
        }
        IODDEntry *entry = IODDListModel::readEntry(QFileInfo(path), this);
        QCOMPARE(entry->getVendorLogoPath(), QStringLiteral("KEYENCE-logo.png"));
        QCOMPARE(QFileInfo(entry->getVendorLogoFilePath()).fileName(),
                 QStringLiteral("keyence-logo.png"));
        QVERIFY(QFileInfo::exists(entry->getVendorLogoFilePath()));
        QVERIFY(QFileInfo::exists(entry->getFirstDeviceIconPath()));
        QVERIFY(QFileInfo::exists(entry->getFirstDeviceSymbolPath()));
    }
};

QTEST_GUILESS_MAIN(TestIODDCorpus)
#include "tst_ioddcorpus.moc"
