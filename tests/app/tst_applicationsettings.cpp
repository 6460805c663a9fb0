#include "app/application.h"
#include "base/applicationsettings.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

// The store lives below the test's own XDG_CONFIG_HOME (see parvella_add_test).
class TestApplicationSettings : public QObject
{
    Q_OBJECT

private:
    static QSettings storeAsWritten()
    {
        return QSettings(QSettings::UserScope, QCoreApplication::organizationName(),
                         QCoreApplication::applicationName());
    }

private slots:
    void initTestCase()
    {
        // Start from an empty store; the settings object reads the debug flag only once.
        QSettings store = storeAsWritten();
        store.clear();
        store.sync();
    }

    void emptyStoreGivesDefaults()
    {
        ApplicationSettings *settings = ApplicationSettings::instance();
        QCOMPARE(settings->getIoddSearchPath(), QDir::homePath() + "/IODDs");
        QCOMPARE(settings->getFilterUsbDevices(), true);
        QCOMPARE(settings->getDebugEnabled(), false);
        QCOMPARE(settings->getLanguage(), QStringLiteral("en"));
        QCOMPARE(settings->getTraceTelegrams(), false);
        // Until the program tells which file it traces to, the one the setting would write.
        QVERIFY(!settings->isTelegramTraceActive());
        QCOMPARE(settings->getTelegramTraceFile(), ApplicationSettings::defaultTelegramTraceFile());
        QVERIFY(settings->getTelegramTraceFile().endsWith(
            "/Norvane Messtechnik GmbH/parvellaapp/telegrams.trace"));
        QCOMPARE(settings->getLanguages(), QStringList({"en", "de", "fr"}));
        QVERIFY(settings->getCopyright().contains("Norvane Messtechnik GmbH"));
        QVERIFY(!settings->isMobile());
        QVERIFY(ApplicationSettings::instance() == settings);
    }

    void propertiesAsTheUiSeesThem()
    {
        ApplicationSettings *settings = ApplicationSettings::instance();
        QCOMPARE(settings->property("language").toString(), settings->getLanguage());
        QCOMPARE(settings->property("languages").toStringList().size(), 3);
        QVERIFY(settings->setProperty("filterUsbDevices", false));
        QCOMPARE(settings->getFilterUsbDevices(), false);
        settings->setFilterUsbDevices(true);
        // The search path is written only through setIoddSearchPath.
        QVERIFY(!settings->setProperty("ioddSearchPath", "/elsewhere"));
    }

    void writersPersistAndSignalEvenWhenUnchanged_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("language") << "language"
                                  << "app/language" << QVariant("de");
        QTest::newRow("filter") << "filterUsbDevices"
                                << "app/filterUsbDevices" << QVariant(false);
        QTest::newRow("debug") << "debugEnabled"
                               << "app/debugEnabled" << QVariant(true);
        QTest::newRow("trace") << "traceTelegrams"
                               << "app/traceTelegrams" << QVariant(true);
        QTest::newRow("search path") << "ioddSearchPath"
                                     << "iodd/searchPath" << QVariant("/tmp/some iodds");
    }

    void writersPersistAndSignalEvenWhenUnchanged()
    {
        QFETCH(QString, property);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        ApplicationSettings *settings = ApplicationSettings::instance();
        const QByteArray signalName = "2" + property.toLatin1() + "Changed()";
        QSignalSpy spy(settings, signalName.constData());

        auto write = [&] {
            if (property == "ioddSearchPath") {
                settings->setIoddSearchPath(value.toString());
            } else {
                QVERIFY(settings->setProperty(property.toLatin1(), value));
            }
        };
        write();
        write();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(settings->property(property.toLatin1()), value);

        // The search path reaches the file when QSettings writes it out by itself; the other
        // writers synchronise at once.
        if (property != "ioddSearchPath") {
            QCOMPARE(storeAsWritten().value(key), value);
        }
    }
};

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    TestApplicationSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_applicationsettings.moc"
