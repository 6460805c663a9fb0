#include "base/programidentity.h"

#include "base/buildinfo.h"

#include <QCoreApplication>

namespace ProgramIdentity {

void apply()
{
    QCoreApplication::setOrganizationName(QString::fromUtf8(BuildInfo::organisation));
    QCoreApplication::setOrganizationDomain(QString::fromUtf8(BuildInfo::organisationDomain));
    QCoreApplication::setApplicationName(QString::fromUtf8(BuildInfo::programName));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(BuildInfo::version));
}

QStringList languages()
{
    return {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr")};
}

QString copyright()
{
    return QStringLiteral("Copyright \u00a9 %1 %2")
        .arg(QString::fromUtf8(BuildInfo::copyrightYears),
             QString::fromUtf8(BuildInfo::organisation));
}

QString versionText(const QString &name)
{
    return name + QLatin1Char(' ') + QString::fromUtf8(BuildInfo::version) + QLatin1Char('\n') +
           copyright();
}

} // namespace ProgramIdentity
