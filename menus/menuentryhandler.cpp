#include "menus/menuentryhandler.h"

#include "base/nullguards.h"
#include "communication/communicationtask.h"
#include "menus/logcategory.h"
#include "menus/menuentry.h"
#include "menus/menuentrysystemcommand.h"

#include <QDebug>

MenuEntryHandler::MenuEntryHandler(QObject *parent)
    : QObject(parent)
    // A child, so that it moves along when the handler's device is handed to the UI thread.
    , m_locateTimer(this)
{
    m_locateTimer.setSingleShot(true);
    m_locateTimer.setInterval(locateRepeatMs);
    // A coarse timer may fire up to 5 % early; the sensor is meant to blink for 3 s.
    m_locateTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_locateTimer, &QTimer::timeout, this, &MenuEntryHandler::stopLocate);
}

MenuEntryHandler::~MenuEntryHandler()
{
    for (MenuEntry *entry : getMenuEntries()) {
        disconnect(entry, nullptr, this, nullptr);
    }
}

QList<MenuEntry *> MenuEntryHandler::getMenuEntries() const
{
    QList<MenuEntry *> entries;
    for (const QPointer<MenuEntry> &entry : m_entries) {
        if (entry) {
            entries.append(entry);
        }
    }
    return entries;
}

void MenuEntryHandler::setMenuEntries(const QList<MenuEntry *> &entries)
{
    if (lcMenus().isDebugEnabled()) {
        qCDebug(lcMenus) << Q_FUNC_INFO << entries;
    }
    if (entries == getMenuEntries()) {
        return;
    }
    for (MenuEntry *entry : getMenuEntries()) {
        disconnect(entry, nullptr, this, nullptr);
    }
    m_entries.clear();
    for (MenuEntry *entry : entries) {
        m_entries.append(entry);
        connect(entry, &MenuEntry::writeRequested, this, &MenuEntryHandler::onWriteRequested);
        connect(entry, &MenuEntry::readRequested, this, &MenuEntryHandler::onReadRequested);
        connect(entry, &QObject::destroyed, this, &MenuEntryHandler::onEntryDestroyed);
        if (entry->getTextId() == QLatin1String("STD_TN_V_ProductName")) {
            m_productNameEntry = entry;
            emit productNameEntryChanged();
        } else if (entry->getTextId() == QLatin1String("STD_TN_V_ProductID")) {
            m_productIdEntry = entry;
            emit productIdEntryChanged();
        } else if (entry->getId() == QLatin1String("M_General_Information")) {
            m_generalInformationEntry = entry;
            emit generalInformationEntryChanged();
        } else if (entry->getId() == QLatin1String("M_Typelabel")) {
            m_typeLabelEntry = entry;
            emit typeLabelEntryChanged();
        } else if (entry->getId() == QLatin1String("V_SystemCommand")) {
            auto *command = qobject_cast<MenuEntrySystemCommand *>(entry);
            if (command && command->getButtonValue() == locateCommand) {
                if (lcMenus().isDebugEnabled()) {
                    qCDebug(lcMenus) << Q_FUNC_INFO << "locate entry" << command->getButtonValue();
                }
                m_locateEntry = command;
            }
        }
    }
}

void MenuEntryHandler::reset()
{
    m_locateTimer.stop();
    m_locateEntry = nullptr;
    const QList<MenuEntry *> entries = getMenuEntries();
    m_entries.clear();
    for (MenuEntry *entry : entries) {
        disconnect(entry, nullptr, this, nullptr);
        delete entry;
    }
    m_productNameEntry = nullptr;
    m_productIdEntry = nullptr;
    m_generalInformationEntry = nullptr;
    m_typeLabelEntry = nullptr;
    emit productNameEntryChanged();
    emit productIdEntryChanged();
    emit generalInformationEntryChanged();
    emit typeLabelEntryChanged();
}

// An entry deleted with its menu wrapper (without reset) leaves the list at once.
void MenuEntryHandler::onEntryDestroyed()
{
    const int position = firstNullGuard(m_entries, &m_removedAt);
    if (position >= 0) {
        m_entries.removeAt(position);
    }
}

QObject *MenuEntryHandler::getProductNameEntry() const
{
    return m_productNameEntry;
}

QObject *MenuEntryHandler::getProductIdEntry() const
{
    return m_productIdEntry;
}

QObject *MenuEntryHandler::getGeneralInformationEntry() const
{
    return m_generalInformationEntry;
}

QObject *MenuEntryHandler::getTypeLabelEntry() const
{
    return m_typeLabelEntry;
}

MenuEntrySystemCommand *MenuEntryHandler::getLocateEntry() const
{
    return m_locateEntry;
}

void MenuEntryHandler::onWriteRequested(QByteArray payload)
{
    auto *entry = qobject_cast<MenuEntry *>(sender());
    if (!entry) {
        return;
    }
    auto *task = new CommunicationTask(entry->getVariableWrapper(), entry->getSubindex(),
                                       CommunicationTask::Write, payload);
    if (m_translate) {
        auto *command = qobject_cast<MenuEntrySystemCommand *>(entry);
        task->setDisplayName(m_translate(command ? command->getNameId() : entry->getTextId()));
        if (command && !command->getActionStartedMessageId().isEmpty()) {
            task->setActionStartedMessage(m_translate(command->getActionStartedMessageId()));
        }
    }
    emit newCommunicationTask(task);
}

void MenuEntryHandler::setTranslator(const std::function<QString(const QString &)> &translate)
{
    m_translate = translate;
}

void MenuEntryHandler::onReadRequested()
{
    qCDebug(lcMenus) << Q_FUNC_INFO << sender();
}

void MenuEntryHandler::onChangeNotification(int index, int subIndex)
{
    for (MenuEntry *entry : getMenuEntries()) {
        if (entry->getVariableWrapper() && entry->getIndex() == quint32(index) &&
            entry->getSubindex() == quint32(subIndex)) {
            qCDebug(lcMenus) << Q_FUNC_INFO << "entry found" << entry->getTextId();
            emit newCommunicationTask(new CommunicationTask(
                entry->getVariableWrapper(), entry->getSubindex(), CommunicationTask::Read));
        }
    }
}

void MenuEntryHandler::locate()
{
    qCDebug(lcMenus) << Q_FUNC_INFO << m_locateEntry.data();
    if (!m_locateEntry) {
        return;
    }
    m_locateEntry->onButtonClicked();
    m_locateTimer.start();
}

void MenuEntryHandler::stopLocate()
{
    qCDebug(lcMenus) << Q_FUNC_INFO;
    if (!m_locateEntry) {
        return;
    }
    m_locateEntry->onButtonClicked();
    m_locateEntry->onButtonClicked();
}
