#include "base/applicationsettings.h"

#include "base/buildinfo.h"
#include "base/logcategory.h"
#include "base/logging.h"
#include "base/programidentity.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <stdexcept>

namespace {
const char *const keySearchPath = "iodd/searchPath";
const char *const keyFilterUsbDevices = "app/filterUsbDevices";
const char *const keyDebugEnabled = "app/debugEnabled";
const char *const keyLanguage = "app/language";
const char *const keyTraceTelegrams = "app/traceTelegrams";
const char *const keyRecordingFolder = "processData/recordingFolder";
} // namespace

ApplicationSettings *ApplicationSettings::instance()
{
    // A throwing constructor leaves the static uninitialised, so a later call tries again.
    static ApplicationSettings settings;
    return &settings;
}

ApplicationSettings::ApplicationSettings()
    : QObject(nullptr)
{
    if (!QCoreApplication::instance()) {
        throw std::runtime_error(
            "INTERNAL ERROR: application settings expects application to be instantiated.");
    }
    m_settings = new QSettings(QSettings::UserScope, QCoreApplication::organizationName(),
                               QCoreApplication::applicationName(), this);
    m_debugEnabled = m_settings->value(keyDebugEnabled, false).toBool();
    Logging::setDebugEnabled(m_debugEnabled);
    m_telegramTraceFile = defaultTelegramTraceFile();
}

QString ApplicationSettings::defaultIoddSearchPath()
{
    return QDir::homePath() + QStringLiteral("/IODDs");
}

QString ApplicationSettings::getCopyright() const
{
    return ProgramIdentity::copyright();
}

QStringList ApplicationSettings::getLanguages() const
{
    return ProgramIdentity::languages();
}

QString ApplicationSettings::getIoddSearchPath() const
{
    return m_settings->value(keySearchPath, defaultIoddSearchPath()).toString();
}

void ApplicationSettings::setIoddSearchPath(const QString &path)
{
    m_settings->setValue(keySearchPath, path);
    emit ioddSearchPathChanged();
}

bool ApplicationSettings::getFilterUsbDevices() const
{
    const bool filter = m_settings->value(keyFilterUsbDevices, true).toBool();
    qCDebug(lcBase) << Q_FUNC_INFO << "filter" << filter;
    return filter;
}

void ApplicationSettings::setFilterUsbDevices(bool filter)
{
    qCDebug(lcBase) << Q_FUNC_INFO << filter;
    m_settings->setValue(keyFilterUsbDevices, filter);
    m_settings->sync();
    emit filterUsbDevicesChanged();
}

void ApplicationSettings::setDebugEnabled(bool enabled)
{
    qCDebug(lcBase) << Q_FUNC_INFO << enabled;
    m_settings->setValue(keyDebugEnabled, enabled);
    m_settings->sync();
    m_debugEnabled = enabled;
    Logging::setDebugEnabled(enabled);
    emit debugEnabledChanged();
}

QString ApplicationSettings::getLanguage() const
{
    const QString language = m_settings->value(keyLanguage, QStringLiteral("en")).toString();
    qCDebug(lcBase) << Q_FUNC_INFO << "language" << language;
    return language;
}

void ApplicationSettings::setLanguage(const QString &language)
{
    qCDebug(lcBase) << Q_FUNC_INFO << language;
    m_settings->setValue(keyLanguage, language);
    m_settings->sync();
    emit languageChanged();
}

bool ApplicationSettings::getTraceTelegrams() const
{
    return m_settings->value(keyTraceTelegrams, false).toBool();
}

void ApplicationSettings::setTraceTelegrams(bool trace)
{
    qCDebug(lcBase) << Q_FUNC_INFO << trace;
    m_settings->setValue(keyTraceTelegrams, trace);
    m_settings->sync();
    emit traceTelegramsChanged();
}

QString ApplicationSettings::telegramTraceFileName()
{
    return QStringLiteral("telegrams.trace");
}

QString ApplicationSettings::defaultTelegramTraceFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .absoluteFilePath(telegramTraceFileName());
}

void ApplicationSettings::setTelegramTraceInUse(const QString &file)
{
    m_telegramTraceFile = file;
    m_telegramTraceActive = true;
    emit telegramTraceChanged();
}

QString ApplicationSettings::getRecordingFolder() const
{
    return m_settings->value(keyRecordingFolder).toString();
}

void ApplicationSettings::setRecordingFolder(const QString &folder)
{
    qCDebug(lcBase) << Q_FUNC_INFO << folder;
    m_settings->setValue(keyRecordingFolder, folder);
    m_settings->sync();
    emit recordingFolderChanged();
}

bool ApplicationSettings::isMobile() const
{
    return BuildInfo::mobileLayout;
}
