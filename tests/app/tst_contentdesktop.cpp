#include "app/application.h"
#include "base/applicationsettings.h"
#include "devicemodel/iolinkwrapper.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QtTest>

// The real application with its desktop window, in the language stored before the start.
class TestContentDesktop : public QObject
{
    Q_OBJECT

public:
    explicit TestContentDesktop(Application *app)
        : m_app(app)
    {
    }

private:
    Application *m_app;
    QSize m_firstSize;

    QQuickWindow *window() const
    {
        const QList<QObject *> roots = m_app->getEngine()->rootObjects();
        return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
    }

    QString textOf(const char *objectName) const
    {
        QObject *item = window()->findChild<QObject *>(objectName);
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }

    void saveScreenshot(const QString &name)
    {
        QDir().mkpath(PARVELLA_SCREENSHOT_DIR);
        const QImage image = window()->grabWindow();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(QStringLiteral(PARVELLA_SCREENSHOT_DIR "/") + name + ".png"));
    }

private slots:
    void initTestCase()
    {
        m_app->initialize();
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        m_firstSize = window()->size();
    }

    // Not at the bare minimum on a large screen, never larger than the screen's free area
    // (unless that is smaller than the minimum), and kept through language switches.
    void opensAtAComfortableSizeThatFitsTheScreen()
    {
        const QRect free = window()->screen()->availableGeometry();
        const QRect frame = window()->geometry();
        QVERIFY(frame.width() >= 1024 && frame.height() >= 600);
        if (free.width() >= 1024 && free.height() >= 600) {
            QVERIFY2(free.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                          .arg(frame.x())
                                                          .arg(frame.y())
                                                          .arg(frame.width())
                                                          .arg(frame.height())));
        }
        if (free.width() >= 1400 && free.height() >= 900) {
            // Room for the whole IODD dialog (1200 x 800) below the header.
            QVERIFY(frame.width() >= 1280 && frame.height() >= 880);
        }
        QVERIFY(window()->minimumWidth() == 1024 && window()->minimumHeight() == 600);
    }

    void opensInTheStoredLanguageFromTheFirstFrame()
    {
        QCOMPARE(window()->title(), QStringLiteral("Parvella RAVavo Zured - Norvane GmbH"));
        QCOMPARE(textOf("footerDeviceState"), QStringLiteral("Nicht verbunden"));
        // Qt's own texts, as its file dialogs show them, follow from the first frame too.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"),
                 QStringLiteral("Suchen in:"));
        saveScreenshot("main-window-de");
    }

    // Queued connections and property types name the device model both ways.
    void deviceModelTypeIsRegistered()
    {
        const int pointerType = qMetaTypeId<IOLinkWrapper *>();
        QCOMPARE(QMetaType::type("IOLinkWrapper*"), pointerType);
        QCOMPARE(QMetaType::type("IOLinkWrapper"), pointerType);
    }

    void switchingLanguageRetranslatesAtOnce_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("lookIn");
        QTest::newRow("en") << "en"
                            << "Parvella RAVavo Zured - Norvane GmbH"
                            << "Not connected"
                            << "Look in:";
        QTest::newRow("fr") << "fr"
                            << "Parvella IO-Link Suite - Norvane GmbH"
                            << "Non connecté"
                            << "Voir dans :";
        QTest::newRow("de") << "de"
                            << "Parvella RAVavo Zured - Norvane GmbH"
                            << "Nicht verbunden"
                            << "Suchen in:";
        QTest::newRow("en again") << "en"
                                  << "Parvella RAVavo Zured - Norvane GmbH"
                                  << "Not connected"
                                  << "Look in:";
    }

    void switchingLanguageRetranslatesAtOnce()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, state);
        QFETCH(QString, lookIn);
        ApplicationSettings::instance()->setLanguage(language);
        QCOMPARE(window()->title(), title);
        QCOMPARE(textOf("footerDeviceState"), state);
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
        QCOMPARE(window()->size(), m_firstSize);
        QCOMPARE(textOf("footerStatusTitle"),
                 language == "fr" ? QStringLiteral("Statut:") : QStringLiteral("Status:"));
        saveScreenshot("main-window-" + language);
    }

    void exitEndsTheEventLoop()
    {
        QTimer::singleShot(0, window(), [this] { window()->close(); });
        QTimer::singleShot(10000, m_app, [] { QCoreApplication::exit(1); });
        QCOMPARE(m_app->exec(), 0);
    }
};

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    {
        QSettings store(QSettings::UserScope, app.organizationName(), app.applicationName());
        store.setValue("app/language", "de");
        store.sync();
    }
    QQuickStyle::setStyle("Material");
    TestContentDesktop test(&app);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_contentdesktop.moc"
