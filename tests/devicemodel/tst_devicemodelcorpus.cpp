#include "devicemodel/iolinkwrapper.h"
#include "devicemodel/rolemenus.h"
#include "iodd/iodevicet.h"
#include "iodd/processdataelements.h"
#include "menus/menuwrapper.h"
#include "tests/devicemodel/devicemodeltestsupport.h"
#include "variables/variablewrapper.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <QtTest>

#include <cstdio>

using namespace DeviceModelTest;

namespace {

// What the test reads from an IODD by itself, without the program's reader.
struct IndependentReading
{
    // Menu id → number of references (variables, record items, sub-menus) it holds.
    QHash<QString, int> menuSizes;
    // Role set tag → part tag → menu id.
    QHash<QString, QHash<QString, QString>> roleSets;
    // variableId, subindex of every RecordItemRef.
    QList<QPair<QString, quint32>> recordItemRefs;
};

IndependentReading readIndependently(const QString &path)
{
    IndependentReading reading;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return reading;
    }
    QXmlStreamReader xml(&file);
    QString menu;
    QString roleSet;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("Menu")) {
            menu.clear();
        } else if (xml.isEndElement() && xml.name().endsWith(QLatin1String("RoleMenuSet"))) {
            roleSet.clear();
        }
        if (!xml.isStartElement()) {
            continue;
        }
        const QString name = xml.name().toString();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == "Menu") {
            menu = attributes.value("id").toString();
            reading.menuSizes.insert(menu, 0);
        } else if (!menu.isEmpty() &&
                   (name == "VariableRef" || name == "RecordItemRef" || name == "MenuRef")) {
            ++reading.menuSizes[menu];
        }
        if (name == "RecordItemRef") {
            reading.recordItemRefs.append(
                {attributes.value("variableId").toString(), attributes.value("subindex").toUInt()});
        }
        if (name.endsWith("RoleMenuSet")) {
            roleSet = name;
            reading.roleSets[roleSet];
        } else if (!roleSet.isEmpty() && name.endsWith("Menu")) {
            reading.roleSets[roleSet].insert(name, attributes.value("menuId").toString());
        }
    }
    return reading;
}

// The menu id the views should get for viewId by the reading: the IODD's own menu of that id,
// else the first role set (specialist, maintenance, observer) that names one for its part.
QString expectedMenu(const IndependentReading &reading, const QString &viewId)
{
    if (reading.menuSizes.contains(viewId)) {
        return viewId;
    }
    static const QHash<QString, QString> parts{{"M_Identification", "IdentificationMenu"},
                                               {"M_Parameter", "ParameterMenu"},
                                               {"M_Diagnosis", "DiagnosisMenu"},
                                               {"M_Quickstart", "ObservationMenu"}};
    for (const char *set :
         {"SpecialistRoleMenuSet", "MaintenanceRoleMenuSet", "ObserverRoleMenuSet"}) {
        const QString id = reading.roleSets.value(set).value(parts.value(viewId));
        if (!id.isEmpty()) {
            return id;
        }
    }
    return QString();
}

} // namespace

class TestDeviceModelCorpus : public QObject
{
    Q_OBJECT

    // How many IODDs offer a page for each view menu id.
    QHash<QString, int> m_pages;

private slots:
    void initTestCase()
    {
        if (corpusFiles().isEmpty()) {
            QSKIP("the IODD corpus is not here");
        }
        Logging::setDebugEnabled(false);
    }

    void cleanupTestCase()
    {
        for (const QString viewId :
             {"M_Identification", "M_Parameter", "M_Diagnosis", "M_Quickstart", "M_SmartAdjust"}) {
            std::printf("pages for %s: %d of %d IODDs\n", qPrintable(viewId), m_pages.value(viewId),
                        int(corpusFiles().size()));
        }
    }

    void everyIodd_data()
    {
        QTest::addColumn<QString>("path");
        for (const QString &path : corpusFiles()) {
            QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
        }
    }

    void everyIodd()
    {
        QFETCH(QString, path);
        const IndependentReading reading = readIndependently(path);
        auto wrapper = model(path);
        const UserInterfaceT *ui = wrapper->getDocument()->deviceFunction()->userInterface.last();

        // Identification and parameters are offered wherever a role set names them.
        for (const QString viewId :
             {"M_Identification", "M_Parameter", "M_Diagnosis", "M_Quickstart", "M_SmartAdjust"}) {
            const QString expected = expectedMenu(reading, viewId);
            const QString resolved =
                reading.menuSizes.contains(viewId) ? viewId : roleMenuId(ui, viewId);
            QCOMPARE(resolved, expected);
            auto *menu = qobject_cast<MenuWrapper *>(wrapper->getMenu(viewId));
            QCOMPARE(menu ? menu->getId() : QString(), expected);
            if (!expected.isEmpty()) {
                ++m_pages[viewId];
            }
            if ((viewId == "M_Identification" || viewId == "M_Parameter") && menu) {
                QVERIFY2(reading.menuSizes.value(expected) > 0,
                         qPrintable(viewId + " → " + expected + " is empty in the file"));
                QVERIFY2(menu->getEntryModel(),
                         qPrintable(viewId + " → " + expected + " has no entries"));
            }
        }

        // Record items of the process data variables reach a record of the read value.
        for (const auto &reference : reading.recordItemRefs) {
            if (reference.first != "V_ProcessDataInput" &&
                reference.first != "V_ProcessDataOutput") {
                continue;
            }
            VariableWrapper *variable = wrapper->findVariableWrapper(reference.first);
            QVERIFY2(variable, qPrintable(reference.first));
            QVERIFY2(
                variable->findBySubindex(reference.second),
                qPrintable(QString("%1 subindex %2").arg(reference.first).arg(reference.second)));
        }
    }
};

QTEST_GUILESS_MAIN(TestDeviceModelCorpus)
#include "tst_devicemodelcorpus.moc"
