#include "devicemodel/iolinkwrapper.h"
#include "devicemodel/rolemenus.h"
#include "iodd/processdataelements.h"
#include "menus/menuentry.h"
#include "menus/menuwrapper.h"
#include "processdata/processdataitemwrapper.h"
#include "processdata/processdatarefwrapper.h"
#include "processdata/processdatawrapper.h"
#include "tests/devicemodel/devicemodeltestsupport.h"
#include "tests/variables/logcapture.h"
#include "variables/recorditemwrapper.h"
#include "variables/variablewrapper.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace DeviceModelTest;

namespace {

const QByteArray modeVariable =
    "<Variable id=\"V_Mode\" index=\"64\" accessRights=\"rw\">"
    "<Datatype xsi:type=\"UIntegerT\" bitLength=\"8\"/><Name textId=\"TN_Mode\"/></Variable>";

// Two process data layouts, the first under a condition; plainCondition puts the second under
// one too.
QByteArray processDataXml(bool plainCondition)
{
    return "<ProcessDataCollection>"
           "<ProcessData id=\"P_Cond\"><Condition variableId=\"V_Mode\" value=\"1\"/>"
           "<ProcessDataIn id=\"PDIN_Cond\" bitLength=\"16\">"
           "<Datatype xsi:type=\"RecordT\" bitLength=\"16\" subindexAccessSupported=\"false\">"
           "<RecordItem subindex=\"1\" bitOffset=\"8\"><SimpleDatatype xsi:type=\"UIntegerT\" "
           "bitLength=\"8\"/><Name textId=\"TN_CondValue\"/></RecordItem>"
           "<RecordItem subindex=\"2\" bitOffset=\"0\"><SimpleDatatype xsi:type=\"BooleanT\"/>"
           "<Name textId=\"TN_CondFlag\"/></RecordItem></Datatype>"
           "<Name textId=\"TN_PdinCond\"/></ProcessDataIn></ProcessData>"
           "<ProcessData id=\"P_Plain\">" +
           QByteArray(plainCondition ? "<Condition variableId=\"V_Mode\" value=\"0\"/>" : "") +
           "<ProcessDataIn id=\"PDIN_Plain\" bitLength=\"24\">"
           "<Datatype xsi:type=\"RecordT\" bitLength=\"24\">"
           "<RecordItem subindex=\"1\" bitOffset=\"8\"><SimpleDatatype xsi:type=\"IntegerT\" "
           "bitLength=\"16\"/><Name textId=\"TN_Level\"/></RecordItem>"
           "<RecordItem subindex=\"2\" bitOffset=\"0\"><SimpleDatatype xsi:type=\"UIntegerT\" "
           "bitLength=\"8\"/><Name textId=\"TN_Status\"/></RecordItem></Datatype>"
           "<Name textId=\"TN_PdinPlain\"/></ProcessDataIn>"
           "<ProcessDataOut id=\"PDOUT_Plain\" bitLength=\"8\">"
           "<Datatype xsi:type=\"UIntegerT\" bitLength=\"8\"/><Name textId=\"TN_PdoutPlain\"/>"
           "</ProcessDataOut></ProcessData></ProcessDataCollection>";
}

const QByteArray fixtureTexts =
    "<Text id=\"TN_Mode\" value=\"Mode\"/><Text id=\"TN_Level\" value=\"Level\"/>"
    "<Text id=\"TN_Status\" value=\"Status\"/><Text id=\"TN_CondValue\" value=\"Value\"/>"
    "<Text id=\"TN_CondFlag\" value=\"Flag\"/><Text id=\"TN_M\" value=\"Menu\"/>";

QStringList ids(const QList<VariableWrapper *> &variables)
{
    QStringList result;
    for (const VariableWrapper *variable : variables) {
        result << variable->getId();
    }
    return result;
}

QStringList menuIds(const IOLinkWrapper &wrapper)
{
    QStringList result;
    for (const MenuWrapper *menu : wrapper.getMenuWrappers()) {
        result << menu->getId();
    }
    return result;
}

// Two menus named alike, a parameter (index 202) offered read-only first and writable later,
// and role menu sets that name other menus than our views ask for.
QByteArray menusXml(const QByteArray &menuSets = QByteArray())
{
    return "<VariableCollection>" + modeVariable +
           "<Variable id=\"V_Map\" index=\"202\" accessRights=\"rw\">"
           "<Datatype xsi:type=\"UIntegerT\" bitLength=\"8\"/><Name textId=\"TN_Mode\"/>"
           "</Variable></VariableCollection><UserInterface><MenuCollection>"
           "<Menu id=\"M_Twice\"><Name textId=\"TN_First\"/>"
           "<VariableRef variableId=\"V_Mode\"/></Menu>"
           "<Menu id=\"M_Look\"><Name textId=\"TN_M\"/>"
           "<VariableRef variableId=\"V_Map\" accessRightRestriction=\"ro\"/></Menu>"
           "<Menu id=\"M_Set\"><Name textId=\"TN_M\"/><VariableRef variableId=\"V_Mode\"/>"
           "<VariableRef variableId=\"V_Map\"/></Menu>"
           "<Menu id=\"M_Twice\"><Name textId=\"TN_Second\"/>"
           "<VariableRef variableId=\"V_Map\" accessRightRestriction=\"ro\"/></Menu>"
           "<Menu id=\"M_Parameter\"><Name textId=\"TN_M\"/>"
           "<VariableRef variableId=\"V_Mode\"/></Menu>"
           "</MenuCollection>" +
           menuSets + "</UserInterface>";
}

QStringList infoLines(const LogCapture &log)
{
    QStringList lines;
    for (const LogCapture::Message &message : log.messages()) {
        if (message.type == QtInfoMsg) {
            lines << message.text;
        }
    }
    return lines;
}

// The index of the first line at or after from that starts with prefix; -1 if none.
int lineStartingWith(const QStringList &lines, const QString &prefix, int from = 0)
{
    for (int i = from; i < lines.size(); ++i) {
        if (lines.at(i).startsWith(prefix)) {
            return i;
        }
    }
    return -1;
}

} // namespace

class TestIOLinkWrapper : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString writeDevice(const QString &name, const QByteArray &deviceFunction)
    {
        return IoddTest::writeFile(m_dir, name, IoddTest::deviceXml(deviceFunction, fixtureTexts));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Logging::setDebugEnabled(false);
    }

    void constructionOnTheDemoIodd()
    {
        LogCapture log;
        auto wrapper = model(demoIodd());
        IODeviceT *document = wrapper->getDocument();

        QStringList expected;
        for (const Variable *variable : document->getVariables()) {
            expected << variable->id;
        }
        QVERIFY(expected.contains("V_ProcessDataMapping"));
        QCOMPARE(ids(wrapper->getVariableWrappers()), expected);
        for (VariableWrapper *variable : wrapper->getVariableWrappers()) {
            QCOMPARE(variable->parent(), wrapper.get());
        }
        QStringList menusInFile;
        for (const MenuT *menu : document->deviceFunction()
                                     ->userInterface.last()
                                     ->menuCollection.last()
                                     ->menu.items()) {
            menusInFile << menu->id.value;
        }
        QVERIFY(menusInFile.contains("M_Identification"));
        QCOMPARE(menuIds(*wrapper), menusInFile);
        for (MenuWrapper *menu : wrapper->getMenuWrappers()) {
            QCOMPARE(menu->parent(), wrapper.get());
        }
        QCOMPARE(wrapper->getProcessDataWrappers().size(), 2);
        QCOMPARE(wrapper->getProcessDataRefWrappers().size(), 4);
        for (ProcessDataRefWrapper *reference : wrapper->getProcessDataRefWrappers()) {
            QCOMPARE(reference->getItem(), IOLinkWrapper::findProcessDataItemById(
                                               wrapper->getProcessDataWrappers(),
                                               reference->getRef()->processDataId.value));
        }
        QCOMPARE(document->version, document->documentInfo.last()->version.value);
        QVERIFY(!document->version.isEmpty());

        // The construction steps in their order.
        const QStringList lines = infoLines(log);
        int at = 0;
        for (const QString step :
             {"IOLinkWrapper::IOLinkWrapper", "Loading standard definitions XML:",
              "Loading product XML:", "Loaded XML:", "Reading IODD files took",
              "Initializing variables.", "Initializing process data.",
              "IODD version:", "Initializing menus, variables and PD took"}) {
            const int found = lineStartingWith(lines, step, at);
            if (found < 0) {
                // The constructor's signature carries its return type and class.
                QVERIFY2(
                    step == QLatin1String("IOLinkWrapper::IOLinkWrapper") &&
                        lines.value(0).contains(step),
                    qPrintable(QString("missing or out of order: %1\n%2").arg(step, log.dump())));
                continue;
            }
            at = found + 1;
        }
        QVERIFY2(lines.at(lineStartingWith(lines, "Reading IODD files took"))
                     .contains(QRegularExpression("took \\d+ milliseconds$")),
                 qPrintable(log.dump()));
        QCOMPARE(log.count(QtCriticalMsg), 0);
    }

    void withoutProcessDataCollection()
    {
        const QString path = writeDevice(
            "no-pd.xml", "<VariableCollection>" + modeVariable +
                             "</VariableCollection><UserInterface><MenuCollection>"
                             "<Menu id=\"M_Parameter\"><Name textId=\"TN_M\"/>"
                             "<VariableRef variableId=\"V_Mode\"/></Menu></MenuCollection>"
                             "</UserInterface>");
        LogCapture log;
        auto wrapper = model(path);
        QCOMPARE(log.count(QtCriticalMsg, "initProcessData.*\"?processDataCollection is null"), 1);
        QCOMPARE(ids(wrapper->getVariableWrappers()), QStringList{"V_Mode"});
        QCOMPARE(menuIds(*wrapper), QStringList{"M_Parameter"});
        QCOMPARE(wrapper->getMenuEntries().size(), 1);
        QVERIFY(wrapper->getProcessDataWrappers().isEmpty());
        QVERIFY(wrapper->getProcessDataRefWrappers().isEmpty());
    }

    void referenceToMissingProcessDataIsSkipped()
    {
        const QString path =
            writeDevice("bad-ref.xml", "<VariableCollection>" + modeVariable +
                                           "</VariableCollection>" + processDataXml(false) +
                                           "<UserInterface><ProcessDataRefCollection>"
                                           "<ProcessDataRef processDataId=\"PDIN_Missing\"/>"
                                           "<ProcessDataRef processDataId=\"PDIN_Plain\"/>"
                                           "<ProcessDataRef processDataId=\"\"/>"
                                           "</ProcessDataRefCollection></UserInterface>");
        LogCapture log;
        auto wrapper = model(path);
        QCOMPARE(log.count(QtWarningMsg,
                           "^Process data not found by PD reference: \"PDIN_Missing\" "
                           "\\. Ignoring\\.$"),
                 1);
        QCOMPARE(log.count(QtWarningMsg, "Process data not found"), 1);
        QCOMPARE(wrapper->getProcessDataRefWrappers().size(), 1);
        QCOMPARE(wrapper->getProcessDataRefWrappers().first()->getItem()->getItem()->id.value,
                 QString("PDIN_Plain"));
        QCOMPARE(log.count(QtWarningMsg, "missing ProcessDataRefCollection"), 0);
    }

    void missingProcessDataAndReferencesAreReported()
    {
        const QString path =
            writeDevice("empty-pd.xml", "<VariableCollection>" + modeVariable +
                                            "</VariableCollection><ProcessDataCollection>"
                                            "<ProcessData id=\"\"/></ProcessDataCollection>");
        LogCapture log;
        auto wrapper = model(path);
        QCOMPARE(log.count(QtWarningMsg, "^IODD WARNING: missing process data in XML\\.$"), 1);
        QCOMPARE(log.count(QtWarningMsg, "^IODD WARNING: missing ProcessDataRefCollection in "
                                         "UserInterface\\. Showing every process data item\\.$"),
                 1);
        // Nothing to show: no process data with an item.
        QVERIFY(wrapper->getProcessDataRefWrappers().isEmpty());
    }

    void findProcessDataItemById()
    {
        auto wrapper = model(demoIodd());
        const QList<ProcessDataWrapper *> &all = wrapper->getProcessDataWrappers();
        for (const char *id :
             {"PDIN_SmartSensor", "PDOUT_SmartSensor", "PDIN_Measurement", "PDOUT_Measurement"}) {
            ProcessDataItemWrapper *item = IOLinkWrapper::findProcessDataItemById(all, id);
            QVERIFY2(item, id);
            QCOMPARE(item->getItem()->id.value, QString(id));
        }
        QVERIFY(!IOLinkWrapper::findProcessDataItemById(all, "PDIN_Nothing"));
        QVERIFY(!IOLinkWrapper::findProcessDataItemById(all, ""));
        QVERIFY(!IOLinkWrapper::findProcessDataItemById({}, "PDIN_SmartSensor"));
    }

    void withoutUserInterface()
    {
        const QString path = writeDevice("no-ui.xml", "<VariableCollection>" + modeVariable +
                                                          "</VariableCollection>");
        LogCapture log;
        auto wrapper = model(path);
        QCOMPARE(log.count(QtCriticalMsg, "initMenuWrappers.*\"?ui is null"), 1);
        QVERIFY(wrapper->getMenuWrappers().isEmpty());
        QVERIFY(!wrapper->getMenu("M_Parameter"));
        QVERIFY(!wrapper->getMenuEntry(64));
        QCOMPARE(wrapper->getVariableWrappers().size(), 1);
    }

    void menuLookups()
    {
        auto wrapper = model(writeDevice("menus.xml", menusXml()));
        QCOMPARE(menuIds(*wrapper),
                 (QStringList{"M_Twice", "M_Look", "M_Set", "M_Twice", "M_Parameter"}));
        const QList<MenuWrapper *> &menus = wrapper->getMenuWrappers();

        // The later of two menus with one id.
        QCOMPARE(wrapper->getMenu("M_Twice"), menus.at(3));
        QCOMPARE(qobject_cast<MenuWrapper *>(wrapper->getMenu("M_Twice"))->getTextId(),
                 QString("TN_Second"));
        QVERIFY(!wrapper->getMenu("M_Nothing"));
        QVERIFY(!wrapper->getMenu(""));
        // Without role menu sets nothing stands in for a missing id.
        QVERIFY(!wrapper->getMenu("M_Identification"));

        // The writable reference wins over the read-only one before it; the one after it is
        // not reached.
        QObject *entry = wrapper->getMenuEntry(202);
        QVERIFY(entry);
        QCOMPARE(entry->parent(), menus.at(2));
        QCOMPARE(qobject_cast<MenuEntry *>(entry)->getIndex(), 202u);
        QVERIFY(!wrapper->getMenuEntry(203));

        QList<MenuEntry *> all;
        for (const MenuWrapper *menu : menus) {
            all += menu->getEntries();
        }
        QCOMPARE(all.size(), 6);
        QCOMPARE(wrapper->getMenuEntries(), all);
    }

    void onlyReadOnlyReferencesGiveTheLastCandidate()
    {
        QByteArray xml = menusXml();
        xml.replace("<VariableRef variableId=\"V_Map\"/>", "");
        auto wrapper = model(writeDevice("read-only.xml", xml));
        QObject *entry = wrapper->getMenuEntry(202);
        QVERIFY(entry);
        QCOMPARE(entry->parent(), wrapper->getMenuWrappers().at(3));
    }

    // Other makers name their pages in role menu sets; an IODD that has the id keeps it.
    void menusOfOtherMakers()
    {
        const QByteArray sets = "<ObserverRoleMenuSet><IdentificationMenu menuId=\"M_Look\"/>"
                                "<ParameterMenu menuId=\"M_Set\"/>"
                                "<ObservationMenu menuId=\"M_Twice\"/>"
                                "<DiagnosisMenu menuId=\"M_Gone\"/></ObserverRoleMenuSet>";
        auto wrapper = model(writeDevice("roles-menus.xml", menusXml(sets)));
        const QList<MenuWrapper *> &menus = wrapper->getMenuWrappers();
        QCOMPARE(wrapper->getMenu("M_Identification"), menus.at(1));
        QCOMPARE(wrapper->getMenu("M_Parameter"), menus.at(4));
        QCOMPARE(wrapper->getMenu("M_Quickstart"), menus.at(3));
        QVERIFY(!wrapper->getMenu("M_Diagnosis"));
        QVERIFY(!wrapper->getMenu("M_SmartAdjust"));

        auto demo = model(demoIodd());
        QCOMPARE(qobject_cast<MenuWrapper *>(demo->getMenu("M_Quickstart"))->getId(),
                 QString("M_Observation"));
        QCOMPARE(qobject_cast<MenuWrapper *>(demo->getMenu("M_SmartAdjust"))->getId(),
                 QString("M_SmartAdjust"));
    }

    // The views reach the model through its invokables and properties.
    void reachableFromQml_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("entry by index")
            << "ioLink.getMenuEntry(202).id" << QVariant("V_ProcessDataMapping");
        QTest::newRow("menu by id")
            << "ioLink.getMenu('M_Parameter').id" << QVariant("M_Parameter");
        QTest::newRow("menu from a role set")
            << "ioLink.getMenu('M_Quickstart').id" << QVariant("M_Observation");
        QTest::newRow("no menu") << "ioLink.getMenu('M_Nothing') === null" << QVariant(true);
        QTest::newRow("one text") << "ioLink.translate('STD_TN_V_ProductName')"
                                  << QVariant("Product Name");
        QTest::newRow("texts") << "ioLink.translate(['TN_V_ProcessDataMapping', 'x']).join('|')"
                               << QVariant("Process data mapping|NO translation: x");
        QTest::newRow("unit") << "ioLink.translateUnit('1001')" << QVariant("°C");
        QTest::newRow("event") << "ioLink.translateEvent(6144)" << QVariant("Emitter aging");
        QTest::newRow("progress") << "ioLink.syncTasksTotal + ioLink.syncTasksRemaining"
                                  << QVariant(0);
    }

    void reachableFromQml()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        auto wrapper = model(demoIodd());
        QQmlEngine engine;
        engine.rootContext()->setContextProperty("ioLink", wrapper.get());
        QQmlExpression evaluation(engine.rootContext(), nullptr, expression);
        const QVariant result = evaluation.evaluate();
        QVERIFY2(!evaluation.hasError(), qPrintable(evaluation.error().toString()));
        QCOMPARE(result.toString(), expected.toString());
    }

    void destructionOrder()
    {
        auto wrapper = model(demoIodd());
        const int variables = wrapper->getVariableWrappers().size();
        const int menus = wrapper->getMenuWrappers().size();
        QPointer<MenuWrapper> firstMenu = wrapper->getMenuWrappers().first();
        QPointer<VariableWrapper> firstVariable = wrapper->getVariableWrappers().first();
        LogCapture log;
        wrapper.reset();
        QVERIFY(!firstVariable);
        QVERIFY(!firstMenu);
        const QStringList lines = infoLines(log);
        const QStringList expected{
            "Removing sync tasks: 0",
            "Removing PD reference wrappers: 4",
            "Removing PD wrappers: 2",
            QString("Removing variable wrappers: %1").arg(variables),
            QString("Removing menu wrappers: %1").arg(menus),
            "Removing legacy IODeviceT.",
            "Completed cleanup of IOLink wrapper.",
        };
        QCOMPARE(lines, expected);
    }

    // The standard variables of the process data take the device's own layout, so that
    // references to their record items show what indexes 40 and 41 return.
    void processDataVariablesGetTheLayout_data()
    {
        QTest::addColumn<bool>("plainCondition");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QVariantList>("inputValues");
        QTest::addColumn<QString>("inputItem");
        QTest::addColumn<bool>("hasOutput");

        QTest::newRow("the one without condition")
            << false << QByteArray::fromHex("fff607") << QVariantList{qint64(-10), quint64(7)}
            << "PDIN_Plain" << true;
        QTest::newRow("else the first") << true << QByteArray::fromHex("2a01")
                                        << QVariantList{quint64(42), true} << "PDIN_Cond" << false;
    }

    void processDataVariablesGetTheLayout()
    {
        QFETCH(bool, plainCondition);
        QFETCH(QByteArray, input);
        QFETCH(QVariantList, inputValues);
        QFETCH(QString, inputItem);
        QFETCH(bool, hasOutput);

        const QString path = writeDevice(
            QString("pd-layout-%1.xml").arg(plainCondition),
            "<VariableCollection><StdVariableRef id=\"V_ProcessDataInput\"/>"
            "<StdVariableRef id=\"V_ProcessDataOutput\"/>" +
                modeVariable + "</VariableCollection>" + processDataXml(plainCondition));
        auto wrapper = model(path);
        VariableWrapper *in = wrapper->findVariableWrapper("V_ProcessDataInput");
        VariableWrapper *out = wrapper->findVariableWrapper("V_ProcessDataOutput");
        QVERIFY(in && out);
        QCOMPARE(in->getIndex(), quint16(40));
        QCOMPARE(out->getIndex(), quint16(41));

        QCOMPARE(in->hasSubindexAccess(), false);
        QCOMPARE(in->isReadable(), true);
        QCOMPARE(in->isWritable(), false);
        in->setDataFromDevice(0, input);
        QVariantList values;
        for (quint32 subindex : {1u, 2u}) {
            values << in->getValue(subindex);
        }
        QCOMPARE(values, inputValues);
        // The process data wrapper decodes the same frame into the same values.
        ProcessDataItemWrapper *item =
            IOLinkWrapper::findProcessDataItemById(wrapper->getProcessDataWrappers(), inputItem);
        QVERIFY(item);
        item->setData(input, 20);
        QVariantList decoded;
        for (const RecordItemWrapper *recordItem : item->getRecordItems()) {
            decoded << recordItem->getValue();
        }
        QCOMPARE(decoded.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(decoded.at(i).toLongLong(), values.at(i).toLongLong());
        }

        if (hasOutput) {
            QCOMPARE(out->getType(0), 1u);
            QCOMPARE(out->getBitLength(0), 8u);
            out->setDataFromDevice(0, QByteArray::fromHex("2a"));
            QCOMPARE(out->getValue(0), QVariant(quint64(42)));
        } else {
            QCOMPARE(out->getType(0), 8u);
            QVERIFY(!out->getVariable()->recordItems.size());
        }
    }

    void roleMenus_data()
    {
        QTest::addColumn<QByteArray>("menuSets");
        QTest::addColumn<QStringList>("expected");

        const QByteArray observer =
            "<ObserverRoleMenuSet><IdentificationMenu menuId=\"M_O_Ident\"/>"
            "<ParameterMenu menuId=\"M_O_Param\"/><ObservationMenu menuId=\"M_O_Obs\"/>"
            "<DiagnosisMenu menuId=\"M_O_Diag\"/></ObserverRoleMenuSet>";
        const QByteArray maintenance =
            "<MaintenanceRoleMenuSet><IdentificationMenu menuId=\"M_M_Ident\"/>"
            "<ParameterMenu menuId=\"M_M_Param\"/></MaintenanceRoleMenuSet>";
        const QByteArray specialist = "<SpecialistRoleMenuSet><IdentificationMenu "
                                      "menuId=\"M_S_Ident\"/></SpecialistRoleMenuSet>";
        // Order: M_Identification, M_Parameter, M_Diagnosis, M_Quickstart, M_SmartAdjust.
        QTest::newRow("observer only")
            << observer << QStringList{"M_O_Ident", "M_O_Param", "M_O_Diag", "M_O_Obs", ""};
        QTest::newRow("maintenance before observer")
            << observer + maintenance
            << QStringList{"M_M_Ident", "M_M_Param", "M_O_Diag", "M_O_Obs", ""};
        QTest::newRow("specialist first, part by part")
            << specialist + observer + maintenance
            << QStringList{"M_S_Ident", "M_M_Param", "M_O_Diag", "M_O_Obs", ""};
        QTest::newRow("no sets") << QByteArray() << QStringList{"", "", "", "", ""};
    }

    void roleMenus()
    {
        QFETCH(QByteArray, menuSets);
        QFETCH(QStringList, expected);
        std::unique_ptr<IODeviceT> document = IoddTest::fixtureDocument("en");
        const QString path =
            IoddTest::writeFile(m_dir, "roles.xml",
                                IoddTest::deviceXml("<UserInterface><MenuCollection/>" + menuSets +
                                                    "</UserInterface>"));
        document->loadDocument(path, IODeviceT::DeviceIodd);
        const UserInterfaceT *ui = document->deviceFunction()->userInterface.last();
        QStringList found;
        for (const char *viewId :
             {"M_Identification", "M_Parameter", "M_Diagnosis", "M_Quickstart", "M_SmartAdjust"}) {
            found << roleMenuId(ui, viewId);
        }
        QCOMPARE(found, expected);
        QCOMPARE(roleMenuId(ui, "M_Other"), QString());
        QCOMPARE(roleMenuId(nullptr, "M_Parameter"), QString());
    }
};

QTEST_GUILESS_MAIN(TestIOLinkWrapper)
#include "tst_iolinkwrapper.moc"
