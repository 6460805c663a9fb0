#include "app/application.h"
#include "app/applicationsettings.h"
#include "catalogue/ioddentry.h"
#include "catalogue/ioddlistmodel.h"
#include "tests/catalogue/ioddfixture.h"

#include <QDesktopServices>
#include <QQmlApplicationEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

// The main window and the IODD management dialog of the real application.
class TestDesktopShell : public QObject
{
    Q_OBJECT

public:
    TestDesktopShell(Application *app, const QString &emptyFolder)
        : m_app(app)
        , m_emptyFolder(emptyFolder)
    {
    }

public slots:
    void openUrl(const QUrl &url) { m_openedUrls << url; }

private:
    Application *m_app;
    QString m_emptyFolder;
    QList<QUrl> m_openedUrls;

    QQuickWindow *window() const
    {
        const QList<QObject *> roots = m_app->getEngine()->rootObjects();
        return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
    }

    QObject *find(const char *objectName) const
    {
        QObject *object = window()->findChild<QObject *>(objectName);
        if (!object) {
            qWarning() << "no object" << objectName;
        }
        return object;
    }

    QString textOf(const char *objectName) const
    {
        QObject *object = find(objectName);
        return object ? object->property("text").toString() : QStringLiteral("<missing>");
    }

    QObject *dialog() const { return find("ioddDialog"); }

    bool saveScreenshot(const QString &name)
    {
        QDir().mkpath(PARVELLA_SCREENSHOT_DIR);
        QTest::qWait(300);
        const QImage image = window()->grabWindow();
        return !image.isNull() &&
               image.save(QStringLiteral(PARVELLA_SCREENSHOT_DIR "/") + name + ".png");
    }

    void setDialogOpen(bool open)
    {
        QMetaObject::invokeMethod(dialog(), open ? "open" : "close");
        QTRY_COMPARE(dialog()->property("opened").toBool(), open);
        QTRY_COMPARE(dialog()->property("visible").toBool(), open);
    }

private slots:
    void initTestCase()
    {
        QDesktopServices::setUrlHandler("https", this, "openUrl");
        m_app->initialize();
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        // Room for the whole dialog in the screenshots.
        window()->resize(1400, 900);
        QTRY_COMPARE(window()->width(), 1400);
    }

    void theDialogOpensByItselfOverAnEmptyCatalogue()
    {
        QTRY_VERIFY(dialog()->property("opened").toBool());
        QCOMPARE(textOf("ioddDialogTitle"), QStringLiteral("IODD Management"));
        QVERIFY(find("noIoddsHint")->property("visible").toBool());
        QVERIFY(!find("ioddDetails")->property("visible").toBool());
        QCOMPARE(textOf("noIoddsTitle"), QStringLiteral("No IODDs found in current search path"));
        QVERIFY(textOf("noIoddsText").startsWith("Please install the Norvane IODD package"));
        QCOMPARE(textOf("ioddDialogFooter"), "Found 0 IODDs in " + m_emptyFolder);
        QVERIFY(saveScreenshot("iodd-dialog-empty"));
    }

    void theCloseButtonClosesTheDialog()
    {
        QMetaObject::invokeMethod(find("ioddDialogClose"), "clicked");
        QTRY_VERIFY(!dialog()->property("visible").toBool());
    }

    void windowColours()
    {
        auto *pane = qobject_cast<QQuickItem *>(find("devicesPane"));
        QVERIFY(pane);
        const QPointF topLeft = pane->mapToScene(QPointF(0, 0));
        const QImage image = window()->grabWindow();
        const auto colourAt = [&](qreal x, qreal y) {
            return image.pixelColor(QPointF(x, y).toPoint());
        };
        QCOMPARE(colourAt(200, topLeft.y() - 24), QColor("black"));
        QCOMPARE(colourAt(200, topLeft.y() + 300), QColor("white"));
        QCOMPARE(colourAt(200, window()->height() - 4), QColor("white"));
        QCOMPARE(colourAt(topLeft.x() + pane->width() + 300, topLeft.y() + 300), QColor("#f4f4f4"));
        // The header's shadow falls on the white pane below it.
        QVERIFY(colourAt(200, topLeft.y() + 1).lightness() < 250);
    }

    void withoutDeviceOnlyIdentificationIsShown()
    {
        const QList<QPair<const char *, bool>> tabs{
            {"tabIdentification", true}, {"tabSmartAdjust", false}, {"tabQuickstart", false},
            {"tabDiagnosis", false},     {"tabParameters", false},  {"tabProcessData", false}};
        for (const auto &tab : tabs) {
            QObject *button = find(tab.first);
            QVERIFY(button);
            QVERIFY2(button->property("visible").toBool() == tab.second, tab.first);
            QVERIFY2((button->property("width").toReal() > 0) == tab.second, tab.first);
        }
        QCOMPARE(find("tabBar")->property("currentIndex").toInt(), 0);
        QCOMPARE(textOf("footerDeviceAddress"), QString());
        QVERIFY(!find("footerSyncProgress")->property("visible").toBool());
        QCOMPARE(find("settingsItem")->property("enabled").toBool(), false);
        QCOMPARE(find("headerLogo")->property("status").toInt(), 1); // Image.Ready
    }

    void mainWindowInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");
        const QStringList objects{"fileMenu",         "manageIoddsItem",   "helpMenu",
                                  "checkUpdatesItem", "tabIdentification", "footerDeviceState"};
        QTest::newRow("en") << "en" << QStringList{"File",           "Manage IODDs",
                                                   "Help",           "Check for Updates",
                                                   "Identification", "Not connected"};
        QTest::newRow("de") << "de" << QStringList{"Datei",
                                                   "IODDs verwalten",
                                                   "Hilfe",
                                                   "Nach Updates suchen",
                                                   "Identifikationsdaten",
                                                   "Nicht verbunden"};
        QTest::newRow("fr") << "fr"
                            << QStringList{"Fichier",        "G\u00e9rer les IODD",
                                           "Aide",           "Rechercher les mises \u00e0 jour",
                                           "Identification", "Non connect\u00e9"};
    }

    void mainWindowInEveryLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        ApplicationSettings::instance()->setLanguage(language);
        const char *objects[] = {"fileMenu",         "manageIoddsItem",   "helpMenu",
                                 "checkUpdatesItem", "tabIdentification", "footerDeviceState"};
        for (int i = 0; i < texts.size(); ++i) {
            QObject *object = find(objects[i]);
            QVERIFY(object);
            const QString text = object->property(i == 0 || i == 2 ? "title" : "text").toString();
            QCOMPARE(text, texts.at(i));
        }
        QVERIFY(saveScreenshot("main-window-no-device-" + language));
    }

    void theFileMenuOpens()
    {
        QObject *menu = find("fileMenu");
        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
        QVERIFY(saveScreenshot("main-window-file-menu"));
        QMetaObject::invokeMethod(menu, "close");
        QTRY_VERIFY(!menu->property("visible").toBool());
    }

    void checkForUpdatesOpensTheDownloadsPage()
    {
        m_openedUrls.clear();
        QVERIFY(QMetaObject::invokeMethod(find("checkUpdatesItem"), "triggered"));
        QTRY_COMPARE(m_openedUrls.size(), 1);
        QCOMPARE(m_openedUrls.first(), QUrl("https://www.norvane-messtechnik.de/downloads"));
    }

    void theDialogTranslatesItsTexts()
    {
        ApplicationSettings::instance()->setLanguage("de");
        setDialogOpen(true);
        QCOMPARE(textOf("ioddDialogTitle"), QStringLiteral("IODD Verwaltung"));
        QCOMPARE(textOf("noIoddsTitle"),
                 QStringLiteral("Keine IODDs im aktuellen Suchpfad gefunden"));
        QCOMPARE(textOf("ioddDialogFooter"), "Gefunden 0 IODDs in " + m_emptyFolder);
        QVERIFY(saveScreenshot("iodd-dialog-empty-de"));
        ApplicationSettings::instance()->setLanguage("en");
        setDialogOpen(false);
    }

    void refreshAndAnotherFolder()
    {
        setDialogOpen(true);
        QObject *folderDialog = find("ioddFolderDialog");
        QVERIFY(folderDialog);
        QCOMPARE(folderDialog->property("folder").toUrl(), QUrl::fromLocalFile(m_emptyFolder));

        // Copied into a subfolder: no watch fires, the refresh button rescans.
        QVERIFY(writeFile(m_emptyFolder + "/sub/one.xml", IoddFixture().toXml()));
        QTest::qWait(300);
        QCOMPARE(m_app->getIoddModel()->getCount(), 0);
        QVERIFY(QMetaObject::invokeMethod(find("refreshButton"), "clicked"));
        QCOMPARE(m_app->getIoddModel()->getCount(), 1);
        QCOMPARE(textOf("ioddDialogFooter"), "Found 1 IODDs in " + m_emptyFolder);
        QTRY_VERIFY(find("ioddDetails")->property("visible").toBool());
        find("ioddList")->setProperty("currentIndex", 0);
        QCOMPARE(find("detailsProductName")->property("value").toString(),
                 QStringLiteral("FX 100 Distance"));

        QTemporaryDir other;
        QVERIFY(QMetaObject::invokeMethod(dialog(), "chooseFolder",
                                          Q_ARG(QVariant, QUrl::fromLocalFile(other.path()))));
        QCOMPARE(ApplicationSettings::instance()->getIoddSearchPath(), other.path());
        QCOMPARE(textOf("ioddDialogFooter"), "Found 0 IODDs in " + other.path());
        QVERIFY(find("noIoddsHint")->property("visible").toBool());
        setDialogOpen(false);
    }

    void theDialogOverTheCorpus()
    {
        const QString corpus = QStringLiteral(PARVELLA_SHARED_DIR "/iodd-corpus");
        if (!QFileInfo(corpus).isDir()) {
            QSKIP("no IODD corpus beside the project");
        }
        m_app->getIoddModel()->setIoddSearchPath(QFileInfo(corpus).absoluteFilePath());
        IODDListModel *model = m_app->getIoddModel();
        int row = -1;
        for (int i = 0; i < model->rowCount(); ++i) {
            auto *entry = qobject_cast<IODDEntry *>(model->getEntry(i));
            if (entry->isValid() && QFileInfo::exists(entry->getFirstDeviceSymbolPath()) &&
                QFileInfo::exists(entry->getFirstDeviceIconPath())) {
                row = i;
                break;
            }
        }
        QVERIFY(row >= 0);
        auto *entry = qobject_cast<IODDEntry *>(model->getEntry(row));

        setDialogOpen(true);
        QObject *list = find("ioddList");
        list->setProperty("currentIndex", row);
        QCOMPARE(find("detailsProductName")->property("value").toString(), entry->getProductName());
        QCOMPARE(find("detailsVendorName")->property("value").toString(), entry->getVendorName());
        QCOMPARE(find("detailsIoddVersion")->property("value").toString(),
                 entry->getIODDVersion() + ", " + entry->getIODDReleaseDate());
        QCOMPARE(find("detailsDeviceId")->property("value").toString(),
                 QString::number(entry->getDeviceId()));
        QCOMPARE(find("detailsVendorId")->property("value").toString(),
                 QString::number(entry->getVendorId()));
        QObject *picture = find("detailsPicture");
        QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
        QCOMPARE(picture->property("source").toUrl().toLocalFile(),
                 entry->getFirstDeviceSymbolPath());
        QCOMPARE(textOf("ioddDialogFooter"), QStringLiteral("Found %1 IODDs in %2")
                                                 .arg(model->getCount())
                                                 .arg(QFileInfo(corpus).absoluteFilePath()));
        QVERIFY(saveScreenshot("iodd-dialog-corpus"));

        // A rescan deletes the entries; the pane keeps what it showed.
        const QString shown = entry->getProductName();
        model->parseIODDs();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(find("detailsProductName")->property("value").toString(), shown);
        setDialogOpen(false);
    }

    void exitQuitsOnTheNextTurn()
    {
        QVERIFY(QMetaObject::invokeMethod(find("exitItem"), "triggered"));
        QTimer::singleShot(10000, m_app, [] { QCoreApplication::exit(1); });
        QCOMPARE(m_app->exec(), 0);
    }
};

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    QTemporaryDir home;
    const QString emptyFolder = home.path() + "/IODDs";
    // The subfolder exists before the start, so that copying into it later changes nothing
    // that the folder watch sees.
    QDir().mkpath(emptyFolder + "/sub");
    {
        QSettings store(QSettings::UserScope, app.organizationName(), app.applicationName());
        store.setValue("app/language", "en");
        store.setValue("iodd/searchPath", emptyFolder);
        store.sync();
    }
    QQuickStyle::setStyle("Material");
    TestDesktopShell test(&app, emptyFolder);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktopshell.moc"
