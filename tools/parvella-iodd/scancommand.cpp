#include "commands.h"
#include "ioddfolder.h"
#include "stampjson.h"

#include "catalogue/ioddentry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>

namespace {

QJsonValue pathOrNull(const QString &path)
{
    return path.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(path);
}

QJsonObject toJson(const IODDEntry &entry)
{
    QJsonArray variants;
    const QMap<QString, QString> icons = entry.getVariantIcons();
    const QMap<QString, QString> symbols = entry.getVariantSymbols();
    for (auto it = icons.cbegin(); it != icons.cend(); ++it) {
        variants.append(QJsonObject{
            {QStringLiteral("productId"), it.key()},
            {QStringLiteral("icon"), it.value()},
            {QStringLiteral("symbol"), symbols.value(it.key())},
        });
    }
    QJsonObject object{
        {QStringLiteral("path"), entry.getIODDPath()},
        {QStringLiteral("valid"), entry.isValid()},
        {QStringLiteral("readable"), entry.isReadable()},
        {QStringLiteral("vendorName"), entry.getVendorName()},
        {QStringLiteral("productName"), entry.getProductName()},
        {QStringLiteral("vendorId"), entry.getVendorId()},
        {QStringLiteral("deviceId"), entry.getDeviceId()},
        {QStringLiteral("ioddVersion"), entry.getIODDVersion()},
        {QStringLiteral("ioddReleaseDate"), entry.getIODDReleaseDate()},
        {QStringLiteral("vendorLogo"), entry.getVendorLogoPath()},
        {QStringLiteral("vendorLogoFile"), pathOrNull(entry.getVendorLogoFilePath())},
        {QStringLiteral("variants"), variants},
        {QStringLiteral("folder"), entry.getFolderListing().folder()},
    };
    if (!entry.isReadable()) {
        object.insert(QStringLiteral("readError"), entry.getReadError());
    }
    insertStampJson(object, entry.getStamp());
    return object;
}

} // namespace

int runScan(QStringList args, CommandLine::Failure *failure)
{
    if (args.size() != 1) {
        *failure = {CommandLine::UsageError, QStringLiteral("expects one FOLDER")};
        return failure->code;
    }
    const QString folder = args.first();
    if (!IoddFolder::check(folder, failure)) {
        return failure->code;
    }
    QObject owner;
    const QList<IODDEntry *> entries = IoddFolder::scan(folder, &owner);
    // Each folder's files once, before its first entry: printed with every entry, the output
    // would grow with the square of the folder's size.
    const FolderListing *listed = nullptr;
    for (const IODDEntry *entry : entries) {
        const FolderListing &listing = entry->getFolderListing();
        if (&listing != listed) {
            listed = &listing;
            const QJsonObject files{
                {QStringLiteral("folder"), listing.folder()},
                {QStringLiteral("files"), QJsonArray::fromStringList(listing.files())},
            };
            CommandLine::printJson(QJsonDocument(files), QJsonDocument::Compact);
        }
        CommandLine::printJson(QJsonDocument(toJson(*entry)), QJsonDocument::Compact);
    }
    return CommandLine::Success;
}
