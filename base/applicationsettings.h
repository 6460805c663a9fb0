#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QSettings;

// The one process-wide settings object: the user's persistent choices in the per-user settings
// store, offered to the UI as the context property `settings`.
class ApplicationSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString copyright READ getCopyright CONSTANT)
    Q_PROPERTY(QString ioddSearchPath READ getIoddSearchPath NOTIFY ioddSearchPathChanged)
    Q_PROPERTY(bool filterUsbDevices READ getFilterUsbDevices WRITE setFilterUsbDevices NOTIFY
                   filterUsbDevicesChanged)
    Q_PROPERTY(
        bool debugEnabled READ getDebugEnabled WRITE setDebugEnabled NOTIFY debugEnabledChanged)
    Q_PROPERTY(QString language READ getLanguage WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QStringList languages READ getLanguages CONSTANT)
    Q_PROPERTY(bool traceTelegrams READ getTraceTelegrams WRITE setTraceTelegrams NOTIFY
                   traceTelegramsChanged)
    Q_PROPERTY(QString telegramTraceFile READ getTelegramTraceFile NOTIFY telegramTraceChanged)
    Q_PROPERTY(bool telegramTraceActive READ isTelegramTraceActive NOTIFY telegramTraceChanged)
    // Where Start recording puts its files without asking; empty: it asks for a file.
    Q_PROPERTY(QString recordingFolder READ getRecordingFolder WRITE setRecordingFolder NOTIFY
                   recordingFolderChanged)
    // Why the latest change could not be stored; empty when it was.
    Q_PROPERTY(QString storeError READ getStoreError NOTIFY storeErrorChanged)

public:
    // Creates the object on first use. Throws std::runtime_error when no application object
    // exists yet, because the store's location depends on the application's identity.
    static ApplicationSettings *instance();

    static QString defaultIoddSearchPath();

    QString getCopyright() const;
    QStringList getLanguages() const;

    QString getIoddSearchPath() const;
    void setIoddSearchPath(const QString &path);

    bool getFilterUsbDevices() const;
    void setFilterUsbDevices(bool filter);

    // The stored setting; reading it switches nothing (the tools follow --verbose). Setting it
    // also switches the debug lines of every room (Logging::setDebugEnabled).
    bool getDebugEnabled() const { return m_debugEnabled; }
    void setDebugEnabled(bool enabled);

    QString getLanguage() const;
    void setLanguage(const QString &language);

    // Whether the adapters' telegrams are traced, from the next start of the program on: the
    // adapter library reads where to trace once a program runs.
    bool getTraceTelegrams() const;
    void setTraceTelegrams(bool trace);
    // Where the setting traces to: the telegram trace in the program's data folder.
    static QString telegramTraceFileName();
    static QString defaultTelegramTraceFile();
    // The file this run traces to, or, while it traces none, defaultTelegramTraceFile().
    QString getTelegramTraceFile() const { return m_telegramTraceFile; }
    bool isTelegramTraceActive() const { return m_telegramTraceActive; }
    // Told by the program at its start, not stored.
    void setTelegramTraceInUse(const QString &file);
    QString getRecordingFolder() const;
    void setRecordingFolder(const QString &folder);

    Q_INVOKABLE bool isMobile() const;

    QString getStoreError() const { return m_storeError; }

signals:
    void ioddSearchPathChanged();
    void filterUsbDevicesChanged();
    void debugEnabledChanged();
    void languageChanged();
    void traceTelegramsChanged();
    void telegramTraceChanged();
    void recordingFolderChanged();
    void storeErrorChanged();

private:
    ApplicationSettings();

    QVariant value(const char *key, const QVariant &fallback) const;
    // Stores the value with every other setting in a new file that replaces the store only
    // once it reads back whole: QSettings writes through QSaveFile, whose commit reports
    // success on a full disk and leaves an empty store behind. A value that cannot be stored
    // holds until the program ends (the next change tries to store it again), and storeError
    // says why.
    void store(const char *key, const QVariant &value);
    bool writeStore(const QVariantMap &values, QString *error) const;

    // The store, read once at the start; it is never written through, so that it never syncs
    // by itself.
    QSettings *m_settings = nullptr;
    // The values of this run, also those that the store could not take.
    QVariantMap m_values;
    QString m_storeError;
    bool m_debugEnabled = false;
    QString m_telegramTraceFile;
    bool m_telegramTraceActive = false;
};
