#pragma once

#include <QFileInfo>
#include <QHash>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

// The files of one folder, listed once and shared by the entries of every IODD in it: their
// names, and which name a picture written in another letter case stands for. Never changed
// once made, so that entries read on the scan's thread and used on the UI thread share it.
class FolderListing
{
public:
    // Lists folder (files only, in no order); folder is an absolute path.
    explicit FolderListing(const QString &folder);

    // The listing of file's folder: current when it lists that folder already, else a new one.
    // The catalogue reads its files folder by folder, so that each folder is listed once.
    static QSharedPointer<const FolderListing> of(const QFileInfo &file,
                                                  QSharedPointer<const FolderListing> current);

    const QString &folder() const { return m_folder; }
    const QStringList &files() const { return m_files; }
    // The file whose name equals name but for letter case, the first in name order of several;
    // empty when there is none.
    QString caseInsensitiveMatch(const QString &name) const;

private:
    QString m_folder;
    QStringList m_files;
    // Case-folded name to the first file of that name in name order: built with the listing,
    // so that each lookup is one hash lookup, not a sorted copy of the folder.
    QHash<QString, QString> m_byFoldedName;
};
