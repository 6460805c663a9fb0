#include "base/applicationsettings.h"

#include "base/buildinfo.h"
#include "base/logcategory.h"
#include "base/logging.h"
#include "base/programidentity.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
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
    for (const QString &key : m_settings->allKeys()) {
        m_values.insert(key, m_settings->value(key));
    }
    // Only read: the program turns its debug lines on from it, the tools from --verbose.
    m_debugEnabled = value(keyDebugEnabled, false).toBool();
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

QVariant ApplicationSettings::value(const char *key, const QVariant &fallback) const
{
    return m_values.value(QString::fromLatin1(key), fallback);
}

void ApplicationSettings::store(const char *key, const QVariant &value)
{
    m_values.insert(QString::fromLatin1(key), value);
    QString error;
    if (!writeStore(m_values, &error)) {
        error = tr("The settings could not be stored in %1: %2. Your changes last until the "
                   "program ends.")
                    .arg(QDir::toNativeSeparators(m_settings->fileName()), error);
        qCWarning(lcBase) << error;
    }
    if (error != m_storeError) {
        m_storeError = error;
        emit storeErrorChanged();
    }
}

bool ApplicationSettings::writeStore(const QVariantMap &values, QString *error) const
{
    const QString path = m_settings->fileName();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = tr("cannot make the folder %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    QTemporaryFile reserved(path + QStringLiteral(".XXXXXX"));
    if (!reserved.open()) {
        *error = reserved.errorString();
        return false;
    }
    reserved.close();
    const QString newPath = reserved.fileName();
    {
        QSettings written(newPath, QSettings::IniFormat);
        written.clear();
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            written.setValue(it.key(), it.value());
        }
        written.sync();
        if (written.status() != QSettings::NoError) {
            *error = tr("the file cannot be written");
            return false;
        }
    }
    // What the disk holds, not what QSettings believes it wrote (another QSettings would read
    // its cached copy): one line a key, the last one ended. A file cut short lacks its end.
    QFile readBack(newPath);
    const QByteArray text = readBack.open(QIODevice::ReadOnly) ? readBack.readAll() : QByteArray();
    int keyLines = 0;
    for (const QByteArray &line : text.split('\n')) {
        keyLines += line.contains('=') ? 1 : 0;
    }
    if (keyLines != values.size() || !text.endsWith('\n')) {
        *error = tr("the disk did not take the whole file (is it full?)");
        return false;
    }
    // The store keeps the permissions it had.
    if (QFile::exists(path)) {
        QFile::setPermissions(newPath, QFile::permissions(path));
    }
    if (std::rename(QFile::encodeName(newPath).constData(), QFile::encodeName(path).constData()) !=
        0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    reserved.setAutoRemove(false);
    return true;
}

QString ApplicationSettings::getIoddSearchPath() const
{
    return value(keySearchPath, defaultIoddSearchPath()).toString();
}

void ApplicationSettings::setIoddSearchPath(const QString &path)
{
    store(keySearchPath, path);
    emit ioddSearchPathChanged();
}

bool ApplicationSettings::getFilterUsbDevices() const
{
    const bool filter = value(keyFilterUsbDevices, true).toBool();
    qCDebug(lcBase) << Q_FUNC_INFO << "filter" << filter;
    return filter;
}

void ApplicationSettings::setFilterUsbDevices(bool filter)
{
    qCDebug(lcBase) << Q_FUNC_INFO << filter;
    store(keyFilterUsbDevices, filter);
    emit filterUsbDevicesChanged();
}

void ApplicationSettings::setDebugEnabled(bool enabled)
{
    qCDebug(lcBase) << Q_FUNC_INFO << enabled;
    store(keyDebugEnabled, enabled);
    m_debugEnabled = enabled;
    Logging::setDebugEnabled(enabled);
    emit debugEnabledChanged();
}

QString ApplicationSettings::getLanguage() const
{
    const QString language = value(keyLanguage, QStringLiteral("en")).toString();
    qCDebug(lcBase) << Q_FUNC_INFO << "language" << language;
    return language;
}

void ApplicationSettings::setLanguage(const QString &language)
{
    qCDebug(lcBase) << Q_FUNC_INFO << language;
    store(keyLanguage, language);
    emit languageChanged();
}

bool ApplicationSettings::getTraceTelegrams() const
{
    return value(keyTraceTelegrams, false).toBool();
}

void ApplicationSettings::setTraceTelegrams(bool trace)
{
    qCDebug(lcBase) << Q_FUNC_INFO << trace;
    store(keyTraceTelegrams, trace);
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
