#include "commands.h"
#include "ioddfolder.h"

#include "catalogue/ioddentry.h"
#include "catalogue/ioddlistmodel.h"

#include <QJsonObject>
#include <QObject>

int runMatch(QStringList args, CommandLine::Failure *failure)
{
    if (args.size() != 2) {
        *failure = {CommandLine::UsageError, QStringLiteral("expects FOLDER and PRODUCTID")};
        return failure->code;
    }
    const QString folder = args.at(0);
    if (!IoddFolder::check(folder, failure)) {
        return failure->code;
    }
    QObject owner;
    int matchCount = 0;
    const IODDEntry *best =
        IODDListModel::findBestEntry(IoddFolder::scan(folder, &owner), args.at(1), &matchCount);
    const QJsonObject result{
        {QStringLiteral("path"),
         best ? QJsonValue(best->getIODDPath()) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("matchCount"), matchCount},
    };
    CommandLine::printJson(QJsonDocument(result), QJsonDocument::Compact);
    return CommandLine::Success;
}
