#include "app/application.h"
#include "base/applicationsettings.h"
#include "devicemodel/iolinkwrapper.h"
#include "devices/deviceslistmodel.h"
#include "devices/iolinkdevice.h"
#include "tests/qml/corpussensors.h"

#include <QQmlProperty>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using namespace CorpusViews;

namespace {

// Sensors of other makers with the inputs the views must show: a number with single values
// beside its range (IO-Link-09), write-only command buttons and a write-only text (STEGO).
const QString simpleDatatypes =
    QStringLiteral("iolinkcommunity/IO-Link-09-AllSimpleDatatypesDevice-20240824-IODD1.1.xml");
const QString stego = QStringLiteral("stego/STEGO-SmartSensor-CSS014-08-20190726-IODD1.1.xml");

SimulatedPort *portOf(const QString &relative)
{
    for (const CorpusSensor &sensor : sensors()) {
        if (sensor.relative == relative) {
            return sensor.port.get();
        }
    }
    return nullptr;
}

} // namespace

// The new inputs in the views, with sensors made from corpus IODDs, connected through the
// device list as a user connects them, in each language: a number with single values beside
// its range, a refused number, write-only buttons and a write-only text.
class TestCorpusParameterViews : public QObject
{
    Q_OBJECT

public:
    explicit TestCorpusParameterViews(Application *app)
        : m_app(app)
        , m_driver(app)
    {
    }

private:
    Application *m_app;
    MainWindowDriver m_driver;

    DevicesListModel *devices() const { return m_app->getDevicesModel(); }

    QQuickItem *rowOf(const QString &portPath) const { return deviceRowOf(m_driver, portPath); }

    IOLinkDevice *connectSensor(SimulatedPort *port)
    {
        QQuickItem *row = nullptr;
        QQuickItem *button = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    return (row = rowOf(port->path)) &&
                           (button = m_driver.item("deviceButton", row)) && button->isVisible() &&
                           button->isEnabled();
                },
                60000)) {
            return nullptr;
        }
        m_driver.click(button);
        if (!QTest::qWaitFor(
                [&] {
                    return devices()->getCurrentDevice() &&
                           devices()->getCurrentDevice()->getState() == "connected";
                },
                60000)) {
            return nullptr;
        }
        return devices()->getCurrentDevice();
    }

    void disconnectSensor(SimulatedPort *port)
    {
        m_driver.click(m_driver.item("deviceButton", rowOf(port->path)));
        QTRY_VERIFY_WITH_TIMEOUT(!devices()->getCurrentDevice(), 20000);
    }

    void setLanguage(IOLinkDevice *device, const QString &language)
    {
        ApplicationSettings::instance()->setLanguage(language);
        device->setLanguage(language);
        QTest::qWait(200);
    }

    // The row of an entry with the text id on one of the pages (parameters, diagnosis, ...),
    // its sub-menus opened on the way as a user opens them; the page is left shown.
    QQuickItem *findRow(const QString &textId, const std::function<bool(QQuickItem *)> &matches)
    {
        const QList<QPair<int, const char *>> pages{{4, "parametersPageList"},
                                                    {3, "diagnosisPageList"}};
        for (const auto &page : pages) {
            m_driver.find("tabBar")->setProperty("currentIndex", page.first);
            QTest::qWait(300);
            QQuickItem *list = m_driver.item(page.second);
            if (!list) {
                continue;
            }
            for (int round = 0; round < 5; ++round) {
                for (QQuickItem *row : MainWindowDriver::descendants(list)) {
                    QObject *entry = row->property("entry").value<QObject *>();
                    if (entry && row->property("textRevision").isValid() && row->isVisible() &&
                        entry->property("textId").toString() == textId && matches(row)) {
                        MainWindowDriver::scrollTo(list, row);
                        return row;
                    }
                }
                bool opened = false;
                for (QQuickItem *pane : MainWindowDriver::descendants(list, "subMenuPane")) {
                    if (pane->property("foldable").toBool() &&
                        !pane->property("expanded").toBool()) {
                        pane->setProperty("expanded", true);
                        opened = true;
                    }
                }
                if (!opened) {
                    break;
                }
                QTest::qWait(300);
            }
        }
        return nullptr;
    }

    static bool any(QQuickItem *) { return true; }

    QString note(QQuickItem *row) const
    {
        QQuickItem *label = m_driver.item("entryNote", row);
        return label && label->isVisible() ? label->property("text").toString() : QString();
    }

    void typeNumber(QQuickItem *row, const char *fieldName, const QString &text)
    {
        QQuickItem *numberField = m_driver.item(fieldName, row);
        QVERIFY(numberField);
        QQuickItem *field = m_driver.item("numberField", numberField);
        QVERIFY(field && field->isEnabled());
        field->setProperty("text", text);
        m_driver.click(m_driver.item("numberOk", numberField));
    }

private slots:
    void initTestCase()
    {
        if (sensors().empty()) {
            QSKIP("no IODD corpus in the shared folder");
        }
        m_driver.openMainWindow();
    }

    void cleanupTestCase() { ApplicationSettings::instance()->setLanguage("en"); }

    // A failed row leaves no sensor connected for the next.
    void cleanup()
    {
        IOLinkDevice *device = devices()->getCurrentDevice();
        if (!device) {
            return;
        }
        for (const CorpusSensor &sensor : sensors()) {
            if (sensor.port->path.endsWith(device->getAddress().section('/', -1))) {
                disconnectSensor(sensor.port.get());
                return;
            }
        }
    }

    void selectionOrNumber_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("otherValue");
        QTest::newRow("en") << "en"
                            << "Other value";
        QTest::newRow("de") << "de"
                            << "Anderer Wert";
        QTest::newRow("fr") << "fr"
                            << "Autre valeur";
    }

    // V_X_ParamU16: "disabled" (0), "max value" (1000) or any of 1 to 999 (shown × 0.01).
    // Each choice and each accepted number is one write of exactly that value.
    void selectionOrNumber()
    {
        QFETCH(QString, language);
        QFETCH(QString, otherValue);
        SimulatedPort *port = portOf(simpleDatatypes);
        QVERIFY(port);
        IOLinkDevice *device = connectSensor(port);
        QVERIFY(device);
        setLanguage(device, language);
        QQuickItem *row = findRow("TN_V_X_ParamU16", [this](QQuickItem *candidate) {
            return m_driver.item("selectionOrNumberComboBox", candidate) != nullptr;
        });
        QVERIFY(row);
        QQuickItem *combo = m_driver.item("selectionOrNumberComboBox", row);
        QTRY_VERIFY(combo->isEnabled());
        const QStringList texts = combo->property("model").toStringList();
        QCOMPARE(texts.size(), 3);
        QCOMPARE(texts.last(), otherValue);
        const QString maxValue = device->getIOLinkWrapper()->translate("TN_SV_X_ParamU16_maxvalue");
        QCOMPARE(texts.at(1), maxValue);

        port->sim().clearExchanges();
        QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, 1));
        QTRY_COMPARE_WITH_TIMEOUT(port->isduWrites(67), 1, 10000);
        QCOMPARE(port->sensorValue(67).toHex(), QByteArray("03e8"));
        QTRY_COMPARE(combo->property("displayText").toString(), maxValue);

        typeNumber(row, "selectionOrNumberField", QLocale(language).toString(2.5, 'f', 2));
        QTRY_COMPARE_WITH_TIMEOUT(port->isduWrites(67), 2, 10000);
        QCOMPARE(port->sensorValue(67).toHex(), QByteArray("00fa"));
        QTRY_COMPARE(combo->property("displayText").toString(), otherValue);
        QVERIFY(m_driver.saveScreenshot("parameters-selection-or-number-" + language));

        // Beyond the range: refused where it is typed, nothing written.
        typeNumber(row, "selectionOrNumberField", QLocale(language).toString(12.5, 'f', 2));
        QTest::qWait(500);
        QCOMPARE(port->isduWrites(67), 2);
        QCOMPARE(port->isduReads(67), 0);
        QVERIFY(m_driver.saveScreenshot("parameters-selection-or-number-refused-" + language));
        disconnectSensor(port);
    }

    void writeOnlyInputs_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("writeOnly");
        QTest::newRow("en") << "en"
                            << "Write-only: the sensor does not give this value back.";
        QTest::newRow("de") << "de"
                            << "Nur schreibbar: Der Sensor gibt diesen Wert nicht zurück.";
        QTest::newRow("fr") << "fr"
                            << "Écriture seule : le capteur ne renvoie pas cette valeur.";
    }

    // STEGO's reset menu: a write-only text, usable without a value read and said to be
    // write-only, and write-only command buttons; each sends one write, nothing is read.
    void writeOnlyInputs()
    {
        QFETCH(QString, language);
        QFETCH(QString, writeOnly);
        SimulatedPort *port = portOf(stego);
        QVERIFY(port);
        IOLinkDevice *device = connectSensor(port);
        QVERIFY(device);
        setLanguage(device, language);
        QCOMPARE(port->isduReads(4000), 0);
        QCOMPARE(port->isduReads(4001), 0);

        QQuickItem *password = findRow("TN_V_Production_Password", any);
        QVERIFY(password);
        QTRY_COMPARE(note(password), writeOnly);
        QQuickItem *page = password;
        while (page && !page->objectName().endsWith("PageList")) {
            page = page->parentItem();
        }
        QVERIFY(page);
        const QStringList overlaps = MainWindowDriver::notesOverOtherTexts(page);
        QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(", ")));
        QQuickItem *field = m_driver.item("textEditField", password);
        QVERIFY(field && field->isEnabled());
        port->sim().clearExchanges();
        field->setProperty("text", "s3cret");
        m_driver.click(m_driver.item("textEditOk", password));
        QTRY_COMPARE_WITH_TIMEOUT(port->isduWrites(4000), 1, 10000);
        QCOMPARE(port->isduWritten(4000).first().left(6), QByteArray("s3cret"));

        const QString resetCounters = device->getIOLinkWrapper()->translate(
            "TN_V_Production_Command_ResetParSetOperate_Counters");
        QQuickItem *command = findRow("TN_V_Production_Command", [&](QQuickItem *candidate) {
            QObject *entry = candidate->property("entry").value<QObject *>();
            return entry->property("buttonValue").toInt() == 4;
        });
        QVERIFY(command);
        QCOMPARE(note(command), QString());
        QQuickItem *button = m_driver.item("commandButton", command);
        QVERIFY(button);
        QCOMPARE(button->property("contentItem").value<QQuickItem *>()->property("text").toString(),
                 resetCounters);
        m_driver.click(button);
        // A reset asks first; the user sends it.
        QObject *confirmation = m_driver.find("commandConfirmation", command);
        QVERIFY(confirmation);
        if (confirmation->property("opened").toBool() ||
            confirmation->property("visible").toBool()) {
            QVERIFY(m_driver.saveScreenshot("write-only-confirmation-" + language));
            QMetaObject::invokeMethod(confirmation, "accept");
        }
        QTRY_COMPARE_WITH_TIMEOUT(port->isduWrites(4001), 1, 10000);
        QCOMPARE(port->isduWritten(4001).first().toHex(), QByteArray("04"));
        QTest::qWait(500);
        QCOMPARE(port->isduWrites(4000), 1);
        QCOMPARE(port->isduWrites(4001), 1);
        QCOMPARE(port->isduReads(4000), 0);
        QCOMPARE(port->isduReads(4001), 0);
        QVERIFY(m_driver.saveScreenshot("write-only-" + language));
        disconnectSensor(port);
    }

    void timeText_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("refused");
        QTest::newRow("en") << "en"
                            << "Enter a date and time in UTC between 1900 and 2036, such as "
                               "2027-01-03T11:55:00.25Z.";
        QTest::newRow("de") << "de"
                            << "Geben Sie ein Datum mit Uhrzeit in UTC zwischen 1900 und 2036 "
                               "ein, etwa 2027-01-03T11:55:00.25Z.";
        QTest::newRow("fr") << "fr"
                            << "Saisissez une date et une heure UTC entre 1900 et 2036, par "
                               "exemple 2027-01-03T11:55:00.25Z.";
    }

    // V_X_ParamTime (TimeT): its text field shows the sensor's time, a typed time is one write
    // of its 8 octets, a text that is no time is refused with a message and not written.
    void timeText()
    {
        QFETCH(QString, language);
        QFETCH(QString, refused);
        SimulatedPort *port = portOf(simpleDatatypes);
        QVERIFY(port);
        // The time of the IODD's default, also after an earlier row wrote another.
        QCOMPARE(port->changeOnSensor(71, 0, QByteArray::fromHex("e3c26eda9126e979")), uint16_t(0));
        IOLinkDevice *device = connectSensor(port);
        QVERIFY(device);
        setLanguage(device, language);
        QQuickItem *row = findRow("TN_V_X_ParamTime", [this](QQuickItem *candidate) {
            return m_driver.item("textEditField", candidate) != nullptr;
        });
        QVERIFY(row);
        QQuickItem *field = m_driver.item("textEditField", row);
        QTRY_COMPARE(field->property("text").toString(), QString("2021-02-01T12:13:14.567Z"));

        port->sim().clearExchanges();
        field->setProperty("text", "2027-01-03T11:55:00.25Z");
        m_driver.click(m_driver.item("textEditOk", row));
        QTRY_COMPARE_WITH_TIMEOUT(port->isduWrites(71), 1, 10000);
        QCOMPARE(port->sensorValue(71).toHex(), QByteArray("eee4b59440000000"));
        QVERIFY(m_driver.saveScreenshot("parameters-time-" + language));

        field->setProperty("text", "2027-01-03 11:55");
        m_driver.click(m_driver.item("textEditOk", row));
        QTRY_COMPARE(note(row), refused);
        QVERIFY(m_driver.saveScreenshot("parameters-time-refused-" + language));
        QTest::qWait(300);
        QCOMPARE(port->isduWrites(71), 1);
        disconnectSensor(port);
    }
};

int main(int argc, char *argv[])
{
    qputenv("PARVELLA_SYSTEM_PORTS", "0");
    Application app(argc, argv);
    QTemporaryDir home;
    const QString catalogue = home.filePath("IODDs");
    QStringList ports;
    if (QFileInfo(corpusFolder()).isDir()) {
        for (const QString &iodd : {simpleDatatypes, stego}) {
            if (!startSensor(iodd, catalogue, home.path())) {
                qCritical() << "no simulated sensor for" << iodd;
                return 1;
            }
            ports << sensors().back().port->path;
        }
    }
    qputenv("PARVELLA_EXTRA_PORTS", ports.join(':').toLocal8Bit());
    prepareProgram(app, catalogue);
    TestCorpusParameterViews test(&app);
    const int result = QTest::qExec(&test, argc, argv);
    sensors().clear();
    return result;
}

#include "tst_corpusparameterviews.moc"
