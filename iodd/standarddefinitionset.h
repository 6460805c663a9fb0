#pragma once

#include "iodd/iodevicet.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <mutex>

// The standard definitions, the standard unit definitions and the translated texts of both.
//
// The built-in set is read once for the whole program and shared by every document: its
// language-independent part on first use, the texts of a language when a document first asks
// for that language, so only the languages in use are ever read. What has been read never
// changes again (the lookup indexes are built while reading), so documents on any thread may
// read the trees without a lock; only adding a language takes the set's mutex.
//
// A set of its own, filled file by file, serves documents built from other standard files.
class StandardDefinitionSet
{
public:
    StandardDefinitionSet();
    ~StandardDefinitionSet();

    StandardDefinitionSet(const StandardDefinitionSet &) = delete;
    StandardDefinitionSet &operator=(const StandardDefinitionSet &) = delete;

    // The program's set from the built-in files, with the texts of language read.
    static StandardDefinitionSet *builtIn(const QString &language);

    // Reads one file of kind (StandardDefinitions to StandardDefinitionTexts) into this set;
    // false, with the reason in error, when it read nothing. Never on the built-in set.
    bool load(const QString &path, IODeviceT::DocumentKind kind, QString *error);

    // Null until a file of its kind was read; never write to the trees.
    IODDStandardDefinitionsT *definitions() const { return m_definitions; }
    IODDStandardUnitDefinitionsT *unitDefinitions() const { return m_units; }

    // The standard texts of language: the last Language element read whose xml:lang contains
    // the code; null for a language without text documents (English lives in the definitions
    // themselves). The built-in set reads the language's files first if it has not yet.
    const PrimaryLanguageT *texts(const QString &language);

    // The text documents read, each file on its own, in the order read.
    QList<const ExternalTextDocumentT *> definitionTexts() const;
    QList<const ExternalTextDocumentT *> unitDefinitionTexts() const;

    // The standard variable with this id (the first of that id), or null.
    VariableT *findVariable(const QString &id) const;
    // The standard event with this code (the first of that code), or null.
    const EventDescT *findEvent(quint16 code) const;

private:
    bool read(const QString &path, IODeviceT::DocumentKind kind, QString *error);
    void readLogged(const char *what, IODeviceT::DocumentKind kind,
                    const QString &language = QString());
    void readBuiltInTexts(const QString &language);
    void index(IOLinkKlasse *root);

    mutable std::mutex m_mutex;
    bool m_builtIn = false;
    IODDStandardDefinitionsT *m_definitions = nullptr;
    IODDStandardUnitDefinitionsT *m_units = nullptr;
    QList<ExternalTextDocumentT *> m_definitionTexts;
    QList<ExternalTextDocumentT *> m_unitTexts;
    QSet<QString> m_languagesRead;
    QHash<QString, VariableT *> m_variablesById;
    QHash<quint16, const EventDescT *> m_eventsByCode;
};
