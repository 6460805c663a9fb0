#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

#include "menus/menuentry.h"

class CommunicationTask;
class MenuEntrySystemCommand;

// The menu entries of one connected device: turns their writes into communication tasks,
// re-reads entries when the device reports a changed parameter, names the entries the
// identification view shows, and runs the locate function (the command 175, sent once at
// once and twice more 3000 ms later).
class MenuEntryHandler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *productNameEntry READ getProductNameEntry NOTIFY productNameEntryChanged)
    Q_PROPERTY(QObject *productIdEntry READ getProductIdEntry NOTIFY productIdEntryChanged)
    Q_PROPERTY(QObject *generalInformationEntry READ getGeneralInformationEntry NOTIFY
                   generalInformationEntryChanged)
    Q_PROPERTY(QObject *typeLabelEntry READ getTypeLabelEntry NOTIFY typeLabelEntryChanged)

public:
    static constexpr int locateRepeatMs = 3000;
    static constexpr quint32 locateCommand = 175;

    explicit MenuEntryHandler(QObject *parent = nullptr);
    ~MenuEntryHandler() override;

    // Takes over the entries of a newly built device model (not owned until reset).
    void setMenuEntries(const QList<MenuEntry *> &entries);
    // Deletes every entry taken over, forgets the special ones and stops the locate function.
    void reset();
    // Turns text ids into texts of the UI language, so that the writes name their parameter
    // (unset: the writes go unnamed).
    void setTranslator(const std::function<QString(const QString &)> &translate);

    QList<MenuEntry *> getMenuEntries() const;
    QObject *getProductNameEntry() const;
    QObject *getProductIdEntry() const;
    QObject *getGeneralInformationEntry() const;
    QObject *getTypeLabelEntry() const;
    MenuEntrySystemCommand *getLocateEntry() const;

    Q_INVOKABLE void locate();

public slots:
    void onWriteRequested(QByteArray payload);
    void onReadRequested();
    void onChangeNotification(int index, int subIndex);
    void stopLocate();

signals:
    void newCommunicationTask(CommunicationTask *task);
    void productNameEntryChanged();
    void productIdEntryChanged();
    void generalInformationEntryChanged();
    void typeLabelEntryChanged();

private:
    void onEntryDestroyed();

    // Guarded: an entry deleted with its menu wrapper (without reset) is null from then on.
    QList<QPointer<MenuEntry>> m_entries;
    // Where the latest destroyed entry was found.
    int m_removedAt = 0;
    QPointer<MenuEntry> m_productNameEntry;
    QPointer<MenuEntry> m_productIdEntry;
    QPointer<MenuEntry> m_generalInformationEntry;
    QPointer<MenuEntry> m_typeLabelEntry;
    QPointer<MenuEntrySystemCommand> m_locateEntry;
    // One timer for the follow-up presses: a second locate restarts it, reset stops it.
    QTimer m_locateTimer;
    std::function<QString(const QString &)> m_translate;
};
