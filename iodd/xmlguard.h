#pragma once

#include <QString>

class QDomDocument;
class QFile;

// The DOM parser recurses with the nesting depth (a file nested 100 000 deep overflows the
// stack), so a streaming pass first refuses absurd depths and anything it cannot parse.
constexpr int maxXmlDepth = 256;
// No IODD comes near this; a larger file is refused before it is read into memory.
constexpr qint64 maxXmlFileSize = 64 * 1024 * 1024;
// Elements, attributes, texts, comments and processing instructions of one file. Every element
// read becomes an object of a few hundred octets (a variable with its value holders more), so
// a small file made of tiny elements would still take far more memory than its size; real
// IODDs stay far below this.
constexpr int maxXmlNodes = 1000000;

// Parses file (without namespace processing) into dom. False, with the reason in error, for a
// file that cannot be opened, is too large or too deep, or is not well-formed.
bool parseGuarded(QFile &file, QDomDocument *dom, QString *error);
