#pragma once

#include "iodd/documentelements.h"

#include <QList>
#include <QString>

#include <memory>

class StandardDefinitionSet;

// The document of one device: the tree of its IODD together with the standard definitions,
// the standard unit definitions, their translated texts and the event list.
class IODeviceT : public IOLinkKlasse
{
    IODD_ELEMENT(IODeviceT)

    enum DocumentKind
    {
        DeviceIodd = 0,
        StandardDefinitions = 1,
        StandardUnitDefinitions = 2,
        UnitDefinitionTexts = 3,
        StandardDefinitionTexts = 4,
    };

    IODeviceT();
    ~IODeviceT() override;

    // A new document on the program's built-in standard definitions (shared by every document,
    // read on first use), with the texts of language read.
    static IODeviceT *loadStandardDefinitions(const QString &language);
    // The built-in file of a standard document; registers the built-in files on first use.
    static QString resourcePath(DocumentKind kind, const QString &language = QString());
    // Makes the built-in files (":/iolink/...") readable; any thread, any number of times.
    static void registerResources();

    // Reads one file into the document. A file that cannot be read leaves the document as it
    // was; nothing is reported but log lines and loadError. A standard file goes to a set of
    // the document's own, which then takes the place of the built-in one.
    void loadDocument(const QString &path, DocumentKind kind);

    // The standard definitions the document resolves against: the built-in set, one of its
    // own, or null before any was given.
    StandardDefinitionSet *standardSet() const { return m_standard; }

    // The text of textId in the current language (the texts of a language not read before are
    // read on the way), or "failed".
    QString translate(const QString &textId) const;
    // The text of textId in a language of the program, as translate() gives it in the current
    // one (that language's standard texts are read on the way), or "failed".
    QString translateIn(const QString &textId, const QString &languageCode) const;
    // The abbreviation of a unit code ("°C" for "1001"), or empty.
    QString translateUnit(const QString &code) const;
    // The name of an ISDU error code (error code high, additional code low) in the current
    // language: the device's own error types first, then the standard ones ("Access denied"
    // for 0x8023); empty for a code neither names.
    QString isduErrorName(quint16 code) const;

    Slot<DocumentInfoT> documentInfo{this, "DocumentInfo"};
    Slot<ProfileHeaderT> profileHeader{this, "ProfileHeader"};
    Slot<ProfileBodyT> profileBody{this, "ProfileBody"};
    Slot<IOLinkCommNetworkProfileT> commNetworkProfile{this, "CommNetworkProfile"};
    Slot<ExternalTextCollectionT> externalTextCollection{this, "ExternalTextCollection"};
    Slot<StampT> stamp{this, "Stamp"};

    // Those of standardSet(), null without; shared with other documents: never write to them.
    IODDStandardDefinitionsT *standardDefinitions = nullptr;
    IODDStandardUnitDefinitionsT *unitDefinitions = nullptr;
    QString fileName;
    QString version;
    QList<EventEntry *> eventList;
    QString language;

    // The resolved variables of the device, list by list as the device model takes them:
    // DirectParameterOverlay, StdVariableRef, StdDirectParameterRef, Variable.
    QList<Variable *> getVariables() const;

    // Why the last loadDocument read nothing; empty after a successful load.
    QString loadError;

    // Shortcuts into the device tree; never null (the empty prototypes stand in for what is
    // missing: read them, never write to them).
    DeviceFunctionT *deviceFunction() const;
    VariableCollectionT *variableCollection() const;

    // Record items, array elements, single values and value ranges a document may resolve in
    // all, copied record items of process data included: variables or process data that share
    // one huge datatype by reference must not exhaust memory. Takes up to wanted from what is
    // left and returns how many were granted.
    static constexpr quint32 maxResolvedItems = 100000;
    quint32 takeItemBudget(quint32 wanted);

private:
    void useStandard(StandardDefinitionSet *set);
    // The standard texts of the current language, or the English ones.
    const PrimaryLanguageT *standardLanguage() const;
    void resolveDevice();
    void resolveVariables(IODDStandardDefinitionsT *standard);
    void buildEventList();

    StandardDefinitionSet *m_standard = nullptr;
    std::unique_ptr<StandardDefinitionSet> m_ownStandard;
    // The standard texts found for m_textsLanguage; looked up again when the language changes.
    mutable QString m_textsLanguage;
    mutable const PrimaryLanguageT *m_standardTexts = nullptr;
    mutable bool m_textsKnown = false;

    quint32 m_itemBudget = maxResolvedItems;
    bool m_budgetWarned = false;
};
