#include "iodd/iodevicet.h"

#include "iodd/datatypes.h"
#include "iodd/elementreader.h"
#include "iodd/logcategory.h"
#include "iodd/standarddefinitionset.h"
#include "iodd/variableresolver.h"

#include <QDebug>
#include <QFile>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void registerStandardDefinitionResources()
{
    Q_INIT_RESOURCE(iolink);
}

namespace {

const char resourceFolder[] = ":/iolink/standard/StandardDefinitions/";

// The text of id in language; empty when language is null or has none.
QString textIn(const PrimaryLanguageT *language, const QString &id)
{
    return language ? language->findText(id) : QString();
}

// The text of id in the device's language of code, else in standard (the standard texts of that
// language, or the English ones), else in the device's primary language; "failed" in none.
QString textIn(const ExternalTextCollectionT *deviceTexts, const QString &code,
               const PrimaryLanguageT *standard, const QString &id)
{
    const PrimaryLanguageT *devicePrimary = deviceTexts->primaryLanguage.last();
    const PrimaryLanguageT *deviceLanguage = devicePrimary;
    const QList<PrimaryLanguageT *> languages = deviceTexts->language.items();
    for (int i = languages.size() - 1; i >= 0; --i) {
        if (languages.at(i)->xmlLang.value.indexOf(code) >= 0) {
            deviceLanguage = languages.at(i);
            break;
        }
    }
    for (const PrimaryLanguageT *source : {deviceLanguage, standard, devicePrimary}) {
        const QString text = textIn(source, id);
        if (!text.isEmpty()) {
            return text;
        }
    }
    return QStringLiteral("failed");
}

} // namespace

IODeviceT::IODeviceT()
{
    tagName = QStringLiteral("IODevice");
}

IODeviceT::~IODeviceT()
{
    qDeleteAll(eventList);
}

void IODeviceT::registerResources()
{
    static const bool registered = (registerStandardDefinitionResources(), true);
    Q_UNUSED(registered)
}

QString IODeviceT::resourcePath(DocumentKind kind, const QString &language)
{
    registerResources();
    const QString folder = QLatin1String(resourceFolder);
    switch (kind) {
    case StandardDefinitions:
        return folder + QStringLiteral("IODD-StandardDefinitions1.1.xml");
    case StandardUnitDefinitions:
        return folder + QStringLiteral("IODD-StandardUnitDefinitions1.1.xml");
    case StandardDefinitionTexts:
        return folder + QStringLiteral("IODD-StandardDefinitions1.1-") + language +
               QStringLiteral(".xml");
    case UnitDefinitionTexts:
        return folder + QStringLiteral("IODD-StandardUnitDefinitions1.1-") + language +
               QStringLiteral(".xml");
    case DeviceIodd:
        break;
    }
    return QString();
}

IODeviceT *IODeviceT::loadStandardDefinitions(const QString &language)
{
    auto *document = new IODeviceT;
    document->useStandard(StandardDefinitionSet::builtIn(language));
    return document;
}

void IODeviceT::useStandard(StandardDefinitionSet *set)
{
    m_standard = set;
    standardDefinitions = set ? set->definitions() : nullptr;
    unitDefinitions = set ? set->unitDefinitions() : nullptr;
    m_textsKnown = false;
}

void IODeviceT::loadDocument(const QString &path, DocumentKind kind)
{
    fileName = path;
    loadError.clear();
    if (!QFile::exists(path)) {
        loadError = QStringLiteral("file does not exist");
        return;
    }
    if (kind != DeviceIodd) {
        if (!m_ownStandard) {
            m_ownStandard = std::make_unique<StandardDefinitionSet>();
        }
        m_ownStandard->load(path, kind, &loadError);
        useStandard(m_ownStandard.get());
        return;
    }
    if (readXmlFile(path, this, &loadError)) {
        resolveDevice();
    }
}

void IODeviceT::resolveDevice()
{
    version = documentInfo.last()->version.value;
    // Every device IODD is resolved against the IODD 1.1 standard definitions, the only ones
    // this system carries: the DocumentInfo version is the vendor's own document revision
    // (real IODD 1.1 files read V1.0.1, V1.0.11, ...), not the schema version.
    IODDStandardDefinitionsT *standard = standardDefinitions;
    resolveProcessDataTypes(this);
    resolveDeviceItemTypes(this, standard);
    resolveVariables(standard);
    buildEventList();
}

void IODeviceT::resolveVariables(IODDStandardDefinitionsT *standard)
{
    VariableCollectionT *variables = variableCollection();
    for (DirectParameterOverlayT *overlay : variables->directParameterOverlay.items()) {
        overlay->variable.index = 1;
        overlay->variable.id = overlay->id.value;
        resolveVariable(overlay, this, standard);
    }
    for (StdVariableRefT *reference : variables->stdVariableRef.items()) {
        resolveStdVariableRef(reference, this, standard);
    }
    for (VariableT *variable : variables->variable.items()) {
        variable->variable.index = quint16(variable->index.value.toUInt());
        variable->variable.id = variable->id.value;
        resolveVariable(variable, this, standard);
    }
    for (StdDirectParameterRefT *reference : variables->stdDirectParameterRef.items()) {
        reference->variable.index = 1;
        reference->variable.id = reference->id.value;
        resolveVariable(reference, this, standard);
    }
}

void IODeviceT::buildEventList()
{
    qDeleteAll(eventList);
    eventList.clear();
    const EventCollectionT *events = deviceFunction()->eventCollection.last();
    for (const EventDescT *event : events->event.items()) {
        auto *entry = new EventEntry;
        entry->code = quint16(event->code.value.toUInt());
        entry->type = event->type.value;
        entry->nameTextId = event->name.last()->textId.value;
        entry->descriptionTextId = event->description.last()->textId.value;
        eventList.append(entry);
    }
    for (const StdEventRefT *reference : events->stdEventRef.items()) {
        auto *entry = new EventEntry;
        entry->code = quint16(reference->code.value.toUInt());
        if (const EventDescT *event = m_standard ? m_standard->findEvent(entry->code) : nullptr) {
            entry->type = event->type.value;
            entry->nameTextId = event->name.last()->textId.value;
            entry->descriptionTextId = event->description.last()->textId.value;
        }
        eventList.append(entry);
    }
}

QString IODeviceT::isduErrorName(quint16 code) const
{
    QList<ErrorType129T *> types = deviceFunction()->errorTypeCollection.last()->errorType.items();
    if (standardDefinitions) {
        types << standardDefinitions->errorTypeCollection.last()->errorType.items();
    }
    for (const ErrorType129T *type : types) {
        if ((type->code.value.toUInt() << 8 | type->additionalCode.value.toUInt()) == code) {
            const QString name = translate(type->name.last()->textId.value);
            return name == QLatin1String("failed") ? QString() : name;
        }
    }
    return QString();
}

QString IODeviceT::translate(const QString &textId) const
{
    return textIn(externalTextCollection.last(), language, standardLanguage(), textId);
}

QString IODeviceT::translateIn(const QString &textId, const QString &languageCode) const
{
    if (languageCode == language) {
        return translate(textId);
    }
    const PrimaryLanguageT *standard = m_standard && languageCode != QLatin1String("en")
                                           ? m_standard->texts(languageCode)
                                           : nullptr;
    if (!standard && standardDefinitions) {
        standard = standardDefinitions->externalTextCollection.last()->primaryLanguage.last();
    }
    return textIn(externalTextCollection.last(), languageCode, standard, textId);
}

const PrimaryLanguageT *IODeviceT::standardLanguage() const
{
    if (!m_textsKnown || m_textsLanguage != language) {
        m_textsLanguage = language;
        m_textsKnown = true;
        m_standardTexts =
            m_standard && language != QLatin1String("en") ? m_standard->texts(language) : nullptr;
        if (!m_standardTexts && standardDefinitions) {
            m_standardTexts =
                standardDefinitions->externalTextCollection.last()->primaryLanguage.last();
        }
    }
    return m_standardTexts;
}

QString IODeviceT::translateUnit(const QString &code) const
{
    if (!unitDefinitions) {
        return QString();
    }
    for (const UnitT *unit : unitDefinitions->unitCollection.last()->unit.items()) {
        if (unit->code.value == code) {
            return unit->abbr.value;
        }
    }
    return QString();
}

QList<Variable *> IODeviceT::getVariables() const
{
    QList<Variable *> result;
    const VariableCollectionT *variables = variableCollection();
    result.reserve(variables->directParameterOverlay.size() + variables->stdVariableRef.size() +
                   variables->stdDirectParameterRef.size() + variables->variable.size());
    auto take = [&result](const auto &slot) {
        for (int i = 0; i < slot.size(); ++i) {
            result.append(&slot.at(i)->variable);
        }
    };
    take(variables->directParameterOverlay);
    take(variables->stdVariableRef);
    take(variables->stdDirectParameterRef);
    take(variables->variable);
    return result;
}

DeviceFunctionT *IODeviceT::deviceFunction() const
{
    return profileBody.last()->deviceFunction.last();
}

VariableCollectionT *IODeviceT::variableCollection() const
{
    return deviceFunction()->variableCollection.last();
}

quint32 IODeviceT::takeItemBudget(quint32 wanted)
{
    const quint32 granted = qMin(wanted, m_itemBudget);
    m_itemBudget -= granted;
    if (granted < wanted && !m_budgetWarned) {
        m_budgetWarned = true;
        qCWarning(lcIodd) << "IODD WARNING: too many record items, array elements and values in"
                          << fileName << "; the rest are left out.";
    }
    return granted;
}
