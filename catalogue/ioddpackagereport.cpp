#include "catalogue/ioddpackagereport.h"

#include <QVariantList>

QString IoddImportNote::text() const
{
    const QString first = values.value(0);
    const QString second = values.value(1);
    switch (reason) {
    case NoReason:
        return QString();
    case CannotRead:
        return tr("cannot read the file: %1").arg(first);
    case PackageTooLarge:
        return tr("the file is larger than %1 MiB").arg(first);
    case NotZip:
        return tr("not a zip archive, or an incomplete one");
    case Inconsistent:
        return tr("the zip archive is incomplete or inconsistent");
    case DuplicateName:
        return tr("the zip archive holds a name twice");
    case Broken:
        return tr("the zip archive is broken: %1").arg(first);
    case TooManyEntries:
        return tr("the zip archive holds more than %1 entries").arg(first);
    case NestedTooDeep:
        return tr("zip archives nested more than %1 deep").arg(first);
    case EmptyName:
        return tr("an entry has no name");
    case AbsoluteName:
        return tr("entry \"%1\" has an absolute path").arg(first);
    case DriveName:
        return tr("entry \"%1\" names a drive").arg(first);
    case ParentName:
        return tr("entry \"%1\" leaves its folder (\"..\")").arg(first);
    case ControlCharacterName:
        return tr("entry \"%1\" has control characters in its name").arg(first);
    case SymbolicLink:
        return tr("entry \"%1\" is a symbolic link").arg(first);
    case SpecialFile:
        return tr("entry \"%1\" is a device or another special file").arg(first);
    case Encrypted:
        return tr("entry \"%1\" is encrypted").arg(first);
    case UnsupportedCompression:
        return tr("entry \"%1\" is compressed in a way that cannot be read").arg(first);
    case EntryTooLarge:
        return tr("entry \"%1\" unpacks to more than %2 MiB").arg(first, second);
    case RatioTooHigh:
        return tr("entry \"%1\" is compressed more than %2 to 1").arg(first, second);
    case TotalTooLarge:
        return tr("the entries unpack to more than %1 MiB in all").arg(first);
    case LargerThanHeader:
        return tr("entry \"%1\" unpacks to more than its header says").arg(first);
    case SmallerThanHeader:
        return tr("entry \"%1\" unpacks to less than its header says").arg(first);
    case UnpackFailed:
        return tr("entry \"%1\" cannot be unpacked: %2").arg(first, second);
    case NoIodd:
        return tr("holds no IODD file");
    case CannotCreateFolder:
        return tr("cannot create the folder %1").arg(first);
    case WriteFailed:
        return tr("cannot write %1: %2").arg(first, second);
    case Cancelled:
        return tr("the import was cancelled");
    case SameFileThere:
        return tr("the same file is already there: %1").arg(first);
    case OtherFileThere:
        return tr("%1 is already there with other content").arg(first);
    case MoveFailed:
        return tr("cannot move the unpacked files to %1").arg(first);
    case NotPackageFile:
        return tr("not an IODD, language or picture file");
    case NotWellFormed:
        return tr("an XML file that is not well-formed");
    case NotIoddDocument:
        return tr("an XML document but no IODD (root element %1)").arg(first);
    case LanguageOfNoIodd:
        return tr("a language file of no IODD in the package");
    case PictureOfNoIodd:
        return tr("a picture that no IODD of the package names");
    }
    return QString();
}

void IoddPackageReport::settle()
{
    if (status == Refused && why.isSet()) {
        return;
    }
    if (iodds.isEmpty()) {
        status = packages.isEmpty() ? Refused : HoldsPackages;
        if (status == Refused) {
            why = {IoddImportNote::NoIodd, {}};
        }
        return;
    }
    bool anyImported = false;
    bool allThere = true;
    for (const IoddImportResult &result : qAsConst(iodds)) {
        anyImported = anyImported || result.status == IoddImportResult::Imported;
        allThere = allThere && result.status == IoddImportResult::AlreadyThere;
    }
    status = anyImported ? Imported : (allThere ? AlreadyThere : NotImported);
}

QString IoddPackageReport::statusName(Status status)
{
    switch (status) {
    case Imported:
        return QStringLiteral("imported");
    case AlreadyThere:
        return QStringLiteral("already there");
    case NotImported:
        return QStringLiteral("not imported");
    case Refused:
        return QStringLiteral("refused");
    case HoldsPackages:
        break;
    }
    return QStringLiteral("holds packages");
}

QString IoddPackageReport::resultName(IoddImportResult::Status status)
{
    switch (status) {
    case IoddImportResult::Imported:
        return statusName(Imported);
    case IoddImportResult::AlreadyThere:
        return statusName(AlreadyThere);
    case IoddImportResult::NotImported:
        break;
    }
    return statusName(NotImported);
}

QVariantMap IoddPackageReport::toVariantMap() const
{
    QVariantList ioddList;
    for (const IoddImportResult &result : iodds) {
        ioddList.append(QVariantMap{
            {QStringLiteral("file"), result.file},
            {QStringLiteral("status"), resultName(result.status)},
            {QStringLiteral("reason"), result.why.text()},
            {QStringLiteral("folder"), result.folder},
            {QStringLiteral("files"), result.files},
            {QStringLiteral("missingPictures"), result.missingPictures},
        });
    }
    QVariantList skippedList;
    for (const IoddImportSkip &skip : skipped) {
        skippedList.append(QVariantMap{
            {QStringLiteral("entry"), skip.entry},
            {QStringLiteral("reason"), skip.why.text()},
        });
    }
    return {
        {QStringLiteral("package"), package},     {QStringLiteral("status"), statusName(status)},
        {QStringLiteral("reason"), why.text()},   {QStringLiteral("iodds"), ioddList},
        {QStringLiteral("skipped"), skippedList}, {QStringLiteral("packages"), packages},
    };
}
