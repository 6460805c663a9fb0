#include "app/applicationsettings.h"

#include "devices/deviceitem.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QSettings>

#include <stdexcept>

namespace {
const char *const keySearchPath = "iodd/searchPath";
const char *const keyFilterUsbDevices = "app/filterUsbDevices";
const char *const keyDebugEnabled = "app/debugEnabled";
const char *const keyLanguage = "app/language";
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
}

QString ApplicationSettings::defaultIoddSearchPath()
{
    return QDir::homePath() + QStringLiteral("/IODDs");
}

QString ApplicationSettings::getCopyright() const
{
    return QStringLiteral("Copyright \u00a9 2019-2026 Norvane Messtechnik GmbH");
}

QStringList ApplicationSettings::getLanguages() const
{
    return {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr")};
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
    qDebug() << Q_FUNC_INFO << "filter" << filter;
    return filter;
}

void ApplicationSettings::setFilterUsbDevices(bool filter)
{
    qDebug() << Q_FUNC_INFO << filter;
    m_settings->setValue(keyFilterUsbDevices, filter);
    m_settings->sync();
    emit filterUsbDevicesChanged();
}

void ApplicationSettings::setDebugEnabled(bool enabled)
{
    qDebug() << Q_FUNC_INFO << enabled;
    m_settings->setValue(keyDebugEnabled, enabled);
    m_settings->sync();
    m_debugEnabled = enabled;
    emit debugEnabledChanged();
}

QString ApplicationSettings::getLanguage() const
{
    const QString language = m_settings->value(keyLanguage, QStringLiteral("en")).toString();
    qDebug() << Q_FUNC_INFO << "language" << language;
    return language;
}

void ApplicationSettings::setLanguage(const QString &language)
{
    qDebug() << Q_FUNC_INFO << language;
    m_settings->setValue(keyLanguage, language);
    m_settings->sync();
    emit languageChanged();
}

bool ApplicationSettings::isMobile() const
{
    return false;
}

QList<DeviceItem *> ApplicationSettings::readSavedSensors()
{
    qDebug() << Q_FUNC_INFO;
    return {};
}

void ApplicationSettings::saveSensor(const DeviceItem *item)
{
    qDebug() << Q_FUNC_INFO << (item ? item->getId() : QString());
}

void ApplicationSettings::removeSavedSensor(const QString &key)
{
    qDebug() << Q_FUNC_INFO << key;
}
