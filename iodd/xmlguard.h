#pragma once

#include <QByteArray>
#include <QString>

class QFile;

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

// The most attributes one element may have. The XML reader compares every attribute of an
// element with each one before it, so that an element with 200 000 attributes holds it for
// minutes; IODD elements have a few each.
constexpr int maxXmlAttributes = 256;

// Counts the attributes of each start tag as the octets of a document pass, in one linear
// pass, so that an element with too many is refused before an XML reader sees it. Octets are
// fed in pieces, as they are read; the markup characters are found in UTF-8 and in UTF-16.
class XmlAttributeGuard
{
public:
    // False from the start tag with more than maxXmlAttributes on; error() then says where.
    bool feed(const QByteArray &octets);
    QString error() const { return m_error; }

private:
    enum class State
    {
        Text,
        TagOpened,
        Bang, // after "<!": a comment, CDATA or a declaration follows
        StartTag,
        Quoted,
        Comment,
        CData,
        Instruction,
        Markup, // a declaration or an end tag
    };

    State m_state = State::Text;
    char m_quote = 0;
    // What came after "<!" so far, and the last two characters of a comment, CDATA or
    // processing instruction, to find their end.
    QByteArray m_bang;
    char m_last[2] = {};
    int m_attributes = 0;
    qint64 m_line = 1;
    QString m_error;
};

// Reads the whole of file (opened read-only here) into content, reserving no more memory than
// the file holds. False, with the reason in error, for a file that cannot be opened or is
// larger than maxXmlFileSize.
bool readBounded(QFile &file, QByteArray *content, QString *error);
