#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "variables/variablelookup.h"

#include <functional>
#include <memory>

class CommunicationTask;
class IODeviceT;
class MenuEntry;
class MenuT;
class MenuWrapper;
class ProcessDataItemWrapper;
class ProcessDataRefWrapper;
class ProcessDataWrapper;
class VariableWrapper;

// The model of one connected device, built from its IODD: the document with the standard
// definitions, a value store per variable, the process data wrappers, and the texts of the
// current language. It creates the reads that bring its variables in step with the sensor
// and follows their progress. It lives on the thread of the device that owns it.
class IOLinkWrapper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int syncTasksRemaining READ getSyncTasksRemaining NOTIFY syncTasksRemainingChanged)
    Q_PROPERTY(int syncTasksTotal READ getSyncTasksTotal NOTIFY syncTasksTotalChanged)

public:
    // Loads the IODD with texts in language and builds the model; nothing here serves the
    // event loop (create() does, for the UI).
    IOLinkWrapper(const QString &ioddPath, const QString &language, QObject *parent = nullptr);
    // Builds the model from a document that loadDocument() returned; nothing here re-enters
    // the event loop.
    explicit IOLinkWrapper(std::unique_ptr<IODeviceT> document, QObject *parent = nullptr);
    ~IOLinkWrapper() override;

    // The standard definitions with the device IODD read into them, texts in language ("en",
    // "de" or "fr"). Serves pending events while it reads where EventLoopTurns allows it.
    static std::unique_ptr<IODeviceT> loadDocument(const QString &ioddPath,
                                                   const QString &language);
    // Loads the IODD (texts in language) first and builds the model only if the load read the
    // file, owner has survived the load and stillWanted() (asked only then; may be empty)
    // agrees, so that a disconnect, an error or the owner's deletion delivered during the load
    // leaves nothing behind. The build serves pending events too (a model of tens of thousands
    // of variables takes a while), and its result is asked for the same way after it. The model
    // gets owner as its parent. Null when nothing was built; *loadError (when given) then says why
    // the IODD could not be read, and stays empty when the model was only no longer wanted. A
    // caller that belongs to owner must hold owner in a QPointer too and touch nothing of it once
    // owner is gone.
    static IOLinkWrapper *create(const QString &ioddPath, const QString &language, QObject *owner,
                                 const std::function<bool()> &stillWanted = {},
                                 QString *loadError = nullptr);

    // The first input or output item with this id, in the order of the wrappers; or null.
    static ProcessDataItemWrapper *
    findProcessDataItemById(const QList<ProcessDataWrapper *> &wrappers, const QString &id);

    // The menu with this id, the last one when several have it. The views ask for the ids of
    // our own IODDs; an IODD without such a menu answers from its role menu sets instead
    // (see roleMenuId). Null when there is none.
    Q_INVOKABLE QObject *getMenu(const QString &id) const;
    // The entry of the variable with this ISDU index, preferring one from a menu that offers
    // the variable for writing; null when no entry has the index (an ISDU index is 16-bit;
    // the wider type is what the views can pass).
    Q_INVOKABLE QObject *getMenuEntry(uint index) const;
    // Every entry of every menu, menu by menu.
    QList<MenuEntry *> getMenuEntries() const;
    // The entries of the menu and of the sub-menus it opens, depth first, each menu once.
    QList<MenuEntry *> getEntriesBelow(const QString &menuId) const;

    // Reads again every readable variable that the menu and its sub-menus show (only those the
    // IODD marks dynamic, with dynamicOnly), each once. Nothing is started while reads of an
    // earlier refresh are still under way. Returns the number of reads.
    Q_INVOKABLE int refreshMenu(const QString &menuId, bool dynamicOnly = false);
    // The entries of the menu and its sub-menus whose label in the current language contains
    // text (any case), the sub-menus on the way to them, and all of a sub-menu whose title
    // matches.
    Q_INVOKABLE QVariantList findEntries(const QString &menuId, const QString &text) const;
    const QList<MenuWrapper *> &getMenuWrappers() const { return m_menuWrappers; }

    IODeviceT *getDocument() const { return m_document.get(); }
    const QList<VariableWrapper *> &getVariableWrappers() const { return m_variableWrappers; }
    const QList<ProcessDataWrapper *> &getProcessDataWrappers() const
    {
        return m_processDataWrappers;
    }
    const QList<ProcessDataRefWrapper *> &getProcessDataRefWrappers() const
    {
        return m_processDataRefWrappers;
    }
    // The variable wrapper with this IODD id, or null.
    VariableWrapper *findVariableWrapper(const QString &id) const;

    // The text of a text id in the current language; "NO translation: " and the id when
    // there is none.
    Q_INVOKABLE QString translate(const QString &id) const;
    Q_INVOKABLE QStringList translate(const QStringList &ids) const;
    // The abbreviation of a unit code, or empty.
    Q_INVOKABLE QString translateUnit(const QString &id) const;
    // The name of an event code in the current language; empty for a code the IODD and the
    // standard events it references do not have.
    Q_INVOKABLE QString translateEvent(uint eventCode) const;

    // One read per readable variable that a menu entry or condition references, each handed
    // out through newCommunicationTask: the first thousand at once, the others a thousand per
    // turn of the event loop. With nothing to read, the synchronisation finishes at once
    // (syncTasksFinished arrives from the event loop).
    void syncReferencedVariables();
    int getSyncTasksRemaining() const { return m_syncTasks.size() + m_syncQueue.size(); }
    int getSyncTasksTotal() const { return m_syncTasksTotal; }

    // A read of the latest synchronisation that failed: the variable keeps no value from the
    // sensor.
    struct FailedRead
    {
        QString variableId;
        uint index = 0;
        QString errorText;
    };
    // The failed reads of the latest synchronisation, in the order they failed; emptied when
    // a synchronisation begins.
    const QList<FailedRead> &getFailedSyncReads() const { return m_failedSyncReads; }

    // Makes one of the program's languages current. An empty code or one the program does not
    // offer changes nothing.
    void setLanguage(const QString &language);

public slots:
    // The outcome of one synchronisation read; task names the read (asking QObject::sender()
    // would cost time in the number of reads, for each of them).
    void onSyncTaskFinished(const QObject *task, bool success, uint index, uint subindex,
                            QString errorText, VariableWrapper *var);
    // The sensor's parameters changed on its side: everything is read again.
    void onUploadRequest();
    // Reads the variables with these indexes; all of them when the model has none of these.
    void onReadRequest(QList<uint> indexes);

signals:
    void newCommunicationTask(CommunicationTask *task);
    void syncTasksFinished();
    void syncTasksTotalChanged();
    void syncTasksRemainingChanged();
    void variableSynced(uint index, uint subindex, QVariant value);
    void varMeasQualitySynced(VariableWrapper *var);
    void currentLanguageChanged(QString currentLanguage);

private:
    void onSyncTaskDestroyed(const QObject *task);
    void finishEmptySync();
    void handOutSyncTasks();
    void endSyncIfDone();
    void build();
    void initVariables();
    void initMenuWrappers();
    void initProcessData();
    MenuWrapper *lastMenuWithId(const QString &id) const;
    MenuWrapper *menuOrRoleMenu(const QString &id) const;
    // Command entries described as resetting, restoring or restarting ask to be confirmed.
    void markCommandsToConfirm();

    std::unique_ptr<IODeviceT> m_document;
    // Pending reads of the synchronisation, by address. The communication handler deletes
    // tasks once they have finished, and may drop one without an answer, so each is held
    // weakly.
    QHash<const QObject *, QPointer<CommunicationTask>> m_syncTasks;
    // The variables of the synchronisation whose reads are still to be handed out.
    QList<VariableWrapper *> m_syncQueue;
    static constexpr int SyncTasksPerTurn = 1000;
    // The reads of the latest menu refresh; the handler deletes each once it has finished.
    QList<QPointer<CommunicationTask>> m_refreshTasks;
    int m_syncTasksTotal = 0;
    QList<FailedRead> m_failedSyncReads;
    QList<MenuWrapper *> m_menuWrappers;
    // The Menu element of each menu wrapper, at the same position.
    QList<const MenuT *> m_menus;
    QList<VariableWrapper *> m_variableWrappers;
    // The wrappers above by id and index, once they are all made.
    VariableLookup m_variables;
    QList<ProcessDataWrapper *> m_processDataWrappers;
    QList<ProcessDataRefWrapper *> m_processDataRefWrappers;
};
