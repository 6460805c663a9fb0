#include "base/applicationsettings.h"
#include "catalogue/ioddentry.h"
#include "catalogue/ioddlistmodel.h"
#include "tests/catalogue/cataloguescan.h"
#include "tests/catalogue/ioddfixture.h"
#include "tests/variables/logcapture.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QByteArray iodd(const QString &productName, const QString &productId = QStringLiteral("FX-100"),
                const QString &releaseDate = QStringLiteral("2021-05-01"))
{
    IoddFixture fixture;
    fixture.productNameDefault = productName;
    fixture.variants[0].productId = productId;
    fixture.releaseDate = releaseDate;
    return fixture.toXml();
}

QStringList productNames(const IODDListModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row) {
        names << model.data(model.index(row), IODDListModel::ProductNameRole).toString();
    }
    return names;
}

} // namespace

class TestIODDListModel : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

    // A catalogue of path whose first scan has ended.
    std::unique_ptr<IODDListModel> modelOver(const QString &path)
    {
        auto model = std::make_unique<IODDListModel>(path);
        if (!scanned(*model)) {
            qWarning("the scan of %s did not end", qPrintable(path));
        }
        return model;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void scansSubfoldersInDescendingOrderThenTheFolder()
    {
        const QString root = m_dir->path();
        QVERIFY(writeFile(root + "/A/a.xml", iodd("in A")));
        QVERIFY(writeFile(root + "/B/b.xml", iodd("in B")));
        QVERIFY(writeFile(root + "/a/small-a.xml", iodd("in a")));
        QVERIFY(writeFile(root + "/top.xml", iodd("top")));
        // Not scanned: deeper levels, hidden folders, other extensions.
        QVERIFY(writeFile(root + "/B/deeper/deep.xml", iodd("deeper")));
        QVERIFY(writeFile(root + "/.hidden/hidden.xml", iodd("hidden")));
        QVERIFY(writeFile(root + "/notes.txt", iodd("text")));
        QVERIFY(writeFile(root + "/top.xml.bak", iodd("backup")));

        const auto model = modelOver(root);
        QCOMPARE(productNames(*model), QStringList({"in a", "in B", "in A", "top"}));
        QCOMPARE(model->getCount(), 4);
        QCOMPARE(model->property("count").toInt(), 4);
    }

    void xmlExtensionInAnyCase()
    {
        const QString root = m_dir->path();
        QVERIFY(writeFile(root + "/X.XML", iodd("upper")));
        QVERIFY(writeFile(root + "/y.Xml", iodd("mixed")));
        QVERIFY(writeFile(root + "/z.xml", iodd("lower")));
        const auto model = modelOver(root);
        QStringList names = productNames(*model);
        names.sort();
        QCOMPARE(names, QStringList({"lower", "mixed", "upper"}));
    }

    void invalidFilesAreListedToo()
    {
        QVERIFY(writeFile(m_dir->filePath("broken.xml"), "<IODevice><Docu"));
        QVERIFY(writeFile(m_dir->filePath("good.xml"), iodd("good")));
        const auto model = modelOver(m_dir->path());
        QCOMPARE(model->rowCount(), 2);
        int valid = 0;
        for (int row = 0; row < 2; ++row) {
            valid += model->data(model->index(row), IODDListModel::ValidRole).toBool();
        }
        QCOMPARE(valid, 1);
    }

    // An IODD package's language file or a stray document is no IODD: it is neither listed
    // nor counted, and logged once however often the folder is scanned.
    void otherDocumentsAreLeftOutAndLoggedOnce()
    {
        const QString root = m_dir->path();
        QVERIFY(writeFile(root + "/good.xml", iodd("good")));
        QVERIFY(writeFile(root + "/broken.xml", "<IODevice><Docu"));
        QVERIFY(
            writeFile(root + "/Fixture-FX-100-de.xml",
                      "<?xml version=\"1.0\"?>\n<ExternalTextDocument><Language xml:lang=\"de\">"
                      "<Text id=\"TI_DeviceName\" value=\"FX 100 Abstand\"/></Language>"
                      "</ExternalTextDocument>\n"));
        QVERIFY(writeFile(root + "/sub/stray.xml", "<Stray/>"));

        LogCapture log;
        const auto model = modelOver(root);
        model->parseIODDs();
        QVERIFY(scanned(*model));
        model->setIoddSearchPath(root);
        QVERIFY(scanned(*model));

        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->getCount(), 2);
        QStringList listed;
        for (int row = 0; row < model->rowCount(); ++row) {
            listed << QFileInfo(model->data(model->index(row), IODDListModel::NameRole).toString())
                          .fileName();
        }
        listed.sort();
        QCOMPARE(listed, QStringList({"broken.xml", "good.xml"}));
        QCOMPARE(model->findEntry("FX-100", nullptr)->getProductName(), QStringLiteral("good"));

        const QString leftOut =
            QStringLiteral("^Not an IODD, left out of the list: \"%1\" root element: \"%2\"$");
        QCOMPARE(log.count(QtInfoMsg,
                           leftOut.arg(QRegularExpression::escape(root + "/Fixture-FX-100-de.xml"),
                                       "ExternalTextDocument")),
                 1);
        QCOMPARE(
            log.count(QtInfoMsg,
                      leftOut.arg(QRegularExpression::escape(root + "/sub/stray.xml"), "Stray")),
            1);
        QCOMPARE(log.count(QtInfoMsg, "^Not an IODD"), 2);
        QCOMPARE(log.count(QtInfoMsg, "^Parsing IODD files completed. IODDS found: 2$"), 3);
    }

    void roles()
    {
        IoddFixture fixture;
        fixture.productNameDefault = QStringLiteral("FX");
        fixture.variants = {{"P-2", "two-icon.png", "two-pic.png"},
                            {"P-1", "one-icon.png", "one-pic.png"}};
        QVERIFY(writeFile(m_dir->filePath("f.xml"), fixture.toXml()));
        const auto model = modelOver(m_dir->path());
        QCOMPARE(model->rowCount(), 1);
        const QModelIndex index = model->index(0);
        const QString folder = QFileInfo(m_dir->filePath("f.xml")).absolutePath();
        const QHash<int, QByteArray> names = model->roleNames();
        const QList<QPair<QByteArray, QVariant>> expected{
            {"valid", false},
            {"name", folder + "/f.xml"},
            {"productName", "FX"},
            {"vendorId", 26},
            {"deviceId", 4711},
            {"vendorName", "Fixture Sensors"},
            {"vendorLogoPath", "Fixture-logo.png"},
            {"deviceIconPath", folder + "/one-icon.png"},
            {"deviceSymbolPath", folder + "/one-pic.png"},
        };
        for (int i = 0; i < expected.size(); ++i) {
            const int role = Qt::UserRole + i;
            QCOMPARE(names.value(role), expected.at(i).first);
            QCOMPARE(model->data(index, role), expected.at(i).second);
        }
        QVERIFY(!model->data(index, Qt::DisplayRole).isValid());
        QVERIFY(!model->data(model->index(1), Qt::UserRole).isValid());
        QVERIFY(!model->data(QModelIndex(), Qt::UserRole).isValid());
    }

    void getEntry()
    {
        QVERIFY(writeFile(m_dir->filePath("f.xml"), iodd("FX")));
        const auto model = modelOver(m_dir->path());
        auto *entry = qobject_cast<IODDEntry *>(model->getEntry(0));
        QVERIFY(entry);
        QCOMPARE(entry->getProductName(), QStringLiteral("FX"));
        QCOMPARE(entry->parent(), model.get());
        for (int index : {-1, 1}) {
            QTest::ignoreMessage(
                QtWarningMsg,
                qPrintable(QStringLiteral("entry index out of range, index: %1").arg(index)));
            QCOMPARE(model->getEntry(index), nullptr);
        }
    }

    void everyScanResetsAndAnnouncesTheCount()
    {
        QVERIFY(writeFile(m_dir->filePath("f.xml"), iodd("FX")));
        const auto model = modelOver(m_dir->path());
        QPointer<QObject> old = model->getEntry(0);
        QSignalSpy aboutToReset(model.get(), &QAbstractItemModel::modelAboutToBeReset);
        QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy count(model.get(), &IODDListModel::countChanged);
        QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy scanning(model.get(), &IODDListModel::scanningChanged);
        model->parseIODDs();
        // The list empties at once; the scan fills it from its worker.
        QCOMPARE(aboutToReset.count(), 1);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model->getCount(), 0);
        QCOMPARE(count.count(), 1);
        QVERIFY(model->isScanning());
        // The old entry survives until the event loop runs, for holders that see the reset.
        QVERIFY(old);
        QVERIFY(scanned(*model));
        QCOMPARE(model->getCount(), 1);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(scanning.count(), 2);
        // Announced as the entry came and as the scan ended.
        QCOMPARE(count.count(), 3);
        QVERIFY(old != model->getEntry(0));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!old);
    }

    void missingFolderGivesAnEmptyList()
    {
        const auto model = modelOver(m_dir->filePath("does-not-exist"));
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(model->getCount(), 0);
    }

    void findEntryTakesTheNewestReleaseDate()
    {
        QVERIFY(writeFile(m_dir->filePath("B/old.xml"), iodd("old", "FX-1", "2021-05-01")));
        QVERIFY(writeFile(m_dir->filePath("A/new.xml"), iodd("new", "FX-1", "2022-03-01")));
        QVERIFY(writeFile(m_dir->filePath("other.xml"), iodd("other", "FX-2", "2023-01-01")));
        const auto model = modelOver(m_dir->path());
        QCOMPARE(productNames(*model), QStringList({"old", "new", "other"}));

        int count = -1;
        QTest::ignoreMessage(QtWarningMsg, "IODD: found 2 matching for \"FX-1\"");
        IODDEntry *best = model->findEntry("FX-1", &count);
        QVERIFY(best);
        QCOMPARE(best->getProductName(), QStringLiteral("new"));
        QCOMPARE(count, 2);

        QCOMPARE(model->findEntry("FX-2", &count)->getProductName(), QStringLiteral("other"));
        QCOMPARE(count, 1);
        QCOMPARE(model->findEntry("FX-3", &count), nullptr);
        QCOMPARE(count, 0);
        QCOMPARE(model->findEntry(QString(), &count), nullptr);
        QCOMPARE(count, 0);
    }

    void findEntryKeepsTheFirstOfEqualDatesAndIgnoresValidity()
    {
        IoddFixture twoVariants;
        twoVariants.productNameDefault = QStringLiteral("second, invalid");
        twoVariants.variants = {{"FX-1", "a.png", "a-pic.png"}, {"FX-9", "b.png", "b-pic.png"}};
        twoVariants.releaseDate = QStringLiteral("2021-05-01");
        QVERIFY(writeFile(m_dir->filePath("B/first.xml"), iodd("first", "FX-1", "2021-05-01")));
        QVERIFY(writeFile(m_dir->filePath("A/second.xml"), twoVariants.toXml()));
        const auto model = modelOver(m_dir->path());
        int count = 0;
        QTest::ignoreMessage(QtWarningMsg, "IODD: found 2 matching for \"FX-1\"");
        QCOMPARE(model->findEntry("FX-1", &count)->getProductName(), QStringLiteral("first"));
        QCOMPARE(count, 2);
        const IODDEntry *invalid = model->findEntry("FX-9", &count);
        QVERIFY(invalid && !invalid->isValid());
        QCOMPARE(count, 1);
    }

    void existingSearchFolder_data()
    {
        QTest::addColumn<QString>("searchPath");
        QTest::addColumn<QString>("startFolder");
        QTest::newRow("existing") << "IODDs"
                                  << "IODDs";
        QTest::newRow("missing") << "missing"
                                 << "";
        QTest::newRow("missing two levels") << "IODDs/missing/deeper"
                                            << "IODDs";
        QTest::newRow("a file") << "IODDs/notes.txt"
                                << "IODDs";
        QTest::newRow("with a trailing slash") << "IODDs/"
                                               << "IODDs";
    }

    // Where a folder chooser starts: Qt's dialog would open a missing folder in the working
    // directory.
    void existingSearchFolder()
    {
        QFETCH(QString, searchPath);
        QFETCH(QString, startFolder);
        QVERIFY(QDir(m_dir->path()).mkpath("IODDs"));
        QVERIFY(writeFile(m_dir->filePath("IODDs/notes.txt"), "notes"));
        const auto model = modelOver(m_dir->filePath(searchPath));
        const QString expected =
            startFolder.isEmpty() ? m_dir->path() : m_dir->filePath(startFolder);
        QCOMPARE(model->getExistingSearchFolder(), expected);
        model->setIoddSearchPath(QString());
        QVERIFY(scanned(*model));
        QCOMPARE(model->getExistingSearchFolder(), QString());
    }

    void setIoddSearchPathMovesTheWatchAndRescans()
    {
        const QString first = m_dir->filePath("first");
        const QString second = m_dir->filePath("second");
        QVERIFY(writeFile(first + "/one.xml", iodd("one")));
        QVERIFY(writeFile(second + "/two.xml", iodd("two")));
        QVERIFY(writeFile(second + "/three.xml", iodd("three")));
        const auto model = modelOver(first);
        QSignalSpy pathChanged(model.get(), &IODDListModel::ioddSearchPathChanged);
        QSignalSpy count(model.get(), &IODDListModel::countChanged);

        model->setProperty("ioddSearchPath", second);
        QVERIFY(scanned(*model));
        QCOMPARE(model->getIoddSearchPath(), second);
        QCOMPARE(model->getCount(), 2);
        QCOMPARE(pathChanged.count(), 1);
        QVERIFY(count.count() >= 2);

        count.clear();
        model->setIoddSearchPath(second);
        QVERIFY(scanned(*model));
        QCOMPARE(pathChanged.count(), 2);
        QVERIFY(count.count() >= 2);
        QCOMPARE(model->getCount(), 2);
        count.clear();

        // Only the new folder is watched now.
        QVERIFY(writeFile(first + "/late.xml", iodd("late")));
        QVERIFY(!count.wait(1500));
        QVERIFY(writeFile(second + "/four.xml", iodd("four")));
        QTRY_COMPARE_WITH_TIMEOUT(model->getCount(), 3, 5000);
    }

    void extraFoldersJoinForThisRunOnly()
    {
        const QString user = m_dir->filePath("user");
        const QString demo = m_dir->filePath("demo");
        QVERIFY(writeFile(user + "/mine.xml", iodd("mine", "FX-100", "2021-05-01")));
        QVERIFY(writeFile(demo + "/sub/demo.xml", iodd("demo", "NV-1", "2026-12-22")));
        QVERIFY(writeFile(demo + "/other.xml", iodd("other", "FX-100", "2019-01-01")));
        qputenv("PARVELLA_EXTRA_IODD_FOLDERS", (":" + demo + ":" + user).toLocal8Bit());
        const auto model = modelOver(user);
        qunsetenv("PARVELLA_EXTRA_IODD_FOLDERS");
        // The user's folder first; the one given twice is scanned once.
        QCOMPARE(productNames(*model), QStringList({"mine", "demo", "other"}));
        QCOMPARE(model->getIoddSearchPath(), user);
        // The user's folder holds one of them.
        QCOMPARE(model->getCount(), 3);
        QCOMPARE(model->property("searchPathCount").toInt(), 1);
        int matches = 0;
        QCOMPARE(model->findEntry("NV-1", &matches)->getProductName(), QString("demo"));
        QCOMPARE(model->findEntry("FX-100", &matches)->getProductName(), QString("mine"));
        QCOMPARE(matches, 2);
    }

    void rescansOnChangesInTheFolderButNotInSubfolders()
    {
        const QString root = m_dir->path();
        QVERIFY(writeFile(root + "/sub/in-sub.xml", iodd("in sub")));
        const auto model = modelOver(root);
        QCOMPARE(model->getCount(), 1);
        QSignalSpy count(model.get(), &IODDListModel::countChanged);

        QVERIFY(writeFile(root + "/added.xml", iodd("added")));
        QVERIFY(count.wait(5000));
        QTRY_COMPARE_WITH_TIMEOUT(model->getCount(), 2, 5000);

        QVERIFY(QFile::remove(root + "/added.xml"));
        QTRY_COMPARE_WITH_TIMEOUT(model->getCount(), 1, 5000);

        QVERIFY(QDir(root).mkdir("newsub"));
        QTRY_VERIFY_WITH_TIMEOUT(count.count() >= 3, 5000);

        // Copying an IODD into an existing subfolder needs a rescan by hand.
        QTest::qWait(200);
        count.clear();
        QVERIFY(writeFile(root + "/sub/copied.xml", iodd("copied")));
        QVERIFY(!count.wait(1500));
        QCOMPARE(model->getCount(), 1);
        model->parseIODDs();
        QVERIFY(scanned(*model));
        QCOMPARE(model->getCount(), 2);
    }
};

QTEST_GUILESS_MAIN(TestIODDListModel)
#include "tst_ioddlistmodel.moc"
