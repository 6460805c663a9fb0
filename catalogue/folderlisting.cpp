#include "catalogue/folderlisting.h"

#include <QDir>

FolderListing::FolderListing(const QString &folder)
    : m_folder(folder)
    , m_files(QDir(folder).entryList(QDir::Files, QDir::Unsorted))
{
    m_byFoldedName.reserve(m_files.size());
    for (const QString &name : qAsConst(m_files)) {
        auto found = m_byFoldedName.find(name.toCaseFolded());
        if (found == m_byFoldedName.end()) {
            m_byFoldedName.insert(name.toCaseFolded(), name);
        } else if (name < *found) {
            *found = name;
        }
    }
}

QSharedPointer<const FolderListing> FolderListing::of(const QFileInfo &file,
                                                      QSharedPointer<const FolderListing> current)
{
    if (current && current->folder() == file.absolutePath()) {
        return current;
    }
    return QSharedPointer<const FolderListing>::create(file.absolutePath());
}

QString FolderListing::caseInsensitiveMatch(const QString &name) const
{
    return m_byFoldedName.value(name.toCaseFolded());
}
