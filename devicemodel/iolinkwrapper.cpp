#include "devicemodel/iolinkwrapper.h"

#include "base/eventloopturns.h"
#include "base/programidentity.h"
#include "communication/communicationtask.h"
#include "devicemodel/commandconfirmation.h"
#include "devicemodel/logcategory.h"
#include "devicemodel/processdatavariables.h"
#include "devicemodel/rolemenus.h"
#include "iodd/iodevicet.h"
#include "iodd/processdataelements.h"
#include "menus/menuentry.h"
#include "menus/menuentrysubmenu.h"
#include "menus/menuentrysystemcommand.h"
#include "menus/menuwrapper.h"
#include "processdata/processdataitemwrapper.h"
#include "processdata/processdatarefwrapper.h"
#include "processdata/processdatawrapper.h"
#include "variables/variablewrapper.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QPointer>

#include <utility>

namespace {

// The menu offers the variable for writing: a reference to it without a read-only restriction.
bool offersForWriting(const MenuT *menu, const QString &variableId)
{
    for (const UIVariableRefT *reference : menu->variableRef.items()) {
        if (reference->variableId.value == variableId &&
            reference->accessRightRestriction.value != QLatin1String("ro")) {
            return true;
        }
    }
    for (const UIRecordItemRefT *reference : menu->recordItemRef.items()) {
        if (reference->variableId.value == variableId &&
            reference->accessRightRestriction.value != QLatin1String("ro")) {
            return true;
        }
    }
    return false;
}

} // namespace

IOLinkWrapper::IOLinkWrapper(const QString &ioddPath, const QString &language, QObject *parent)
    : QObject(parent)
{
    qCInfo(lcDeviceModel) << Q_FUNC_INFO << ioddPath;
    m_document = loadDocument(ioddPath, language);
    build();
}

IOLinkWrapper::IOLinkWrapper(std::unique_ptr<IODeviceT> document, QObject *parent)
    : QObject(parent)
    , m_document(std::move(document))
{
    qCInfo(lcDeviceModel) << Q_FUNC_INFO << m_document->fileName;
    build();
}

IOLinkWrapper::~IOLinkWrapper()
{
    const QList<QPointer<CommunicationTask>> pending = std::exchange(m_syncTasks, {}).values();
    qCInfo(lcDeviceModel) << "Removing sync tasks:" << pending.size();
    // A handed-out task may be on its way to the handler's thread or in use there: it is
    // cancelled, and the handler deletes it.
    for (CommunicationTask *task : pending) {
        if (task) {
            disconnect(task, nullptr, this, nullptr);
            task->cancel();
        }
    }
    qCInfo(lcDeviceModel) << "Removing PD reference wrappers:" << m_processDataRefWrappers.size();
    qDeleteAll(m_processDataRefWrappers);
    m_processDataRefWrappers.clear();
    qCInfo(lcDeviceModel) << "Removing PD wrappers:" << m_processDataWrappers.size();
    qDeleteAll(m_processDataWrappers);
    m_processDataWrappers.clear();
    qCInfo(lcDeviceModel) << "Removing variable wrappers:" << m_variableWrappers.size();
    qDeleteAll(m_variableWrappers);
    m_variableWrappers.clear();
    m_variables = VariableLookup();
    qCInfo(lcDeviceModel) << "Removing menu wrappers:" << m_menuWrappers.size();
    qDeleteAll(m_menuWrappers);
    m_menuWrappers.clear();
    m_menus.clear();
    qCInfo(lcDeviceModel) << "Removing legacy IODeviceT.";
    m_document.reset();
    qCInfo(lcDeviceModel) << "Completed cleanup of IOLink wrapper.";
}

std::unique_ptr<IODeviceT> IOLinkWrapper::loadDocument(const QString &ioddPath,
                                                       const QString &language)
{
    QElapsedTimer elapsed;
    elapsed.start();
    std::unique_ptr<IODeviceT> document(IODeviceT::loadStandardDefinitions(language));
    document->language = language;
    qCInfo(lcDeviceModel) << "Loading product XML:" << ioddPath;
    document->loadDocument(ioddPath, IODeviceT::DeviceIodd);
    qCInfo(lcDeviceModel) << "Loaded XML:" << ioddPath;
    qCInfo(lcDeviceModel) << "Reading IODD files took" << elapsed.elapsed() << "milliseconds";
    return document;
}

IOLinkWrapper *IOLinkWrapper::create(const QString &ioddPath, const QString &language,
                                     QObject *owner, const std::function<bool()> &stillWanted,
                                     QString *loadError)
{
    const QPointer<QObject> guard(owner);
    // Large IODDs take a while to load and to build: the UI goes on meanwhile.
    const EventLoopTurns::Allowed turns;
    std::unique_ptr<IODeviceT> document = loadDocument(ioddPath, language);
    if (!document->loadError.isEmpty()) {
        qCWarning(lcDeviceModel) << Q_FUNC_INFO << "Cannot read" << ioddPath << document->loadError;
        if (loadError) {
            *loadError = document->loadError;
        }
        return nullptr;
    }
    const auto wanted = [&] {
        if (owner && !guard) {
            qCInfo(lcDeviceModel) << Q_FUNC_INFO
                                  << "The device went away while its IODD loaded:" << ioddPath;
            return false;
        }
        if (stillWanted && !stillWanted()) {
            qCInfo(lcDeviceModel) << Q_FUNC_INFO
                                  << "The device no longer needs its model:" << ioddPath;
            return false;
        }
        return true;
    };
    if (!wanted()) {
        return nullptr;
    }
    // Without a parent while it is built: the owner may go meanwhile.
    auto *model = new IOLinkWrapper(std::move(document));
    if (!wanted()) {
        delete model;
        return nullptr;
    }
    model->setParent(owner);
    return model;
}

void IOLinkWrapper::build()
{
    QElapsedTimer elapsed;
    elapsed.start();
    qCInfo(lcDeviceModel) << "Initializing variables.";
    initVariables();
    qCInfo(lcDeviceModel) << "Initializing menues.";
    initMenuWrappers();
    markCommandsToConfirm();
    qCInfo(lcDeviceModel) << "Initializing process data.";
    initProcessData();
    m_document->version = m_document->documentInfo.last()->version.value;
    qCInfo(lcDeviceModel) << "IODD version:" << m_document->version;
    qCInfo(lcDeviceModel) << "Initializing menus, variables and PD took" << elapsed.elapsed()
                          << "milliseconds";
}

void IOLinkWrapper::initVariables()
{
    giveProcessDataLayout(m_document.get());
    for (Variable *variable : m_document->getVariables()) {
        m_variableWrappers.append(new VariableWrapper(variable, this));
        EventLoopTurns::keepResponsive();
    }
    m_variables = VariableLookup(m_variableWrappers);
}

void IOLinkWrapper::initMenuWrappers()
{
    const DeviceFunctionT *function = m_document->deviceFunction();
    if (!function->userInterface.isPresent()) {
        qCCritical(lcDeviceModel) << Q_FUNC_INFO << "ui is null";
        return;
    }
    const QList<MenuT *> menus =
        function->userInterface.last()->menuCollection.last()->menu.items();
    const QList<UnitT *> units =
        m_document->unitDefinitions
            ? m_document->unitDefinitions->unitCollection.last()->unit.items()
            : QList<UnitT *>();
    for (const MenuT *menu : menus) {
        m_menuWrappers.append(new MenuWrapper(menu, m_variables, menus, units, this));
        m_menus.append(menu);
        EventLoopTurns::keepResponsive();
    }
}

void IOLinkWrapper::initProcessData()
{
    m_processDataWrappers.clear();
    m_processDataRefWrappers.clear();
    const DeviceFunctionT *function = m_document->deviceFunction();
    if (!function->processDataCollection.isPresent()) {
        qCCritical(lcDeviceModel) << Q_FUNC_INFO << "processDataCollection is null";
        return;
    }
    for (const ProcessDataT *processData :
         function->processDataCollection.last()->processData.items()) {
        if (!processData->id.value.isEmpty()) {
            m_processDataWrappers.append(new ProcessDataWrapper(processData, m_variables));
        }
    }
    if (m_processDataWrappers.isEmpty()) {
        qCWarning(lcDeviceModel) << "IODD WARNING: missing process data in XML.";
    }
    const UserInterfaceT *ui = function->userInterface.last();
    for (const ProcessDataRefT *reference :
         ui->processDataRefCollection.last()->processDataRef.items()) {
        const QString id = reference->processDataId.value;
        if (id.isEmpty()) {
            continue;
        }
        if (ProcessDataItemWrapper *item = findProcessDataItemById(m_processDataWrappers, id)) {
            m_processDataRefWrappers.append(new ProcessDataRefWrapper(reference, item));
        } else {
            qCWarning(lcDeviceModel)
                << "Process data not found by PD reference:" << id << ". Ignoring.";
        }
    }
    if (!m_processDataRefWrappers.isEmpty()) {
        return;
    }
    // Most makers describe their process data only in ProcessDataIn and ProcessDataOut, which
    // say all there is to show: every item is shown with its record items, each following its
    // process data's condition.
    qCWarning(lcDeviceModel) << "IODD WARNING: missing ProcessDataRefCollection in UserInterface. "
                                "Showing every process data item.";
    for (const ProcessDataWrapper *processData : qAsConst(m_processDataWrappers)) {
        // The input first, as the views list what the sensor sends before what it is sent.
        for (bool output : {false, true}) {
            for (ProcessDataItemWrapper *item : processData->getItems()) {
                if (item->isOutput() == output) {
                    m_processDataRefWrappers.append(new ProcessDataRefWrapper(item));
                }
            }
        }
    }
}

ProcessDataItemWrapper *
IOLinkWrapper::findProcessDataItemById(const QList<ProcessDataWrapper *> &wrappers,
                                       const QString &id)
{
    for (const ProcessDataWrapper *processData : wrappers) {
        for (ProcessDataItemWrapper *item : processData->getItems()) {
            if (item->getItem()->id.value == id) {
                return item;
            }
        }
    }
    return nullptr;
}

MenuWrapper *IOLinkWrapper::lastMenuWithId(const QString &id) const
{
    if (id.isEmpty()) {
        return nullptr;
    }
    for (int i = m_menuWrappers.size() - 1; i >= 0; --i) {
        if (m_menus.at(i)->id.value == id) {
            return m_menuWrappers.at(i);
        }
    }
    return nullptr;
}

MenuWrapper *IOLinkWrapper::menuOrRoleMenu(const QString &id) const
{
    MenuWrapper *menu = lastMenuWithId(id);
    if (!menu) {
        menu = lastMenuWithId(roleMenuId(m_document->deviceFunction()->userInterface.last(), id));
    }
    return menu;
}

void IOLinkWrapper::markCommandsToConfirm()
{
    for (MenuEntry *entry : getMenuEntries()) {
        auto *command = qobject_cast<MenuEntrySystemCommand *>(entry);
        if (!command || command->isConfirmationNeeded()) {
            continue;
        }
        // In every language the IODD has, so that the choice does not change with the UI's.
        for (const QString &language : ProgramIdentity::languages()) {
            for (const QString &textId :
                 {command->getNameId(), command->getButtonDescriptionId()}) {
                if (!textId.isEmpty() &&
                    describesReset(m_document->translateIn(textId, language))) {
                    command->setConfirmationNeeded(true);
                }
            }
        }
    }
}

QList<MenuEntry *> IOLinkWrapper::getEntriesBelow(const QString &menuId) const
{
    QList<MenuEntry *> entries;
    QStringList visited;
    std::function<void(const MenuWrapper *)> collect = [&](const MenuWrapper *menu) {
        if (!menu || visited.contains(menu->getId())) {
            return;
        }
        visited << menu->getId();
        for (MenuEntry *entry : menu->getEntries()) {
            entries << entry;
            if (qobject_cast<MenuEntrySubMenu *>(entry)) {
                collect(lastMenuWithId(entry->getId()));
            }
        }
    };
    collect(menuOrRoleMenu(menuId));
    return entries;
}

int IOLinkWrapper::refreshMenu(const QString &menuId, bool dynamicOnly)
{
    m_refreshTasks.removeAll(QPointer<CommunicationTask>());
    if (!m_refreshTasks.isEmpty()) {
        return 0;
    }
    QList<VariableWrapper *> variables;
    for (MenuEntry *entry : getEntriesBelow(menuId)) {
        VariableWrapper *variable = entry->getVariableWrapper();
        if (variable && variable->isReadable() && !variables.contains(variable) &&
            (!dynamicOnly || variable->getVariable()->dynamic)) {
            variables << variable;
        }
    }
    for (VariableWrapper *variable : variables) {
        auto *task = new CommunicationTask(variable, 0, CommunicationTask::Read);
        m_refreshTasks << task;
        emit newCommunicationTask(task);
    }
    if (lcDeviceModel().isDebugEnabled()) {
        qCDebug(lcDeviceModel) << Q_FUNC_INFO << menuId << dynamicOnly << variables.size();
    }
    return variables.size();
}

QVariantList IOLinkWrapper::findEntries(const QString &menuId, const QString &text) const
{
    QVariantList found;
    QStringList open;
    const auto label = [this](const MenuEntry *entry) {
        const auto *command = qobject_cast<const MenuEntrySystemCommand *>(entry);
        return translate(command ? command->getNameId() : entry->getTextId());
    };
    // Adds what matches below a menu; true when anything did.
    std::function<bool(const MenuWrapper *, bool)> search = [&](const MenuWrapper *menu, bool all) {
        if (!menu || open.contains(menu->getId())) {
            return false;
        }
        open << menu->getId();
        bool any = false;
        for (MenuEntry *entry : menu->getEntries()) {
            const bool matches = all || label(entry).contains(text, Qt::CaseInsensitive);
            const bool below = qobject_cast<MenuEntrySubMenu *>(entry) &&
                               search(lastMenuWithId(entry->getId()), matches);
            if (matches || below) {
                found << QVariant::fromValue<QObject *>(entry);
                any = true;
            }
        }
        open.removeLast();
        return any;
    };
    search(menuOrRoleMenu(menuId), text.isEmpty());
    return found;
}

QObject *IOLinkWrapper::getMenu(const QString &id) const
{
    MenuWrapper *menu = menuOrRoleMenu(id);
    if (lcDeviceModel().isDebugEnabled()) {
        qCDebug(lcDeviceModel) << Q_FUNC_INFO << id << "returning menu" << menu;
    }
    return menu;
}

QObject *IOLinkWrapper::getMenuEntry(uint index) const
{
    MenuEntry *candidate = nullptr;
    for (int i = 0; i < m_menuWrappers.size(); ++i) {
        for (MenuEntry *entry : m_menuWrappers.at(i)->getEntries()) {
            if (entry->getVariableWrapper() && entry->getIndex() == index) {
                candidate = entry;
                break;
            }
        }
        if (candidate && offersForWriting(m_menus.at(i), candidate->getVariableId())) {
            return candidate;
        }
    }
    return candidate;
}

QList<MenuEntry *> IOLinkWrapper::getMenuEntries() const
{
    QList<MenuEntry *> entries;
    for (const MenuWrapper *menu : m_menuWrappers) {
        entries += menu->getEntries();
    }
    return entries;
}

VariableWrapper *IOLinkWrapper::findVariableWrapper(const QString &id) const
{
    return m_variables.find(id);
}

void IOLinkWrapper::syncReferencedVariables()
{
    if (lcDeviceModel().isDebugEnabled()) {
        qCDebug(lcDeviceModel) << Q_FUNC_INFO << m_variableWrappers.size() << "entries";
    }
    qCInfo(lcDeviceModel) << "Creating tasks to synchronise referenced variables.";
    m_failedSyncReads.clear();
    m_syncQueue.clear();
    for (VariableWrapper *variable : m_variableWrappers) {
        if (!variable->isReadable()) {
            qCInfo(lcDeviceModel) << "** NOT SYNCING non readable" << variable->getId();
            continue;
        }
        const QList<quint32> referenced = variable->getReferencedSubindexes();
        if (referenced.isEmpty()) {
            qCInfo(lcDeviceModel) << "** NOT SYNCING unreferenced:" << variable->getId()
                                  << variable->getIndex();
            continue;
        }
        if (lcDeviceModel().isDebugEnabled()) {
            qCDebug(lcDeviceModel)
                << "** SYNCING" << variable->getId() << variable->getIndex() << "subindex access"
                << variable->hasSubindexAccess() << "referenced subindexes" << referenced;
        }
        m_syncQueue.append(variable);
    }
    m_syncTasksTotal = m_syncTasks.size() + m_syncQueue.size();
    qCInfo(lcDeviceModel) << "Created tasks to synchronise referenced variables:"
                          << m_syncTasksTotal;
    emit syncTasksTotalChanged();
    emit syncTasksRemainingChanged();
    if (m_syncTasksTotal == 0) {
        // Whoever waits for the end connects after starting us; tell them from the event loop.
        QMetaObject::invokeMethod(this, &IOLinkWrapper::finishEmptySync, Qt::QueuedConnection);
        return;
    }
    handOutSyncTasks();
}

// Tens of thousands of tasks take a tenth of a second and more to make: they are handed out a
// slice per turn of the event loop.
void IOLinkWrapper::handOutSyncTasks()
{
    for (int made = 0; made < SyncTasksPerTurn && !m_syncQueue.isEmpty(); ++made) {
        VariableWrapper *variable = m_syncQueue.takeFirst();
        // The whole variable in one read; it decodes every record from the one answer.
        auto *task = new CommunicationTask(variable, 0, CommunicationTask::Read);
        const QObject *address = task;
        m_syncTasks.insert(address, task);
        connect(task, &CommunicationTask::finished, this,
                [this, address](bool success, uint index, uint subindex, QString errorText,
                                VariableWrapper *var) {
                    onSyncTaskFinished(address, success, index, subindex, errorText, var);
                });
        connect(task, &QObject::destroyed, this, [this, address] { onSyncTaskDestroyed(address); });
        emit newCommunicationTask(task);
    }
    if (!m_syncQueue.isEmpty()) {
        QMetaObject::invokeMethod(this, &IOLinkWrapper::handOutSyncTasks, Qt::QueuedConnection);
    }
}

void IOLinkWrapper::finishEmptySync()
{
    if (m_syncTasks.isEmpty() && m_syncTasksTotal == 0) {
        qCInfo(lcDeviceModel) << "Synchronised variables. Total entries:" << m_syncTasksTotal;
        emit syncTasksFinished();
    }
}

void IOLinkWrapper::onSyncTaskFinished(const QObject *task, bool success, uint index, uint subindex,
                                       QString errorText, VariableWrapper *var)
{
    if (success && var) {
        for (quint32 referenced : var->getReferencedSubindexes()) {
            const QVariant value = var->getValue(referenced);
            if (!value.isValid()) {
                qCWarning(lcDeviceModel)
                    << "Subindex value not valid:" << var->getId() << referenced;
                continue;
            }
            emit variableSynced(index, referenced, value);
            if (index == 207) {
                emit varMeasQualitySynced(var);
            }
        }
    }
    if (lcDeviceModel().isDebugEnabled()) {
        qCDebug(lcDeviceModel) << Q_FUNC_INFO << "(" << index << subindex << ")"
                               << m_syncTasks.size() << " tasks left";
    }
    // The task itself belongs to the communication handler from here on. Only a pending task
    // moves the progress on, so that a stray result cannot announce a second end.
    const QPointer<CommunicationTask> pending = m_syncTasks.take(task);
    if (pending.isNull()) {
        return;
    }
    if (!success) {
        m_failedSyncReads.append({pending->getVariableId(), index, errorText});
    }
    emit syncTasksRemainingChanged();
    endSyncIfDone();
}

// A task that goes without finishing (refused, or dropped with its queue) counts as done;
// otherwise the synchronisation would never end.
void IOLinkWrapper::onSyncTaskDestroyed(const QObject *task)
{
    if (m_syncTasks.remove(task) == 0) {
        return;
    }
    emit syncTasksRemainingChanged();
    endSyncIfDone();
}

void IOLinkWrapper::endSyncIfDone()
{
    if (!m_syncTasks.isEmpty() || !m_syncQueue.isEmpty()) {
        return;
    }
    qCInfo(lcDeviceModel) << "Synchronised variables. Total entries:" << m_syncTasksTotal;
    m_syncTasksTotal = 0;
    emit syncTasksTotalChanged();
    emit syncTasksFinished();
}

void IOLinkWrapper::onUploadRequest()
{
    qCInfo(lcDeviceModel) << Q_FUNC_INFO;
    syncReferencedVariables();
}

void IOLinkWrapper::onReadRequest(QList<uint> indexes)
{
    bool created = false;
    for (uint index : indexes) {
        for (VariableWrapper *variable : m_variables.withIndex(index)) {
            if (!variable->isReadable()) {
                continue;
            }
            qCInfo(lcDeviceModel) << "** SYNCING" << variable->getId() << index;
            // Its answer reaches the variable through the task; the progress is not concerned.
            emit newCommunicationTask(new CommunicationTask(variable, 0, CommunicationTask::Read));
            created = true;
        }
    }
    if (!created) {
        qCInfo(lcDeviceModel)
            << "** Requested indexes not found on sensor, synchronising all variables.";
        syncReferencedVariables();
    }
}

QString IOLinkWrapper::translate(const QString &id) const
{
    if (lcDeviceModel().isDebugEnabled()) {
        qCDebug(lcDeviceModel) << Q_FUNC_INFO << id;
    }
    const QString text = m_document->translate(id);
    if (text == QLatin1String("failed")) {
        qCWarning(lcDeviceModel) << "can not translate " << id;
        return QStringLiteral("NO translation: ") + id;
    }
    return text;
}

QStringList IOLinkWrapper::translate(const QStringList &ids) const
{
    if (lcDeviceModel().isDebugEnabled()) {
        qCDebug(lcDeviceModel) << Q_FUNC_INFO << ids;
    }
    QStringList texts;
    texts.reserve(ids.size());
    for (const QString &id : ids) {
        texts.append(translate(id));
    }
    return texts;
}

QString IOLinkWrapper::translateUnit(const QString &id) const
{
    return m_document->translateUnit(id);
}

QString IOLinkWrapper::translateEvent(uint eventCode) const
{
    for (const EventEntry *event : m_document->eventList) {
        if (event->code == eventCode) {
            return m_document->translate(event->nameTextId);
        }
    }
    return QString();
}

void IOLinkWrapper::setLanguage(const QString &language)
{
    if (language.isEmpty() || !ProgramIdentity::languages().contains(language)) {
        qCWarning(lcDeviceModel) << Q_FUNC_INFO << "Not a language of the program:" << language
                                 << "; keeping" << m_document->language;
        return;
    }
    // The document looks up the standard texts of its new language by itself.
    m_document->language = language;
    emit currentLanguageChanged(language);
}
