#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Why a package was refused, an IODD not taken or an entry skipped: a reason with the values
// its text names. The text is made when it is shown, in the language of that moment.
struct IoddImportNote
{
    Q_DECLARE_TR_FUNCTIONS(IoddImportNote)

public:
    enum Reason
    {
        NoReason,
        // The package as a whole.
        CannotRead,             // error text
        PackageTooLarge,        // limit in MiB
        NotZip,                 //
        Inconsistent,           //
        DuplicateName,          //
        Broken,                 // library's error text
        TooManyEntries,         // limit
        NestedTooDeep,          // limit
        EmptyName,              //
        AbsoluteName,           // entry
        DriveName,              // entry
        ParentName,             // entry
        ControlCharacterName,   // entry
        SymbolicLink,           // entry
        SpecialFile,            // entry
        Encrypted,              // entry
        UnsupportedCompression, // entry
        EntryTooLarge,          // entry, limit in MiB
        RatioTooHigh,           // entry, limit
        TotalTooLarge,          // limit in MiB
        LargerThanHeader,       // entry
        SmallerThanHeader,      // entry
        UnpackFailed,           // entry, library's error text
        NoIodd,                 //
        CannotCreateFolder,     // folder
        WriteFailed,            // file, error text
        Cancelled,              //
        // One IODD of a package.
        SameFileThere,  // path of the file with the same bytes
        OtherFileThere, // path of what has that name
        MoveFailed,     // folder
        // An entry that is not taken.
        NotPackageFile,   //
        NotWellFormed,    //
        NotIoddDocument,  // root element
        LanguageOfNoIodd, //
        PictureOfNoIodd   //
    };

    Reason reason = NoReason;
    QStringList values;

    bool isSet() const { return reason != NoReason; }
    QString text() const;
};
