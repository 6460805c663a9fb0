#include "commands.h"

#include "base/applicationsettings.h"
#include "catalogue/ioddpackageimporter.h"

#include <QJsonObject>

int runImport(QStringList args, CommandLine::Failure *failure)
{
    const QString folder =
        CommandLine::takeOption(args, QStringLiteral("into"),
                                ApplicationSettings::instance()->getIoddSearchPath(), failure);
    if (failure->code != CommandLine::Success) {
        return failure->code;
    }
    if (args.isEmpty()) {
        *failure = {CommandLine::UsageError, QStringLiteral("expects one or more ZIP files")};
        return failure->code;
    }
    for (const QString &arg : qAsConst(args)) {
        if (arg.startsWith(QLatin1String("--"))) {
            *failure = {CommandLine::UsageError, QStringLiteral("unknown option ") + arg};
            return failure->code;
        }
    }

    const QuietLog quiet;
    IoddPackageImporter importer(folder);
    int packages = 0;
    int failed = 0;
    for (const QString &zip : qAsConst(args)) {
        for (const IoddPackageReport &report : importer.importFile(zip)) {
            ++packages;
            if (report.status == IoddPackageReport::Refused ||
                report.status == IoddPackageReport::NotImported) {
                ++failed;
            }
            CommandLine::printJson(
                QJsonDocument(QJsonObject::fromVariantMap(report.toVariantMap())),
                QJsonDocument::Compact);
        }
    }
    if (failed > 0) {
        *failure = {
            CommandLine::UnreadableInput,
            QStringLiteral("%1 of %2 packages refused or not imported").arg(failed).arg(packages)};
        return failure->code;
    }
    return CommandLine::Success;
}
