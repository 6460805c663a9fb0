#pragma once

#include <QtGlobal>

class QByteArray;
class QFile;
class QString;

// Limits of what the element reader takes in. The reader recurses with the nesting depth, so
// an absurd depth is refused as soon as it is reached.
constexpr int maxXmlDepth = 256;
// No IODD comes near this; a larger file is refused before it is read into memory.
constexpr qint64 maxXmlFileSize = 64 * 1024 * 1024;
// Elements, attributes, texts, comments and processing instructions of one file. Every element
// read becomes an object of a few hundred octets (a variable with its value holders more), so
// a small file made of tiny elements would still take far more memory than its size; real
// IODDs stay far below this.
constexpr int maxXmlNodes = 1000000;

// Reads the whole of file (opened read-only here) into content, reserving no more memory than
// the file holds. False, with the reason in error, for a file that cannot be opened or is
// larger than maxXmlFileSize.
bool readBounded(QFile &file, QByteArray *content, QString *error);
