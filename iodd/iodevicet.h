#pragma once

#include "iodd/documentelements.h"

#include <QList>
#include <QString>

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

    // A new document holding the standard definitions, the unit definitions and the text
    // documents of every language, those of language last.
    static IODeviceT *loadStandardDefinitions(const QString &language);
    // The built-in file of a standard document; registers the built-in files on first use.
    static QString resourcePath(DocumentKind kind, const QString &language = QString());
    // Makes the built-in files (":/iolink/...") readable; any thread, any number of times.
    static void registerResources();

    // Reads one file into the document. A file that cannot be read leaves the document as it
    // was; nothing is reported but log lines.
    void loadDocument(const QString &path, DocumentKind kind);

    // The text of textId in the current language, or "failed".
    QString translate(const QString &textId) const;
    // The abbreviation of a unit code ("°C" for "1001"), or empty.
    QString translateUnit(const QString &code) const;

    Slot<DocumentInfoT> documentInfo{this, "DocumentInfo"};
    Slot<ProfileHeaderT> profileHeader{this, "ProfileHeader"};
    Slot<ProfileBodyT> profileBody{this, "ProfileBody"};
    Slot<IOLinkCommNetworkProfileT> commNetworkProfile{this, "CommNetworkProfile"};
    Slot<ExternalTextCollectionT> externalTextCollection{this, "ExternalTextCollection"};
    Slot<StampT> stamp{this, "Stamp"};

    IODDStandardDefinitionsT *standardDefinitions = nullptr;
    ExternalTextDocumentT *standardDefinitionTexts = nullptr;
    IODDStandardUnitDefinitionsT *unitDefinitions = nullptr;
    ExternalTextDocumentT *unitDefinitionTexts = nullptr;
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
    void resolveDevice();
    void resolveVariables(IODDStandardDefinitionsT *standard);
    void buildEventList();

    quint32 m_itemBudget = maxResolvedItems;
    bool m_budgetWarned = false;
};
