#include "devicemodel/iolinkwrapper.h"
#include "devicemodel/rolemenus.h"
#include "iodd/iodevicet.h"
#include "iodd/processdataelements.h"
#include "iodd/variable.h"
#include "menus/menuentry.h"
#include "menus/menuwrapper.h"
#include "tests/devicemodel/devicemodeltestsupport.h"
#include "variables/variablewrapper.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <numeric>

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
    // Every VariableRef (subindex -1) and RecordItemRef of a menu, in document order.
    struct Reference
    {
        QString variableId;
        int subindex = -1;
        QString accessRightRestriction;
    };
    QList<Reference> references;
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
        if (!menu.isEmpty() && (name == "VariableRef" || name == "RecordItemRef")) {
            reading.references.append(
                {attributes.value("variableId").toString(),
                 name == "RecordItemRef" ? int(attributes.value("subindex").toUInt()) : -1,
                 attributes.value("accessRightRestriction").toString()});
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

bool isInput(const MenuEntry *entry)
{
    static const QSet<QString> inputs{
        "MenuEntrySlider",          "MenuEntryTextEdit",          "MenuEntryBool",
        "MenuEntryRecordSelection", "MenuEntryVariableSelection", "MenuEntrySystemCommand",
        "MenuEntryNumberEdit",      "MenuEntrySelectionOrNumber"};
    return inputs.contains(QString::fromLatin1(entry->metaObject()->className()));
}

bool isWritable(const QString &access)
{
    return access == QLatin1String("rw") || access == QLatin1String("wo");
}

// Why a reference to something the file itself does not describe usably has no input; empty
// where the file gives all the program needs.
QString fileFault(const IndependentReading::Reference &reference, const Variable *variable)
{
    if (!variable) {
        return QStringLiteral("names a variable the file lacks");
    }
    const auto unknown = [](const DatatypeInfo &datatype) {
        return datatype.kind == DatatypeKind::Other;
    };
    if (reference.subindex >= 0) {
        for (const myRecordItem *item : variable->recordItems) {
            if (int(item->subindex) == reference.subindex) {
                return unknown(item->datatype)
                           ? QStringLiteral("a datatype the IODD schema does not know")
                           : QString();
            }
        }
        return variable->reservedSubindexes.contains(quint32(reference.subindex))
                   ? QString()
                   : QStringLiteral("names a subindex the file lacks");
    }
    bool unknownItem = false;
    for (const myRecordItem *item : variable->recordItems) {
        unknownItem = unknownItem || unknown(item->datatype);
    }
    const bool emptyRecord =
        variable->datatype.kind == DatatypeKind::Record && variable->recordItems.isEmpty();
    return unknown(variable->datatype) || unknownItem || emptyRecord
               ? QStringLiteral("a datatype the IODD schema does not know")
               : QString();
}

} // namespace

class TestDeviceModelCorpus : public QObject
{
    Q_OBJECT

    // How many IODDs offer a page for each view menu id.
    QHash<QString, int> m_pages;
    // Writable references, and those without an input by the reason the file gives.
    int m_writableReferences = 0;
    QMap<QString, QStringList> m_withoutInput;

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
        std::printf("writable references: %d; without an input: %d\n", m_writableReferences,
                    int(std::accumulate(m_withoutInput.cbegin(), m_withoutInput.cend(), 0,
                                        [](int sum, const QStringList &references) {
                                            return sum + references.size();
                                        })));
        for (auto cause = m_withoutInput.cbegin(); cause != m_withoutInput.cend(); ++cause) {
            std::printf("  %d %s: %s\n", int(cause.value().size()), qPrintable(cause.key()),
                        qPrintable(cause.value().join(", ")));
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

        // Every menu reference to a writable variable or record item gets an input, unless the
        // file lacks what it names or describes it with a datatype the schema does not know.
        const QList<MenuEntry *> entries = wrapper->getMenuEntries();
        QStringList unexplained;
        for (const IndependentReading::Reference &reference : reading.references) {
            VariableWrapper *variable = wrapper->findVariableWrapper(reference.variableId);
            const Variable *resolved = variable ? variable->getVariable() : nullptr;
            QString access = reference.accessRightRestriction;
            if (access.isEmpty() && resolved) {
                access = resolved->accessRights;
                for (const myRecordItem *item : resolved->recordItems) {
                    if (int(item->subindex) == reference.subindex) {
                        access = item->accessRights;
                    }
                }
            }
            if (resolved && !isWritable(access)) {
                continue;
            }
            const QString where =
                QFileInfo(path).fileName() + " " + reference.variableId +
                (reference.subindex >= 0 ? QStringLiteral(":%1").arg(reference.subindex) : "");
            if (resolved && resolved->reservedSubindexes.contains(quint32(reference.subindex))) {
                continue; // a reserved item: no line at all
            }
            ++m_writableReferences;
            const bool hasInput =
                std::any_of(entries.cbegin(), entries.cend(), [&](const MenuEntry *entry) {
                    return entry->getId() == reference.variableId && isInput(entry) &&
                           (reference.subindex < 0 ||
                            int(entry->getSubindex()) == reference.subindex);
                });
            if (hasInput) {
                continue;
            }
            const QString fault = fileFault(reference, resolved);
            if (fault.isEmpty()) {
                unexplained << where;
                m_withoutInput["no input"] << where;
            } else {
                m_withoutInput[fault] << where;
            }
        }
        QVERIFY2(unexplained.isEmpty(), qPrintable("no input for " + unexplained.join(", ")));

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
