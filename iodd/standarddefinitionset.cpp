#include "iodd/standarddefinitionset.h"

#include "base/programidentity.h"
#include "iodd/datatypes.h"
#include "iodd/elementreader.h"
#include "iodd/logcategory.h"

#include <QDebug>

namespace {

// Builds the lazy text index of every language now, while the set is still private to its
// reader: afterwards a lookup only reads.
void indexTexts(const ExternalTextCollectionT *collection)
{
    for (const Slot<PrimaryLanguageT> *slot :
         {&collection->primaryLanguage, &collection->language}) {
        for (const PrimaryLanguageT *language : slot->items()) {
            language->findText(QString());
        }
    }
}

} // namespace

StandardDefinitionSet::StandardDefinitionSet() = default;

StandardDefinitionSet::~StandardDefinitionSet()
{
    delete m_definitions;
    delete m_units;
    qDeleteAll(m_definitionTexts);
    qDeleteAll(m_unitTexts);
}

StandardDefinitionSet *StandardDefinitionSet::builtIn(const QString &language)
{
    // Read once by whichever thread comes first; the others wait for it.
    static StandardDefinitionSet *const set = [] {
        auto *created = new StandardDefinitionSet;
        created->m_builtIn = true;
        created->readLogged("Loading standard definitions XML:", IODeviceT::StandardDefinitions);
        created->readLogged("Loading standard unit definitions XML:",
                            IODeviceT::StandardUnitDefinitions);
        return created;
    }();
    set->texts(language);
    return set;
}

bool StandardDefinitionSet::load(const QString &path, IODeviceT::DocumentKind kind, QString *error)
{
    Q_ASSERT(!m_builtIn);
    return read(path, kind, error);
}

void StandardDefinitionSet::readLogged(const char *what, IODeviceT::DocumentKind kind,
                                       const QString &language)
{
    const QString path = IODeviceT::resourcePath(kind, language);
    qCInfo(lcIodd) << what << path;
    QString error;
    read(path, kind, &error);
    qCInfo(lcIodd) << "Loaded XML:" << path;
}

bool StandardDefinitionSet::read(const QString &path, IODeviceT::DocumentKind kind, QString *error)
{
    IOLinkKlasse *root = nullptr;
    ExternalTextDocumentT *texts = nullptr;
    switch (kind) {
    case IODeviceT::StandardDefinitions:
        if (!m_definitions) {
            m_definitions = new IODDStandardDefinitionsT;
        }
        root = m_definitions;
        break;
    case IODeviceT::StandardUnitDefinitions:
        if (!m_units) {
            m_units = new IODDStandardUnitDefinitionsT;
        }
        root = m_units;
        break;
    case IODeviceT::UnitDefinitionTexts:
    case IODeviceT::StandardDefinitionTexts:
        texts = new ExternalTextDocumentT;
        root = texts;
        break;
    case IODeviceT::DeviceIodd:
        *error = QStringLiteral("not a standard document");
        return false;
    }
    if (!readXmlFile(path, root, error)) {
        delete texts;
        return false;
    }
    if (kind == IODeviceT::StandardDefinitions) {
        resolveDatatypeReferences(m_definitions);
    }
    if (texts) {
        (kind == IODeviceT::StandardDefinitionTexts ? m_definitionTexts : m_unitTexts)
            .append(texts);
    }
    index(root);
    return true;
}

void StandardDefinitionSet::index(IOLinkKlasse *root)
{
    if (root == m_definitions) {
        m_variablesById.clear();
        for (VariableT *variable : m_definitions->variableCollection.last()->variable.items()) {
            if (!m_variablesById.contains(variable->id.value)) {
                m_variablesById.insert(variable->id.value, variable);
            }
        }
        m_eventsByCode.clear();
        for (const EventDescT *event : m_definitions->eventCollection.last()->event.items()) {
            bool number = false;
            const uint code = event->code.value.toUInt(&number);
            if (number && code <= 0xFFFF && !m_eventsByCode.contains(quint16(code))) {
                m_eventsByCode.insert(quint16(code), event);
            }
        }
        m_definitions->datatypeCollection.last()->find(QString());
        indexTexts(m_definitions->externalTextCollection.last());
    } else if (root == m_units) {
        indexTexts(m_units->externalTextCollection.last());
    } else {
        for (const PrimaryLanguageT *language :
             static_cast<ExternalTextDocumentT *>(root)->language.items()) {
            language->findText(QString());
        }
    }
}

void StandardDefinitionSet::readBuiltInTexts(const QString &language)
{
    if (language == QLatin1String("en") || !ProgramIdentity::languages().contains(language)) {
        return;
    }
    readLogged("Loading standard definitions locale XML:", IODeviceT::StandardDefinitionTexts,
               language);
    readLogged("Loading standard unit definitions locale XML:", IODeviceT::UnitDefinitionTexts,
               language);
}

const PrimaryLanguageT *StandardDefinitionSet::texts(const QString &language)
{
    if (language.isEmpty()) {
        return nullptr;
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_builtIn && !m_languagesRead.contains(language)) {
        m_languagesRead.insert(language);
        readBuiltInTexts(language);
    }
    for (int i = m_definitionTexts.size() - 1; i >= 0; --i) {
        const QList<PrimaryLanguageT *> languages = m_definitionTexts.at(i)->language.items();
        for (int j = languages.size() - 1; j >= 0; --j) {
            if (languages.at(j)->xmlLang.value.indexOf(language) >= 0) {
                return languages.at(j);
            }
        }
    }
    return nullptr;
}

QList<const ExternalTextDocumentT *> StandardDefinitionSet::definitionTexts() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return {m_definitionTexts.cbegin(), m_definitionTexts.cend()};
}

QList<const ExternalTextDocumentT *> StandardDefinitionSet::unitDefinitionTexts() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return {m_unitTexts.cbegin(), m_unitTexts.cend()};
}

VariableT *StandardDefinitionSet::findVariable(const QString &id) const
{
    return m_variablesById.value(id);
}

const EventDescT *StandardDefinitionSet::findEvent(quint16 code) const
{
    return m_eventsByCode.value(code);
}
