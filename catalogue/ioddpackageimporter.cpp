#include "catalogue/ioddpackageimporter.h"

#include "catalogue/ioddlistmodel.h"
#include "catalogue/logcategory.h"
#include "catalogue/ziparchive.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

constexpr qint64 mebibyte = 1024 * 1024;

QString fileNameOf(const QString &entryName)
{
    return entryName.mid(entryName.lastIndexOf(QLatin1Char('/')) + 1);
}

QString folderOf(const QString &entryName)
{
    return entryName.left(entryName.lastIndexOf(QLatin1Char('/')) + 1);
}

QString suffixOf(const QString &entryName)
{
    const QString name = fileNameOf(entryName);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

bool isPicture(const QString &entryName)
{
    static const QSet<QString> suffixes{"png", "jpg", "jpeg", "gif", "bmp"};
    return suffixes.contains(suffixOf(entryName));
}

// Why a name would lead out of the folder it is unpacked into. Backslashes count as
// separators: zip tools on Windows write them.
IoddImportNote::Reason nameProblem(const QString &name)
{
    if (name.isEmpty()) {
        return IoddImportNote::EmptyName;
    }
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            return IoddImportNote::ControlCharacterName;
        }
    }
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1Char('/'))) {
        return IoddImportNote::AbsoluteName;
    }
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter()) {
        return IoddImportNote::DriveName;
    }
    if (path.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
        return IoddImportNote::ParentName;
    }
    return IoddImportNote::NoReason;
}

// The picture file names an IODD gives: vendor logo, device icons and symbols, connection
// symbols.
QStringList pictureReferences(QXmlStreamReader &reader)
{
    QStringList names;
    const auto take = [&](const char *attribute) {
        const QString value = reader.attributes().value(QLatin1String(attribute)).toString();
        if (!value.isEmpty() && !names.contains(value)) {
            names << value;
        }
    };
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const QStringRef element = reader.name();
        if (element == QLatin1String("VendorLogo")) {
            take("name");
        } else if (element == QLatin1String("DeviceVariant")) {
            take("deviceSymbol");
            take("deviceIcon");
        } else if (element == QLatin1String("Connection")) {
            take("connectionSymbol");
        }
    }
    return names;
}

bool writeFile(const QString &path, const QByteArray &bytes, IoddImportNote *why)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        *why = {IoddImportNote::WriteFailed, {path, file.errorString()}};
        return false;
    }
    return true;
}

} // namespace

// The unpacked bytes counted over a file and the zips inside it.
struct IoddPackageImporter::Budget
{
    qint64 total = 0;
};

// An XML entry of a package, read.
struct IoddPackageImporter::XmlMember
{
    ZipEntry entry;
    QByteArray bytes;
    QStringList pictures;
    bool used = false;
};

// One IODD of a package and what goes with it.
struct IoddPackageImporter::Plan
{
    int result = 0;
    QString stem;
    const XmlMember *iodd = nullptr;
    QList<const XmlMember *> languages;
    // Picture file name to its entry.
    QList<QPair<QString, ZipEntry>> pictures;
};

IoddPackageImporter::IoddPackageImporter(const QString &ioddFolder, const IoddPackageLimits &limits)
    : m_folder(QDir::cleanPath(QFileInfo(ioddFolder).absoluteFilePath()))
    , m_limits(limits)
{
}

QList<IoddPackageReport> IoddPackageImporter::importFile(const QString &zipPath)
{
    QList<IoddPackageReport> reports;
    IoddPackageReport refused;
    refused.package = QFileInfo(zipPath).absoluteFilePath();
    QFile file(zipPath);
    if (!QFileInfo(zipPath).isFile() || !file.open(QIODevice::ReadOnly)) {
        refused.why = {
            IoddImportNote::CannotRead,
            {QFileInfo(zipPath).isDir() ? QStringLiteral("a folder") : file.errorString()}};
    } else if (file.size() > m_limits.fileBytes) {
        refused.why = {IoddImportNote::PackageTooLarge,
                       {QString::number(m_limits.fileBytes / mebibyte)}};
    }
    if (refused.why.isSet()) {
        qCWarning(lcCatalogue) << "IODD package refused:" << refused.package << refused.why.text();
        return {refused};
    }
    Budget budget;
    importArchive(file.readAll(), refused.package, 0, budget, reports);
    return reports;
}

void IoddPackageImporter::importArchive(const QByteArray &bytes, const QString &name, int depth,
                                        Budget &budget, QList<IoddPackageReport> &reports)
{
    // Its own report comes before those of the zips inside it.
    const int reportIndex = reports.size();
    reports.append(IoddPackageReport());
    IoddPackageReport report;
    report.package = name;
    const auto refuse = [&](const IoddImportNote &why) {
        report.status = IoddPackageReport::Refused;
        report.why = why;
        report.iodds.clear();
        qCWarning(lcCatalogue) << "IODD package refused:" << name << why.text();
        reports[reportIndex] = report;
    };

    if (isCancelled()) {
        return refuse({IoddImportNote::Cancelled, {}});
    }
    if (depth > m_limits.nesting) {
        return refuse({IoddImportNote::NestedTooDeep, {QString::number(m_limits.nesting)}});
    }
    IoddImportNote why;
    const std::unique_ptr<ZipArchive> archive = ZipArchive::open(bytes, &why);
    if (!archive || !checkEntries(*archive, budget, &why)) {
        return refuse(why);
    }

    QList<XmlMember> iodds;
    QList<XmlMember> languages;
    QList<ZipEntry> pictures;
    QList<ZipEntry> nested;
    for (const ZipEntry &entry : archive->entries()) {
        if (entry.kind == ZipEntry::Directory) {
            continue;
        }
        const QString suffix = suffixOf(entry.name);
        if (suffix == QLatin1String("zip")) {
            nested << entry;
            continue;
        }
        if (isPicture(entry.name)) {
            pictures << entry;
            continue;
        }
        if (suffix != QLatin1String("xml")) {
            report.skipped << IoddImportSkip{entry.name, {IoddImportNote::NotPackageFile, {}}};
            continue;
        }
        XmlMember member{entry, QByteArray(), {}, false};
        if (!archive->read(entry, &member.bytes, &why)) {
            return refuse(why);
        }
        QXmlStreamReader reader(member.bytes);
        if (!reader.readNextStartElement()) {
            report.skipped << IoddImportSkip{entry.name, {IoddImportNote::NotWellFormed, {}}};
        } else if (reader.name() == QLatin1String("IODevice")) {
            member.pictures = pictureReferences(reader);
            iodds << member;
        } else if (reader.name() == QLatin1String("ExternalTextDocument")) {
            languages << member;
        } else {
            report.skipped << IoddImportSkip{
                entry.name, {IoddImportNote::NotIoddDocument, {reader.name().toString()}}};
        }
    }
    for (const ZipEntry &entry : qAsConst(nested)) {
        report.packages << entry.name;
    }
    if (iodds.isEmpty() && nested.isEmpty()) {
        return refuse({IoddImportNote::NoIodd, {}});
    }

    // What goes with each IODD. The standard names a language file after its IODD with the
    // language appended ("X-IODD1.1-de.xml" for "X-IODD1.1.xml"); the language files of a
    // package with one IODD are its own whatever their names.
    QSet<int> usedPictures;
    QList<Plan> plans;
    QSet<QString> plannedStems;
    for (XmlMember &iodd : iodds) {
        IoddImportResult result;
        result.file = fileNameOf(iodd.entry.name);
        QString stem = result.file.chopped(4);
        while (stem.startsWith(QLatin1Char('.'))) {
            stem.remove(0, 1);
        }
        result.folder = m_folder + QLatin1Char('/') + stem;

        Plan plan;
        plan.stem = stem;
        plan.iodd = &iodd;
        for (XmlMember &language : languages) {
            const QString languageName = fileNameOf(language.entry.name);
            if (iodds.size() == 1 ||
                languageName.startsWith(stem + QLatin1Char('-'), Qt::CaseInsensitive)) {
                language.used = true;
                plan.languages << &language;
            }
        }
        for (const QString &picture : qAsConst(iodd.pictures)) {
            // Only a plain file name stays in the IODD's folder.
            if (nameProblem(picture) != IoddImportNote::NoReason ||
                picture.contains(QLatin1Char('/')) || picture.contains(QLatin1Char('\\'))) {
                result.missingPictures << picture;
                continue;
            }
            // Beside the IODD, else anywhere in the package; failing that in another letter
            // case, as packages made on Windows often name them. It is written under the name
            // the IODD gives, so that the catalogue finds it.
            int found = -1;
            for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
                for (int i = 0; i < pictures.size() && found < 0; ++i) {
                    if (pictures.at(i).name.compare(folderOf(iodd.entry.name) + picture, cs) == 0) {
                        found = i;
                    }
                }
                for (int i = 0; i < pictures.size() && found < 0; ++i) {
                    if (fileNameOf(pictures.at(i).name).compare(picture, cs) == 0) {
                        found = i;
                    }
                }
            }
            if (found < 0) {
                result.missingPictures << picture;
                continue;
            }
            usedPictures.insert(found);
            plan.pictures.append({picture, pictures.at(found)});
        }

        const QString same = findSameFile(iodd.bytes);
        if (!same.isEmpty()) {
            result.status = IoddImportResult::AlreadyThere;
            result.why = {IoddImportNote::SameFileThere, {same}};
        } else if (QFileInfo::exists(result.folder) || plannedStems.contains(stem)) {
            const QString file = result.folder + QLatin1Char('/') + result.file;
            result.status = IoddImportResult::NotImported;
            result.why = {IoddImportNote::OtherFileThere,
                          {QFileInfo::exists(file) ? file : result.folder}};
        } else {
            plan.result = report.iodds.size();
            plannedStems.insert(stem);
            plans << plan;
        }
        report.iodds << result;
    }
    for (const XmlMember &language : qAsConst(languages)) {
        if (!language.used) {
            report.skipped << IoddImportSkip{language.entry.name,
                                             {IoddImportNote::LanguageOfNoIodd, {}}};
        }
    }
    for (int i = 0; i < pictures.size(); ++i) {
        if (!usedPictures.contains(i)) {
            report.skipped << IoddImportSkip{pictures.at(i).name,
                                             {IoddImportNote::PictureOfNoIodd, {}}};
        }
    }

    if (!plans.isEmpty()) {
        if (isCancelled()) {
            return refuse({IoddImportNote::Cancelled, {}});
        }
        if (!QDir().mkpath(m_folder)) {
            return refuse({IoddImportNote::CannotCreateFolder, {m_folder}});
        }
        // Hidden, so that the catalogue never scans a half-written package.
        QTemporaryDir staging(m_folder + QStringLiteral("/.parvella-import-XXXXXX"));
        if (!staging.isValid()) {
            return refuse({IoddImportNote::WriteFailed, {m_folder, staging.errorString()}});
        }
        if (!writePlans(*archive, staging.path(), plans, &why)) {
            return refuse(why);
        }
        for (const Plan &plan : qAsConst(plans)) {
            IoddImportResult &result = report.iodds[plan.result];
            // Another program may have made it since.
            if (QFileInfo::exists(result.folder)) {
                result.status = IoddImportResult::NotImported;
                result.why = {IoddImportNote::OtherFileThere, {result.folder}};
            } else if (!QDir().rename(staging.path() + QLatin1Char('/') + plan.stem,
                                      result.folder)) {
                result.status = IoddImportResult::NotImported;
                result.why = {IoddImportNote::MoveFailed, {result.folder}};
            } else {
                result.status = IoddImportResult::Imported;
                result.files = QDir(result.folder).entryList(QDir::Files, QDir::Name);
                qCInfo(lcCatalogue) << "IODD imported:" << result.folder << "from" << name;
            }
        }
    }
    report.settle();
    reports[reportIndex] = report;

    for (const ZipEntry &entry : qAsConst(nested)) {
        QByteArray inner;
        if (!archive->read(entry, &inner, &why)) {
            IoddPackageReport broken;
            broken.package = name + QLatin1Char('/') + entry.name;
            broken.why = why;
            qCWarning(lcCatalogue) << "IODD package refused:" << broken.package << why.text();
            reports << broken;
            continue;
        }
        importArchive(inner, name + QLatin1Char('/') + entry.name, depth + 1, budget, reports);
    }
}

bool IoddPackageImporter::checkEntries(const ZipArchive &archive, Budget &budget,
                                       IoddImportNote *why) const
{
    if (archive.entries().size() > m_limits.entries) {
        *why = {IoddImportNote::TooManyEntries, {QString::number(m_limits.entries)}};
        return false;
    }
    for (const ZipEntry &entry : archive.entries()) {
        const IoddImportNote::Reason problem = nameProblem(entry.name);
        if (problem != IoddImportNote::NoReason) {
            *why = {problem, {entry.name}};
            return false;
        }
        if (entry.kind == ZipEntry::SymbolicLink) {
            *why = {IoddImportNote::SymbolicLink, {entry.name}};
            return false;
        }
        if (entry.kind == ZipEntry::Special) {
            *why = {IoddImportNote::SpecialFile, {entry.name}};
            return false;
        }
        if (entry.kind == ZipEntry::Directory) {
            continue;
        }
        if (entry.encrypted) {
            *why = {IoddImportNote::Encrypted, {entry.name}};
            return false;
        }
        if (!entry.compressionSupported) {
            *why = {IoddImportNote::UnsupportedCompression, {entry.name}};
            return false;
        }
        if (entry.size > m_limits.entryBytes) {
            *why = {IoddImportNote::EntryTooLarge,
                    {entry.name, QString::number(m_limits.entryBytes / mebibyte)}};
            return false;
        }
        if (entry.size > m_limits.ratioFloorBytes &&
            entry.size / qMax<qint64>(1, entry.compressedSize) >= m_limits.ratio) {
            *why = {IoddImportNote::RatioTooHigh, {entry.name, QString::number(m_limits.ratio)}};
            return false;
        }
        budget.total += entry.size;
        if (budget.total > m_limits.totalBytes) {
            *why = {IoddImportNote::TotalTooLarge,
                    {QString::number(m_limits.totalBytes / mebibyte)}};
            return false;
        }
    }
    return true;
}

bool IoddPackageImporter::writePlans(const ZipArchive &archive, const QString &stagingFolder,
                                     QList<Plan> &plans, IoddImportNote *why) const
{
    for (const Plan &plan : qAsConst(plans)) {
        const QString folder = stagingFolder + QLatin1Char('/') + plan.stem;
        if (!QDir().mkdir(folder)) {
            *why = {IoddImportNote::CannotCreateFolder, {folder}};
            return false;
        }
        const QString prefix = folder + QLatin1Char('/');
        if (!writeFile(prefix + fileNameOf(plan.iodd->entry.name), plan.iodd->bytes, why)) {
            return false;
        }
        for (const XmlMember *language : plan.languages) {
            if (!writeFile(prefix + fileNameOf(language->entry.name), language->bytes, why)) {
                return false;
            }
        }
        for (const auto &picture : plan.pictures) {
            QByteArray bytes;
            if (!archive.read(picture.second, &bytes, why) ||
                !writeFile(prefix + picture.first, bytes, why)) {
                return false;
            }
        }
    }
    return true;
}

QString IoddPackageImporter::findSameFile(const QByteArray &bytes) const
{
    for (const QFileInfo &file : IODDListModel::listIoddFiles(m_folder)) {
        if (file.size() != bytes.size()) {
            continue;
        }
        QFile candidate(file.absoluteFilePath());
        if (candidate.open(QIODevice::ReadOnly) && candidate.readAll() == bytes) {
            return file.absoluteFilePath();
        }
    }
    return QString();
}
