#include "app/application.h"
#include "base/applicationsettings.h"
#include "catalogue/ioddlistmodel.h"
#include "catalogue/ioddpackageimport.h"
#include "tests/catalogue/cataloguescan.h"
#include "tests/catalogue/ioddfixture.h"
#include "tests/catalogue/zipbuilder.h"
#include "tests/qml/viewtestsupport.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The fixture stamped over the given line ends, with its product name.
QByteArray stampedIodd(const QString &productName, bool crlf)
{
    IoddFixture fixture;
    fixture.productNameDefault = productName;
    return fixture.toStampedXml(crlf);
}

// A device picture of our own: a grey body with a red band.
QByteArray picture()
{
    QImage image(160, 160, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setBrush(QColor("#9e9e9e"));
    painter.drawRoundedRect(40, 10, 80, 140, 12, 12);
    painter.setBrush(QColor("#d20a11"));
    painter.drawRect(40, 60, 80, 24);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

// The import of IODD packages through the views, and the stamp in the IODD details.
class TestIoddImportViews : public QObject
{
    Q_OBJECT

public:
    TestIoddImportViews(Application *app, const QString &emptyFolder)
        : m_app(app)
        , m_driver(app)
        , m_emptyFolder(emptyFolder)
    {
    }

private:
    Application *m_app;
    MainWindowDriver m_driver;
    QString m_emptyFolder;
    QTemporaryDir m_work;

    QObject *find(const QString &name) const { return m_driver.find(name); }

    void setDialogOpen(bool open)
    {
        QObject *dialog = find("ioddDialog");
        QMetaObject::invokeMethod(dialog, open ? "open" : "close");
        QTRY_COMPARE(dialog->property("opened").toBool(), open);
    }

    // The list row of a product, made current.
    void showProduct(const QString &productName)
    {
        IODDListModel *model = m_app->getIoddModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->data(model->index(row), IODDListModel::ProductNameRole).toString() ==
                productName) {
                find("ioddList")->setProperty("currentIndex", row);
                return;
            }
        }
        QFAIL(qPrintable("no row for " + productName));
    }

private slots:
    void initTestCase() { m_driver.openMainWindow(); }

    // File, Import IODD package: the file dialog takes two packages at once, one refused; the
    // report names both and the catalogue lists the new IODD.
    void importThroughTheFileDialog()
    {
        // Over an empty folder the dialog opens by itself.
        QTRY_VERIFY(find("ioddDialog")->property("opened").toBool());
        m_driver.closeIoddDialog();
        QCOMPARE(m_app->getIoddModel()->getCount(), 0);

        const QString zips = m_work.filePath("packages");
        QVERIFY(QDir().mkpath(zips));
        IoddFixture fixture;
        fixture.productNameDefault = "FX 100 Imported";
        ZipBuilder good;
        good.add("FX/Fixture-FX-20210501-IODD1.1.xml", fixture.toXml());
        good.add("FX/Fixture-FX-pic.png", picture());
        good.add("FX/Fixture-FX-icon.png", picture());
        good.add("FX/manual.pdf", "%PDF");
        QVERIFY(good.write(zips + "/good.zip"));
        ZipBuilder hostile;
        hostile.add("../../escaped.xml", fixture.toXml());
        QVERIFY(hostile.write(zips + "/hostile.zip"));

        QVERIFY(QMetaObject::invokeMethod(find("importPackageItem"), "triggered"));
        QFileDialog *chooser = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (chooser = visibleFileDialog()) != nullptr; }, 5000));
        QTRY_VERIFY(find("ioddDialog")->property("opened").toBool());
        chooser->setDirectory(zips);
        auto *nameEdit = chooser->findChild<QLineEdit *>("fileNameEdit");
        QVERIFY(nameEdit);
        QTest::keyClicks(nameEdit, "\"good.zip\" \"hostile.zip\"");
        QVERIFY(m_driver.saveScreenshot("iodd-import-chooser"));
        auto *buttons = chooser->findChild<QDialogButtonBox *>("buttonBox");
        QVERIFY(buttons);
        QPushButton *accept = buttons->button(QDialogButtonBox::Open);
        QVERIFY(accept && accept->isEnabled());
        QTest::mouseClick(accept, Qt::LeftButton);
        QTRY_VERIFY(!visibleFileDialog());

        auto *import = m_app->getIoddModel()->getPackageImport();
        QTRY_VERIFY(!import->isBusy());
        QTRY_COMPARE(m_app->getIoddModel()->getCount(), 1);
        QObject *report = find("ioddImportReport");
        QTRY_VERIFY(report->property("opened").toBool());
        QQuickItem *list = m_driver.item("importReportList");
        QTRY_COMPARE(list->property("count").toInt(), 2);
        QStringList titles;
        for (QQuickItem *title : MainWindowDriver::descendants(list, "importReportPackageTitle")) {
            titles << title->property("text").toString();
        }
        QCOMPARE(titles, QStringList({"good.zip: Imported", "hostile.zip: Refused"}));
        const QList<QQuickItem *> iodds = MainWindowDriver::descendants(list, "importReportIodd");
        QCOMPARE(iodds.size(), 1);
        QVERIFY2(
            iodds.first()->property("text").toString() ==
                QString(
                    "Fixture-FX-20210501-IODD1.1.xml: Imported\nFiles: "
                    "Fixture-FX-20210501-IODD1.1.xml, "
                    "Fixture-FX-icon.png, Fixture-FX-pic.png\nPictures it names that the package "
                    "lacks: Fixture-logo.png"),
            qPrintable(iodds.first()->property("text").toString()));
        QVERIFY(!QFileInfo::exists(m_work.filePath("escaped.xml")));
        QVERIFY(m_driver.saveScreenshot("iodd-import-report"));

        // The new row shows in the list with its picture.
        QMetaObject::invokeMethod(report, "close");
        QTRY_VERIFY(!report->property("visible").toBool());
        showProduct("FX 100 Imported");
        QObject *details = find("detailsPicture");
        QTRY_COMPARE(details->property("status").toInt(), 1); // Image.Ready
        QVERIFY(m_driver.saveScreenshot("iodd-import-imported"));

        // The same package again: already there, nothing new.
        import->importPackages({QUrl::fromLocalFile(zips + "/good.zip")});
        QTRY_VERIFY(report->property("opened").toBool());
        QTRY_VERIFY(!import->isBusy());
        QTRY_COMPARE(m_driver.descendants(list, "importReportPackageTitle").size(), 1);
        QCOMPARE(m_driver.descendants(list, "importReportPackageTitle")
                     .first()
                     ->property("text")
                     .toString(),
                 QStringLiteral("good.zip: Already there"));
        QCOMPARE(m_app->getIoddModel()->getCount(), 1);
        QMetaObject::invokeMethod(report, "close");
        setDialogOpen(false);
    }

    void detailsShowTheStamp_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<QString>("checker");
        QTest::newRow("intact") << "Stamp intact"
                                << "Intact" << false << "fixture (1)";
        QTest::newRow("line-ends-changed")
            << "Stamp line ends"
            << "Line ends changed, content intact" << false << "fixture (1)";
        QTest::newRow("modified") << "Stamp modified"
                                  << "Modified (stamp %1, file %2)" << true << "fixture (1)";
        QTest::newRow("none") << "Stamp none"
                              << "No stamp" << false << "No checker named";
    }

    // Each state of the stamp in the details, the checker beside it; a modified file in the
    // warning colour.
    void detailsShowTheStamp()
    {
        QFETCH(QString, product);
        QFETCH(QString, text);
        QFETCH(bool, warning);
        QFETCH(QString, checker);
        const QString folder = m_work.filePath("stamps");
        QByteArray modified = stampedIodd("Stamp modified", false);
        modified.replace("Fixture Sensors", "Fixture Sensorz");
        QByteArray lineEnds = stampedIodd("Stamp line ends", true);
        lineEnds.replace("\r\n", "\n");
        IoddFixture unstamped;
        unstamped.productNameDefault = "Stamp none";
        QByteArray none = unstamped.toXml();
        none.replace(none.mid(none.indexOf("  <Stamp"),
                              none.indexOf("</Stamp>") + 9 - none.indexOf("  <Stamp")),
                     "");
        QVERIFY(!none.contains("Stamp crc"));
        const QList<QPair<QString, QByteArray>> files{{"intact", stampedIodd("Stamp intact", true)},
                                                      {"lineends", lineEnds},
                                                      {"modified", modified},
                                                      {"none", none}};
        for (const auto &file : files) {
            QVERIFY(writeFile(folder + '/' + file.first + '/' + file.first + ".xml", file.second));
            QVERIFY(writeFile(folder + '/' + file.first + "/Fixture-FX-pic.png", picture()));
            QVERIFY(writeFile(folder + '/' + file.first + "/Fixture-FX-icon.png", picture()));
        }
        if (m_app->getIoddModel()->getIoddSearchPath() != folder) {
            m_app->getIoddModel()->setIoddSearchPath(folder);
        }
        QVERIFY(scanned(*m_app->getIoddModel()));
        QCOMPARE(m_app->getIoddModel()->getCount(), 4);
        setDialogOpen(true);
        showProduct(product);

        if (text.contains("%1")) {
            const QByteArray stored =
                modified.mid(modified.indexOf("crc=\"") + 5, 20).split('"').first();
            QByteArray emptied = modified;
            emptied.replace("crc=\"" + stored + '"', "crc=\"\"");
            text = text.arg(QString(stored)).arg(zlibCrc32(emptied));
        }
        QObject *stamp = find("detailsStamp");
        QTRY_COMPARE(stamp->property("value").toString(), text);
        const QColor colour = stamp->property("valueColor").value<QColor>();
        QCOMPARE(colour == QColor("#c62828"), warning);
        QCOMPARE(find("detailsStampChecker")->property("value").toString(), checker);
        QTRY_COMPARE(find("detailsPicture")->property("status").toInt(), 1); // Image.Ready
        QVERIFY(m_driver.saveScreenshot("iodd-details-stamp-" + QString(QTest::currentDataTag())));
        setDialogOpen(false);
    }

    void theStampTranslates()
    {
        showProduct("Stamp modified");
        ApplicationSettings::instance()->setLanguage("de");
        QTRY_VERIFY(find("detailsStamp")->property("value").toString().startsWith("Verändert"));
        ApplicationSettings::instance()->setLanguage("fr");
        QTRY_VERIFY(find("detailsStamp")->property("value").toString().startsWith("Modifié"));
        ApplicationSettings::instance()->setLanguage("en");
    }
};

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    QTemporaryDir home;
    const QString emptyFolder = home.path() + "/IODDs";
    QDir().mkpath(emptyFolder);
    prepareProgram(app, emptyFolder);
    TestIoddImportViews test(&app, emptyFolder);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ioddimportviews.moc"
