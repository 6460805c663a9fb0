#include "app/application.h"
#include "base/applicationsettings.h"
#include "catalogue/ioddentry.h"
#include "catalogue/ioddlistmodel.h"
#include "tests/catalogue/cataloguescan.h"
#include "tests/catalogue/ioddfixture.h"
#include "tests/qml/viewtestsupport.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

    QFileDialog *openFolderChooser(const char *button)
    {
        QMetaObject::invokeMethod(find(button), "clicked");
        QFileDialog *fileDialog = nullptr;
        QTest::qWaitFor([&] { return (fileDialog = visibleFileDialog()) != nullptr; }, 5000);
        return fileDialog;
    }

    // Presses the dialog's accept button as a user would.
    static bool acceptFileDialog(QFileDialog *fileDialog)
    {
        auto *buttons = fileDialog->findChild<QDialogButtonBox *>("buttonBox");
        QPushButton *accept = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
        if (!accept || !accept->isEnabled()) {
            return false;
        }
        QTest::mouseClick(accept, Qt::LeftButton);
        return QTest::qWaitFor([&] { return !fileDialog->isVisible(); }, 5000);
    }

    static QString labelText(QWidget *parent, const char *objectName)
    {
        auto *label = parent->findChild<QLabel *>(objectName);
        return label ? label->text() : QStringLiteral("<missing>");
    }

    bool saveWidgetScreenshot(QWidget *widget, const QString &name)
    {
        QDir().mkpath(PARVELLA_SCREENSHOT_DIR);
        QTest::qWait(300);
        return widget->grab().save(QStringLiteral(PARVELLA_SCREENSHOT_DIR "/") + name + ".png");
    }

    // Clicks an item of the window in its middle.
    void clickItem(const char *objectName)
    {
        auto *item = qobject_cast<QQuickItem *>(find(objectName));
        QVERIFY(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    void setPopupOpen(const char *objectName, bool open)
    {
        QObject *popup = find(objectName);
        QVERIFY(popup);
        QMetaObject::invokeMethod(popup, open ? "open" : "close");
        QTRY_COMPARE(popup->property("opened").toBool(), open);
        QTRY_COMPARE(popup->property("visible").toBool(), open);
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

    // A failing test leaves neither another language nor another folder to the next ones.
    void cleanup()
    {
        if (ApplicationSettings::instance()->getLanguage() != QLatin1String("en")) {
            ApplicationSettings::instance()->setLanguage("en");
        }
        if (m_app->getIoddModel()->getIoddSearchPath() != m_emptyFolder) {
            m_app->getIoddModel()->setIoddSearchPath(m_emptyFolder);
        }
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
        // No adapter at all: what to plug in, and the group that opens the ports.
        QTRY_VERIFY(find("noAdapterHint")->property("visible").toBool());
        QVERIFY(textOf("noAdapterHint").startsWith("No IO-Link adapter found."));
        QVERIFY(textOf("noAdapterHint").contains("dialout"));
        QCOMPARE(textOf("footerDeviceAddress"), QString());
        QVERIFY(!find("footerSyncProgress")->property("visible").toBool());
        QVERIFY(find("settingsItem")->property("enabled").toBool());
        QVERIFY(find("aboutItem")->property("enabled").toBool());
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
            // Without the mnemonics' marks.
            const QString text =
                object->property(i == 0 || i == 2 ? "title" : "text").toString().remove('&');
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
        // Copied into a subfolder: no watch fires, the refresh button rescans.
        QVERIFY(writeFile(m_emptyFolder + "/sub/one.xml", IoddFixture().toXml()));
        QTest::qWait(300);
        QCOMPARE(m_app->getIoddModel()->getCount(), 0);
        QVERIFY(QMetaObject::invokeMethod(find("refreshButton"), "clicked"));
        QVERIFY(scanned(*m_app->getIoddModel()));
        QCOMPARE(m_app->getIoddModel()->getCount(), 1);
        QCOMPARE(textOf("ioddDialogFooter"), "Found 1 IODDs in " + m_emptyFolder);
        QTRY_VERIFY(find("ioddDetails")->property("visible").toBool());
        // The list that filled has its first row current, and the details show it.
        QTRY_COMPARE(find("ioddList")->property("currentIndex").toInt(), 0);
        QTRY_COMPARE(find("detailsProductName")->property("value").toString(),
                     QStringLiteral("FX 100 Distance"));

        QTemporaryDir other;
        QFileDialog *chooser = openFolderChooser("chooseFolderButton");
        QVERIFY(chooser);
        chooser->setDirectory(other.path());
        QVERIFY(acceptFileDialog(chooser));
        QCOMPARE(ApplicationSettings::instance()->getIoddSearchPath(), other.path());
        QCOMPARE(textOf("ioddDialogFooter"), "Found 0 IODDs in " + other.path());
        QVERIFY(find("noIoddsHint")->property("visible").toBool());
        m_app->getIoddModel()->setIoddSearchPath(m_emptyFolder);
        setDialogOpen(false);
    }

    // The chooser opens in the search folder, in the UI's language, and stores the folder the
    // user picked: the highlighted one or the typed one, not the one being browsed.
    void theFolderChooserStoresThePickedFolder_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("lookIn");
        QTest::addColumn<QString>("folderLabel");
        QTest::newRow("en") << "en"
                            << "Look in:"
                            << "Directory:";
        QTest::newRow("de") << "de"
                            << "Suchen in:"
                            << "Verzeichnis:";
        QTest::newRow("fr") << "fr"
                            << "Voir dans :"
                            << "Dossier :";
    }

    void theFolderChooserStoresThePickedFolder()
    {
        QFETCH(QString, language);
        QFETCH(QString, lookIn);
        QFETCH(QString, folderLabel);
        ApplicationSettings::instance()->setLanguage(language);
        QTemporaryDir top;
        QVERIFY(QDir(top.path()).mkpath("highlighted"));
        QVERIFY(QDir(top.path()).mkpath("typed"));
        m_app->getIoddModel()->setIoddSearchPath(top.path());
        setDialogOpen(true);

        QFileDialog *chooser = openFolderChooser("chooseFolderButton");
        QVERIFY(chooser);
        QCOMPARE(QDir(chooser->directory()).absolutePath(), top.path());
        // Qt's dialog takes the language switch from a posted event.
        QTRY_COMPARE(labelText(chooser, "lookInLabel"), lookIn);
        QTRY_COMPARE(labelText(chooser, "fileNameLabel"), folderLabel);
        chooser->selectFile(top.path() + "/highlighted");
        QVERIFY(saveWidgetScreenshot(chooser, "iodd-folder-chooser-" + language));
        QVERIFY(acceptFileDialog(chooser));
        QCOMPARE(ApplicationSettings::instance()->getIoddSearchPath(), top.path() + "/highlighted");

        // Opened again, it starts in the new search folder; a typed name counts as picked.
        m_app->getIoddModel()->setIoddSearchPath(top.path());
        chooser = openFolderChooser("chooseFolderButton");
        QVERIFY(chooser);
        QCOMPARE(QDir(chooser->directory()).absolutePath(), top.path());
        auto *nameEdit = chooser->findChild<QLineEdit *>("fileNameEdit");
        QVERIFY(nameEdit);
        QCOMPARE(nameEdit->text(), QString());
        QTest::keyClicks(nameEdit, "typed");
        QVERIFY(acceptFileDialog(chooser));
        QCOMPARE(ApplicationSettings::instance()->getIoddSearchPath(), top.path() + "/typed");

        // A search folder that does not exist yet (a new user's default) starts in its parent.
        m_app->getIoddModel()->setIoddSearchPath(top.path() + "/not-yet");
        chooser = openFolderChooser("chooseFolderButton");
        QVERIFY(chooser);
        QCOMPARE(QDir(chooser->directory()).absolutePath(), top.path());
        chooser->reject();
        QTRY_VERIFY(!visibleFileDialog());
        QCOMPARE(ApplicationSettings::instance()->getIoddSearchPath(), top.path() + "/not-yet");

        m_app->getIoddModel()->setIoddSearchPath(m_emptyFolder);
        ApplicationSettings::instance()->setLanguage("en");
        setDialogOpen(false);
    }

    // The pane shows what the list highlights: another folder's first IODD, or nothing.
    void theDetailsFollowAFolderChange()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        IoddFixture fixture;
        QVERIFY(writeFile(first.path() + "/first.xml", fixture.toXml()));
        fixture.productNameDefault = QStringLiteral("Second Sensor");
        fixture.variants[0].productId = QStringLiteral("FX-200");
        QVERIFY(writeFile(second.path() + "/second.xml", fixture.toXml()));

        QTemporaryDir empty;
        m_app->getIoddModel()->setIoddSearchPath(empty.path());
        QVERIFY(scanned(*m_app->getIoddModel()));
        setDialogOpen(true);
        m_app->getIoddModel()->setIoddSearchPath(first.path());
        QVERIFY(scanned(*m_app->getIoddModel()));
        QTRY_COMPARE(find("ioddList")->property("currentIndex").toInt(), 0);
        QTRY_COMPARE(find("detailsProductName")->property("value").toString(),
                     QStringLiteral("FX 100 Distance"));

        m_app->getIoddModel()->setIoddSearchPath(second.path());
        QVERIFY(scanned(*m_app->getIoddModel()));
        QTRY_COMPARE(find("ioddList")->property("currentIndex").toInt(), 0);
        QTRY_COMPARE(find("detailsProductName")->property("value").toString(),
                     QStringLiteral("Second Sensor"));
        QCOMPARE(find("detailsFiles")->property("count").toInt(), 1);

        m_app->getIoddModel()->setIoddSearchPath(empty.path());
        QVERIFY(scanned(*m_app->getIoddModel()));
        for (const char *value : {"detailsProductName", "detailsVendorName", "detailsIoddVersion",
                                  "detailsDeviceId", "detailsVendorId"}) {
            QCOMPARE(find(value)->property("value").toString(), QStringLiteral("Undefined"));
        }
        QCOMPARE(find("detailsFiles")->property("count").toInt(), 0);
        QCOMPARE(find("detailsPicture")->property("source").toUrl(), QUrl());
        ApplicationSettings::instance()->setLanguage("de");
        QCOMPARE(find("detailsProductName")->property("value").toString(),
                 QStringLiteral("Unbestimmt"));
        ApplicationSettings::instance()->setLanguage("en");

        // An IODD copied into the empty folder and a refresh: its row is current and shown.
        QVERIFY(writeFile(empty.path() + "/sub/copied.xml", IoddFixture().toXml()));
        QVERIFY(QMetaObject::invokeMethod(find("refreshButton"), "clicked"));
        QVERIFY(scanned(*m_app->getIoddModel()));
        QTRY_COMPARE(find("ioddList")->property("currentIndex").toInt(), 0);
        QTRY_COMPARE(find("detailsProductName")->property("value").toString(),
                     QStringLiteral("FX 100 Distance"));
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
        QVERIFY(scanned(*model));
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

        // A row whose package lacks the icon it names shows a generic one; a row with its icon
        // does not.
        int missing = -1;
        for (int i = 0; i < model->rowCount() && missing < 0; ++i) {
            if (!QFileInfo::exists(
                    qobject_cast<IODDEntry *>(model->getEntry(i))->getFirstDeviceIconPath())) {
                missing = i;
            }
        }
        QVERIFY(missing >= 0);
        for (const int shown : {missing, row}) {
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, shown),
                                      Q_ARG(int, 0)); // ListView.Beginning
            QQuickItem *delegate = nullptr;
            QVERIFY(QMetaObject::invokeMethod(
                list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, delegate), Q_ARG(int, shown)));
            QVERIFY(delegate);
            auto *icon = delegate->findChild<QQuickItem *>("ioddRowIcon");
            auto *noIcon = delegate->findChild<QQuickItem *>("ioddRowNoIcon");
            QVERIFY(icon && noIcon);
            QTRY_VERIFY(icon->property("status").toInt() != 2); // not Image.Loading
            QCOMPARE(noIcon->isVisible(), shown == missing);
            QCOMPARE(noIcon->property("status").toInt(), 1); // Image.Ready
        }
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, missing), Q_ARG(int, 0));
        QVERIFY(saveScreenshot("iodd-dialog-corpus-missing-icon"));

        // A rescan deletes the entries; the pane keeps what it showed.
        const QString shown = entry->getProductName();
        model->parseIODDs();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(find("detailsProductName")->property("value").toString(), shown);
        QVERIFY(scanned(*model));
        setDialogOpen(false);
    }

    void settingsOpenFromTheMenuWithoutChangingAnything()
    {
        QSignalSpy languageChanges(ApplicationSettings::instance(),
                                   &ApplicationSettings::languageChanged);
        QVERIFY(QMetaObject::invokeMethod(find("settingsItem"), "triggered"));
        QObject *dialog = find("settingsDialog");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(languageChanges.count(), 0);
        QCOMPARE(dialog->property("width").toInt(), 640);
        // Six rows of 64 pixels and their spacing, the header and the margins.
        QCOMPARE(dialog->property("height").toInt(), 560);
        QCOMPARE(textOf("settingsDialogTitle"), QStringLiteral("Settings"));
        // Each language by its own name.
        QCOMPARE(find("languageBox")->property("displayText").toString(),
                 QStringLiteral("English"));
        QCOMPARE(find("languageBox")->property("count").toInt(), 3);
        QCOMPARE(textOf("ioddDirectorySubtitle"), m_emptyFolder);
        QCOMPARE(textOf("recordingFolderSubtitle"),
                 QStringLiteral("Ask for a file at every recording"));
        QVERIFY(saveScreenshot("settings-dialog-en"));
    }

    void aChosenLanguageSwitchesTheWholeUi_data()
    {
        QTest::addColumn<int>("downKeys");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");
        // Title, a row title, two subtitles, the main window's footer.
        QTest::newRow("de") << 1 << "de"
                            << QStringList{"Einstellungen", "Sprache", "Debuggen deaktiviert",
                                           "Nur IO-Link Ger\u00e4te angezeigt", "Nicht verbunden"};
        QTest::newRow("fr") << 2 << "fr"
                            << QStringList{"Param\u00e8tres", "Langue",
                                           "D\u00e9bogage d\u00e9sactiv\u00e9",
                                           "Afficher uniquement les appareils IO-Link",
                                           "Non connect\u00e9"};
    }

    // Chosen with the keyboard in the combo box, as a user does; back to English at once too.
    void aChosenLanguageSwitchesTheWholeUi()
    {
        QFETCH(int, downKeys);
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        auto *box = qobject_cast<QQuickItem *>(find("languageBox"));
        box->forceActiveFocus();
        QCOMPARE(box->property("displayText").toString(), QStringLiteral("English"));
        for (int i = 0; i < downKeys; ++i) {
            QTest::keyClick(window(), Qt::Key_Down);
        }
        QTRY_COMPARE(ApplicationSettings::instance()->getLanguage(), language);
        QCOMPARE(box->property("displayText").toString(),
                 language == "de" ? QStringLiteral("Deutsch") : QStringLiteral("Fran\u00e7ais"));
        QCOMPARE(textOf("settingsDialogTitle"), texts.at(0));
        QCOMPARE(textOf("languageTitle"), texts.at(1));
        QCOMPARE(textOf("debugSubtitle"), texts.at(2));
        QCOMPARE(textOf("filterSubtitle"), texts.at(3));
        QCOMPARE(textOf("footerDeviceState"), texts.at(4));
        QVERIFY(saveScreenshot("settings-dialog-" + language));

        QTest::keyClick(window(), Qt::Key_Home);
        QTRY_COMPARE(ApplicationSettings::instance()->getLanguage(), QStringLiteral("en"));
        QCOMPARE(textOf("settingsDialogTitle"), QStringLiteral("Settings"));
        QCOMPARE(textOf("footerDeviceState"), QStringLiteral("Not connected"));
    }

    void theLanguageListOpensAndChoosesWithTheMouse()
    {
        clickItem("languageBox");
        auto *popup = find("languageBox")->property("popup").value<QObject *>();
        QVERIFY(popup);
        QTRY_VERIFY(popup->property("opened").toBool());
        QVERIFY(saveScreenshot("settings-language-list"));
        auto *list = qobject_cast<QQuickItem *>(popup->property("contentItem").value<QObject *>());
        QVERIFY(list);
        QQuickItem *french = nullptr;
        QVERIFY(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, french),
                                          Q_ARG(int, 2)));
        QVERIFY(french);
        QCOMPARE(french->property("text").toString(), QStringLiteral("Fran\u00e7ais"));
        const QPointF centre =
            french->mapToScene(QPointF(french->width() / 2, french->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QTRY_COMPARE(ApplicationSettings::instance()->getLanguage(), QStringLiteral("fr"));
        QTRY_VERIFY(!popup->property("visible").toBool());
        QCOMPARE(textOf("settingsDialogTitle"), QStringLiteral("Param\u00e8tres"));
    }

    void theCheckBoxesInvertTheirSettings_data()
    {
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<QByteArray>("subtitle");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("subtitles");
        QTest::newRow("filter") << QByteArray("filterBox") << QByteArray("filterSubtitle")
                                << QByteArray("filterUsbDevices") << "app/filterUsbDevices"
                                << QStringList{"Showing all USB devices",
                                               "Showing IOLink Devices only"};
        QTest::newRow("debug") << QByteArray("debugBox") << QByteArray("debugSubtitle")
                               << QByteArray("debugEnabled") << "app/debugEnabled"
                               << QStringList{"Debug enabled", "Debug disabled"};
        // The library learns where to trace at the start: this run traces nothing.
        QTest::newRow("trace") << QByteArray("traceBox") << QByteArray("traceSubtitle")
                               << QByteArray("traceTelegrams") << "app/traceTelegrams"
                               << QStringList{"Written to " +
                                                  ApplicationSettings::defaultTelegramTraceFile() +
                                                  " from the next start",
                                              "Not traced"};
    }

    void theCheckBoxesInvertTheirSettings()
    {
        QFETCH(QByteArray, box);
        QFETCH(QByteArray, subtitle);
        QFETCH(QByteArray, property);
        QFETCH(QString, key);
        QFETCH(QStringList, subtitles);
        ApplicationSettings *settings = ApplicationSettings::instance();
        const bool before = settings->property(property).toBool();
        clickItem(box);
        QCOMPARE(settings->property(property).toBool(), !before);
        QCOMPARE(find(box)->property("checked").toBool(), !before);
        QCOMPARE(textOf(subtitle), subtitles.at(0));
        QSettings store(QSettings::UserScope, m_app->organizationName(), m_app->applicationName());
        QCOMPARE(store.value(key).toBool(), !before);
        QVERIFY(saveScreenshot("settings-dialog-" + QString::fromLatin1(box)));

        clickItem(box);
        QCOMPARE(settings->property(property).toBool(), before);
        QCOMPARE(textOf(subtitle), subtitles.at(1));
        // After the clicks the box still follows the setting.
        settings->setProperty(property, !before);
        QCOMPARE(find(box)->property("checked").toBool(), !before);
        settings->setProperty(property, before);
        QCOMPARE(find(box)->property("checked").toBool(), before);
    }

    // The program tells the settings at its start which file it traces to.
    void theTraceRowShowsTheFileInUse()
    {
        ApplicationSettings *settings = ApplicationSettings::instance();
        QCOMPARE(textOf("traceSubtitle"), QStringLiteral("Not traced"));
        settings->setTelegramTraceInUse(QStringLiteral("/var/tmp/adapter.trace"));
        QCOMPARE(textOf("traceSubtitle"), QStringLiteral("Written to /var/tmp/adapter.trace"));
        QVERIFY(saveScreenshot("settings-dialog-trace"));
    }

    void theDirectoryRowShowsAChosenFolderAtOnce()
    {
        QTemporaryDir chosen;
        QFileDialog *chooser = openFolderChooser("ioddDirectoryButton");
        QVERIFY(chooser);
        QCOMPARE(QDir(chooser->directory()).absolutePath(), m_emptyFolder);
        chooser->setDirectory(chosen.path());
        QVERIFY(acceptFileDialog(chooser));
        QCOMPARE(ApplicationSettings::instance()->getIoddSearchPath(), chosen.path());
        QCOMPARE(textOf("ioddDirectorySubtitle"), chosen.path());
        QCOMPARE(m_app->getIoddModel()->getCount(), 0);
        m_app->getIoddModel()->setIoddSearchPath(m_emptyFolder);
        QCOMPARE(textOf("ioddDirectorySubtitle"), m_emptyFolder);
        QMetaObject::invokeMethod(find("settingsDialogClose"), "clicked");
        QTRY_VERIFY(!find("settingsDialog")->property("visible").toBool());
    }

    void aboutShowsVersionCopyrightAndMaker_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("en") << "en"
                            << "About";
        QTest::newRow("de") << "de"
                            << "\u00dcber";
        QTest::newRow("fr") << "fr"
                            << "\u00c0 propos de";
    }

    void aboutShowsVersionCopyrightAndMaker()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        ApplicationSettings::instance()->setLanguage(language);
        QVERIFY(QMetaObject::invokeMethod(find("aboutItem"), "triggered"));
        QObject *dialog = find("aboutDialog");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("width").toInt(), 640);
        QCOMPARE(textOf("aboutDialogTitle"), title);
        QTRY_COMPARE(find("aboutLogo")->property("status").toInt(), 1); // Image.Ready
        QCOMPARE(textOf("aboutVersion"), QStringLiteral("Version 3.0.0.1"));
        QCOMPARE(textOf("aboutCopyright"), ApplicationSettings::instance()->getCopyright());
        QVERIFY(textOf("aboutMaker").contains(">Norvane Messtechnik GmbH</a>"));

        // Top to bottom: logo, version, copyright, maker; all inside the dialog.
        qreal previousBottom = -1;
        for (const char *name : {"aboutLogo", "aboutVersion", "aboutCopyright", "aboutMaker"}) {
            auto *item = qobject_cast<QQuickItem *>(find(name));
            const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            QVERIFY2(box.top() >= previousBottom, name);
            QVERIFY2(item->height() > 0, name);
            previousBottom = box.bottom();
        }
        auto *dialogItem =
            qobject_cast<QQuickItem *>(dialog->property("contentItem").value<QObject *>());
        const QPointF dialogBottom = dialogItem->mapToScene(QPointF(0, dialogItem->height()));
        QVERIFY(previousBottom <= dialogBottom.y());
        QVERIFY(saveScreenshot("about-dialog-" + language));

        m_openedUrls.clear();
        clickItem("aboutLogo");
        QTRY_COMPARE(m_openedUrls.size(), 1);
        QCOMPARE(m_openedUrls.first(), QUrl("https://www.norvane-messtechnik.de"));
        QVERIFY(QMetaObject::invokeMethod(find("aboutMaker"), "linkActivated",
                                          Q_ARG(QString, "https://www.norvane-messtechnik.de")));
        QTRY_COMPARE(m_openedUrls.size(), 2);

        QMetaObject::invokeMethod(find("aboutDialogClose"), "clicked");
        QTRY_VERIFY(!dialog->property("visible").toBool());
        ApplicationSettings::instance()->setLanguage("en");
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
