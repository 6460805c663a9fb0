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

} // namespace ProgramIdentity
