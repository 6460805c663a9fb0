#include "communication/communicationtask.h"
#include "devicemodel/commandconfirmation.h"
#include "menus/menuentry.h"
#include "menus/menuentrysystemcommand.h"
#include "tests/devicemodel/devicemodeltestsupport.h"
#include "variables/variablewrapper.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace DeviceModelTest;

// What the parameter pages take from the device model: the commands to confirm, a page read
// again, and the entries a search finds.
class TestMenuPages : public QObject
{
    Q_OBJECT

private:
    static MenuEntrySystemCommand *command(const IOLinkWrapper &model, quint32 buttonValue)
    {
        for (MenuEntry *candidate : model.getMenuEntries()) {
            auto *command = qobject_cast<MenuEntrySystemCommand *>(candidate);
            if (command && command->getButtonValue() == buttonValue) {
                return command;
            }
        }
        return nullptr;
    }

    // The ids of a list of entries, sub-menus by their menu id.
    static QStringList ids(const QVariantList &entries)
    {
        QStringList result;
        for (const QVariant &entry : entries) {
            result << entry.value<QObject *>()->property("id").toString();
        }
        return result;
    }

    QTemporaryDir m_dir;

private slots:
    void commandsThatResetAskFirst()
    {
        auto wrapper = model(demoIodd());
        // The standard resets, by their codes.
        for (quint32 reset : {128u, 129u, 130u}) {
            QVERIFY2(command(*wrapper, reset)->isConfirmationNeeded(),
                     qPrintable(QString::number(reset)));
        }
        // Teach steps and locate go at once; locate keeps its texts.
        QVERIFY(!command(*wrapper, 65)->isConfirmationNeeded());
        MenuEntrySystemCommand *locate = command(*wrapper, 175);
        QVERIFY(!locate->isConfirmationNeeded());
        QCOMPARE(locate->getButtonDescriptionId(), QStringLiteral("TD_Button_Locate"));
    }

    void commandsDescribedAsResettingAskFirst()
    {
        // A maker's own command (0xA0) whose button says in German only that it resets.
        QFile file(demoIodd());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        const QByteArray locate = "<Button buttonValue=\"175\">";
        QVERIFY(text.contains(locate));
        text.replace(locate, "<Button buttonValue=\"160\">");
        text.replace("<SingleValue value=\"175\">", "<SingleValue value=\"160\">");
        text.replace("value=\"Flashes the sensor's LEDs so that it can be found.\"",
                     "value=\"Counts the flashes.\"");
        const QByteArray german = "<Text id=\"TD_Button_Locate\" value=\"";
        const int at = text.indexOf(german, text.indexOf("xml:lang=\"de\""));
        QVERIFY(at > 0);
        text.insert(at + german.size(), "Setzt die Zähler zurück. ");
        const QString path = m_dir.filePath("counters.xml");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        auto wrapper = model(path, "en");
        MenuEntrySystemCommand *counters = command(*wrapper, 160);
        QVERIFY(counters);
        QVERIFY(counters->isConfirmationNeeded());
    }

    void wordsThatTellAReset_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reset");
        QTest::newRow("en") << "Restore factory settings" << true;
        QTest::newRow("en reboot") << "Reboots the device" << true;
        QTest::newRow("de") << "Werkseinstellungen wiederherstellen" << true;
        QTest::newRow("de restart") << "Gerät neu starten" << true;
        QTest::newRow("de separable") << "Setzt alle Zähler auf null zurück" << true;
        QTest::newRow("fr") << "Réinitialisation de l'appareil" << true;
        QTest::newRow("fr restart") << "Redémarrer le capteur" << true;
        QTest::newRow("teach") << "Teach switch point 1" << false;
        QTest::newRow("locate") << "Flashes the LEDs" << false;
    }

    void wordsThatTellAReset()
    {
        QFETCH(QString, text);
        QFETCH(bool, reset);
        QCOMPARE(describesReset(text), reset);
    }

    void aPageIsReadAgainOnceAtATime()
    {
        auto wrapper = model(demoIodd());
        QList<CommunicationTask *> tasks;
        connect(wrapper.get(), &IOLinkWrapper::newCommunicationTask, this,
                [&](CommunicationTask *task) { tasks << task; });
        const int all = wrapper->refreshMenu("M_Diagnosis");
        QCOMPARE(all, tasks.size());
        QStringList read;
        for (CommunicationTask *task : tasks) {
            QCOMPARE(task->getCommand(), CommunicationTask::Read);
            read << task->getVariableId();
        }
        // Every readable variable of the page once, the write-only command not at all.
        QCOMPARE(read,
                 (QStringList{"V_DeviceStatus", "V_DetailedDeviceStatus", "V_MeasurementQuality",
                              "V_ObjectDetected", "V_DiagnosticCounters", "V_ErrorCount"}));
        // Not again while those are under way.
        QCOMPARE(wrapper->refreshMenu("M_Diagnosis"), 0);
        qDeleteAll(tasks);
        tasks.clear();
        // Only what the IODD (or the standard) marks dynamic, through the sub-menus.
        QCOMPARE(wrapper->refreshMenu("M_Parameter", true), 0);
        QCOMPARE(wrapper->refreshMenu("M_Identification", true), 4);
        read.clear();
        for (CommunicationTask *task : tasks) {
            read << task->getVariableId();
        }
        QCOMPARE(read, (QStringList{"V_OperatingHours", "V_DeviceTemperature",
                                    "V_DiagnosticCounters", "V_ErrorCount"}));
        qDeleteAll(tasks);
    }

    void searchFindsEntriesBelowTheirSubMenus()
    {
        auto wrapper = model(demoIodd());
        // An entry of a sub-menu comes with the sub-menu.
        QCOMPARE(ids(wrapper->findEntries("M_Identification", "TEMPERATURE")),
                 (QStringList{"V_DeviceTemperature", "M_General_Information"}));
        // A sub-menu's title brings all of it.
        QCOMPARE(
            ids(wrapper->findEntries("M_Parameter", "service")),
            (QStringList{"V_SystemCommand", "V_SystemCommand", "V_SystemCommand", "M_Service"}));
        QVERIFY(wrapper->findEntries("M_Parameter", "no such words").isEmpty());
        // In the current language.
        wrapper->setLanguage("de");
        QCOMPARE(ids(wrapper->findEntries("M_Identification", "gerätetemp")),
                 (QStringList{"V_DeviceTemperature", "M_General_Information"}));
    }
};

QTEST_GUILESS_MAIN(TestMenuPages)
#include "tst_menupages.moc"
