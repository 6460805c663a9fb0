#include "devicemodel/iolinkwrapper.h"
#include "iodd/iodevicet.h"
#include "tests/devicemodel/devicemodeltestsupport.h"
#include "tests/variables/logcapture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace DeviceModelTest;

namespace {

// What the model answers for the probes of one device in one language.
struct Texts
{
    QString deviceText;
    QString standardText;
    QString ownEvent;
    QString standardEvent;
};

Texts textsOf(const IOLinkWrapper &model, const QString &deviceTextId, uint ownEvent,
              uint standardEvent)
{
    return {model.translate(deviceTextId), model.translate(QStringLiteral("STD_TN_V_ProductName")),
            model.translateEvent(ownEvent), model.translateEvent(standardEvent)};
}

} // namespace

class TestDeviceModelTexts : public QObject
{
    Q_OBJECT

private:
    // Switches en → de → fr → en and compares each language's answers with expected.
    void switchLanguages(IOLinkWrapper &model, const QString &deviceTextId, uint ownEvent,
                         uint standardEvent, const QMap<QString, Texts> &expected)
    {
        QSignalSpy changed(&model, &IOLinkWrapper::currentLanguageChanged);
        int switches = 0;
        for (const QString language : {"en", "de", "fr", "en"}) {
            if (switches++) {
                model.setLanguage(language);
                QCOMPARE(changed.size(), 1);
                QCOMPARE(changed.takeFirst().at(0).toString(), language);
                QCOMPARE(model.getDocument()->language, language);
            }
            const Texts found = textsOf(model, deviceTextId, ownEvent, standardEvent);
            const Texts wanted = expected.value(language);
            QCOMPARE(found.deviceText, wanted.deviceText);
            QCOMPARE(found.standardText, wanted.standardText);
            QCOMPARE(found.ownEvent, wanted.ownEvent);
            QCOMPARE(found.standardEvent, wanted.standardEvent);
            QCOMPARE(model.translateUnit("1001"), QString("°C"));
        }
    }

private slots:
    void initTestCase() { Logging::setDebugEnabled(false); }

    void demoInEveryLanguage()
    {
        auto demo = model(demoIodd(), "en");
        const QString standardEvent = "Process variable range underrun";
        switchLanguages(
            *demo, "TN_V_ProcessDataMapping", 6144, 35888,
            {{"en", {"Process data mapping", "Product Name", "Emitter aging", standardEvent}},
             {"de",
              {"Prozessdaten-Zuordnung", "Produktname", "Senderalterung",
               "Prozesswert unterhalb des gültigen Bereichs"}},
             {"fr",
              {"Affectation des données de process", "Nom du produit",
               "Vieillissement de l'émetteur",
               "Valeur process en dessous de la plage valable :"}}});
    }

    // A vendor IODD with English texts only: its own texts stay English, the standard texts
    // follow the language.
    void corpusIoddWithItsOwnTexts()
    {
        const QString path = corpusDir() + "/ifm/ifm-000469-20210201-IODD1.1.xml";
        if (!QFile::exists(path)) {
            QSKIP("the IODD corpus is not here");
        }
        auto vendor = model(path, "en");
        const QString own = "Test Event 2. Device Status = 1 (Maintenance required)";
        const QString device = vendor->translate("TI_Ev_8DFF_Name");
        QCOMPARE(device, own);
        switchLanguages(
            *vendor, "TI_Ev_8DFF_Name", 36351, 35888,
            {{"en", {own, "Product Name", own, "Process variable range underrun"}},
             {"de", {own, "Produktname", own, "Prozesswert unterhalb des gültigen Bereichs"}},
             {"fr",
              {own, "Nom du produit", own, "Valeur process en dessous de la plage valable :"}}});
    }

    void loadedInALanguage()
    {
        auto demo = model(demoIodd(), "de");
        QCOMPARE(demo->getDocument()->language, QString("de"));
        QCOMPARE(demo->translate("STD_TN_SystemCommand_DeviceReset"), QString("Gerät rücksetzen"));
        QCOMPARE(demo->translate("TN_V_ProcessDataMapping"), QString("Prozessdaten-Zuordnung"));
    }

    void missingTexts()
    {
        auto demo = model(demoIodd(), "en");
        LogCapture log;
        QCOMPARE(demo->translate("TN_Nowhere"), QString("NO translation: TN_Nowhere"));
        QCOMPARE(log.count(QtWarningMsg, "^can not translate  \"TN_Nowhere\"$"), 1);
        QCOMPARE(
            demo->translate(
                QStringList{"TN_V_ProcessDataMapping", "TN_Nowhere", "STD_TN_V_ProductName"}),
            (QStringList{"Process data mapping", "NO translation: TN_Nowhere", "Product Name"}));
        QCOMPARE(demo->translate(QStringList()), QStringList());
        QCOMPARE(demo->translateUnit("4711"), QString());
        QCOMPARE(demo->translateUnit(""), QString());
        QCOMPARE(demo->translateEvent(1), QString());
    }

    // An empty code used to match the empty default language element and make it current, so
    // that every text read "failed"; a code the program does not offer changes nothing either.
    void unusableLanguageCodesChangeNothing_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("empty") << "";
        QTest::newRow("unknown") << "xx";
        QTest::newRow("part of a known one") << "d";
        QTest::newRow("other case") << "DE";
    }

    void unusableLanguageCodesChangeNothing()
    {
        QFETCH(QString, code);
        auto demo = model(demoIodd(), "en");
        demo->setLanguage("fr");
        QSignalSpy changed(demo.get(), &IOLinkWrapper::currentLanguageChanged);
        LogCapture log;
        demo->setLanguage(code);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(log.count(QtWarningMsg, "Not a language of the program"), 1);
        QCOMPARE(demo->getDocument()->language, QString("fr"));
        QCOMPARE(demo->translate("STD_TN_V_ProductName"), QString("Nom du produit"));
        QCOMPARE(demo->translate("TN_V_ProcessDataMapping"),
                 QString("Affectation des données de process"));
        QCOMPARE(demo->translateEvent(35888),
                 QString("Valeur process en dessous de la plage valable :"));
    }

    // The models share one set of standard definitions: a switch in one changes no other.
    void switchLeavesOtherModelsAlone()
    {
        auto french = model(demoIodd(), "fr");
        auto german = model(demoIodd(), "de");
        QCOMPARE(french->getDocument()->standardDefinitions,
                 german->getDocument()->standardDefinitions);
        french->setLanguage("de");
        QCOMPARE(french->translate("STD_TN_V_ProductName"), QString("Produktname"));
        german->setLanguage("fr");
        QCOMPARE(german->translate("STD_TN_V_ProductName"), QString("Nom du produit"));
        QCOMPARE(french->translate("STD_TN_V_ProductName"), QString("Produktname"));
        french->setLanguage("en");
        QCOMPARE(french->translate("STD_TN_V_ProductName"), QString("Product Name"));
        QCOMPARE(german->translate("STD_TN_V_ProductName"), QString("Nom du produit"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceModelTexts)
#include "tst_devicemodeltexts.moc"
