#include "iodd/ioddstamp.h"

#include <QFile>
#include <QHash>

#include <zlib.h>

namespace {

bool isXmlSpace(ushort unit)
{
    return unit == ' ' || unit == '\t' || unit == '\r' || unit == '\n';
}

// The file seen as a sequence of code units, one byte each or two for UTF-16, so that the
// markup (all ASCII) is found and the bytes are rebuilt the same way in every encoding.
class CodeUnits
{
public:
    explicit CodeUnits(const QByteArray &bytes)
        : m_bytes(bytes)
    {
        const auto byteAt = [&](int i) { return i < bytes.size() ? uchar(bytes.at(i)) : 0x100; };
        // A byte order mark, or the first "<" with a zero byte beside it.
        if ((byteAt(0) == 0xFF && byteAt(1) == 0xFE) || (byteAt(0) == '<' && byteAt(1) == 0)) {
            m_width = 2;
        } else if ((byteAt(0) == 0xFE && byteAt(1) == 0xFF) ||
                   (byteAt(0) == 0 && byteAt(1) == '<')) {
            m_width = 2;
            m_bigEndian = true;
        }
    }

    int size() const { return m_bytes.size() / m_width; }

    ushort at(int i) const
    {
        if (m_width == 1) {
            return uchar(m_bytes.at(i));
        }
        const uchar first = uchar(m_bytes.at(2 * i));
        const uchar second = uchar(m_bytes.at(2 * i + 1));
        return m_bigEndian ? ushort(first << 8 | second) : ushort(second << 8 | first);
    }

    int byteOffset(int unit) const { return unit * m_width; }

    // The text of units [from, to).
    QString text(int from, int to) const
    {
        if (m_width == 1) {
            return QString::fromUtf8(m_bytes.constData() + from, to - from);
        }
        QString result;
        result.reserve(to - from);
        for (int i = from; i < to; ++i) {
            result.append(QChar(at(i)));
        }
        return result;
    }

    bool matches(int at, const char *ascii) const
    {
        for (int i = 0; ascii[i]; ++i) {
            if (at + i >= size() || this->at(at + i) != ushort(uchar(ascii[i]))) {
                return false;
            }
        }
        return true;
    }

    // A start tag "<name" with its name ending there, searched backwards from the end or
    // forwards from a unit.
    int lastStartTag(const char *name) const { return findStartTag(name, size() - 1, -1); }
    int nextStartTag(const char *name, int from) const { return findStartTag(name, from, 1); }

    // The bytes with every LF that follows no CR made CRLF, or with every CRLF made LF;
    // changed tells whether anything was converted.
    QByteArray withCrlf(bool *changed) const { return convertLineEnds(true, changed); }
    QByteArray withLf(bool *changed) const { return convertLineEnds(false, changed); }

private:
    int findStartTag(const char *name, int from, int step) const
    {
        const int length = int(qstrlen(name));
        for (int i = from; i >= 0 && i < size(); i += step) {
            if (at(i) != '<' || !matches(i + 1, name)) {
                continue;
            }
            const int after = i + 1 + length;
            if (after < size() && (isXmlSpace(at(after)) || at(after) == '>' || at(after) == '/')) {
                return i;
            }
        }
        return -1;
    }

    void appendUnit(QByteArray &out, ushort unit) const
    {
        if (m_width == 1) {
            out.append(char(unit));
        } else if (m_bigEndian) {
            out.append(char(unit >> 8)).append(char(unit & 0xFF));
        } else {
            out.append(char(unit & 0xFF)).append(char(unit >> 8));
        }
    }

    QByteArray convertLineEnds(bool toCrlf, bool *changed) const
    {
        QByteArray out;
        out.reserve(m_bytes.size() + (toCrlf ? m_bytes.size() / 16 : 0));
        *changed = false;
        const int count = size();
        for (int i = 0; i < count; ++i) {
            const ushort unit = at(i);
            if (toCrlf && unit == '\n' && (i == 0 || at(i - 1) != '\r')) {
                appendUnit(out, '\r');
                *changed = true;
            } else if (!toCrlf && unit == '\r' && i + 1 < count && at(i + 1) == '\n') {
                *changed = true;
                continue;
            }
            appendUnit(out, unit);
        }
        return out;
    }

    QByteArray m_bytes;
    int m_width = 1;
    bool m_bigEndian = false;
};

// One attribute value of a start tag: units [begin, end) between its quotes.
struct AttributeValue
{
    int begin = -1;
    int end = -1;

    bool isFound() const { return begin >= 0; }
};

// The value of one attribute of the start tag at tagStart (which stands on its "<").
AttributeValue findAttribute(const CodeUnits &units, int tagStart, const char *name)
{
    int i = tagStart + 1;
    // The element's own name.
    while (i < units.size() && !isXmlSpace(units.at(i)) && units.at(i) != '>' &&
           units.at(i) != '/') {
        ++i;
    }
    while (i < units.size()) {
        while (i < units.size() && isXmlSpace(units.at(i))) {
            ++i;
        }
        if (i >= units.size() || units.at(i) == '>' || units.at(i) == '/') {
            return {};
        }
        const int nameStart = i;
        while (i < units.size() && units.at(i) != '=' && !isXmlSpace(units.at(i)) &&
               units.at(i) != '>') {
            ++i;
        }
        const int nameEnd = i;
        while (i < units.size() && isXmlSpace(units.at(i))) {
            ++i;
        }
        if (i >= units.size() || units.at(i) != '=') {
            return {};
        }
        ++i;
        while (i < units.size() && isXmlSpace(units.at(i))) {
            ++i;
        }
        if (i >= units.size() || (units.at(i) != '"' && units.at(i) != '\'')) {
            return {};
        }
        const ushort quote = units.at(i);
        const int valueStart = ++i;
        while (i < units.size() && units.at(i) != quote) {
            ++i;
        }
        if (i >= units.size()) {
            return {};
        }
        const int valueEnd = i++;
        if (nameEnd - nameStart == int(qstrlen(name)) && units.matches(nameStart, name)) {
            return {valueStart, valueEnd};
        }
    }
    return {};
}

// The text of an attribute value with the XML references resolved.
QString attributeText(const CodeUnits &units, const AttributeValue &value)
{
    if (!value.isFound()) {
        return QString();
    }
    const QString raw = units.text(value.begin, value.end);
    QString text;
    text.reserve(raw.size());
    for (int i = 0; i < raw.size(); ++i) {
        const int semicolon = raw.at(i) == QLatin1Char('&') ? raw.indexOf(QLatin1Char(';'), i) : -1;
        if (semicolon < 0) {
            text.append(raw.at(i));
            continue;
        }
        const QString name = raw.mid(i + 1, semicolon - i - 1);
        static const QHash<QString, QChar> named{
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        bool ok = false;
        uint code = 0;
        if (name.startsWith(QLatin1String("#x"))) {
            code = name.mid(2).toUInt(&ok, 16);
        } else if (name.startsWith(QLatin1Char('#'))) {
            code = name.mid(1).toUInt(&ok, 10);
        }
        if (ok && QChar::isPrint(code)) {
            text.append(QString::fromUcs4(&code, 1));
        } else if (named.contains(name)) {
            text.append(named.value(name));
        } else {
            text.append(raw.mid(i, semicolon - i + 1));
        }
        i = semicolon;
    }
    return text;
}

} // namespace

quint32 IoddStamp::crc32(const QByteArray &bytes)
{
    return quint32(::crc32_z(::crc32_z(0, nullptr, 0),
                             reinterpret_cast<const Bytef *>(bytes.constData()),
                             size_t(bytes.size())));
}

QString IoddStamp::stateName(State state)
{
    switch (state) {
    case State::Intact:
        return QStringLiteral("intact");
    case State::LineEndsChanged:
        return QStringLiteral("line-ends-changed");
    case State::Modified:
        return QStringLiteral("modified");
    case State::None:
        break;
    }
    return QStringLiteral("none");
}

IoddStamp IoddStamp::checkFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        IoddStamp stamp;
        stamp.m_readError = file.errorString();
        return stamp;
    }
    return check(file.readAll());
}

IoddStamp IoddStamp::check(const QByteArray &bytes)
{
    IoddStamp stamp;
    const CodeUnits units(bytes);
    // The Stamp closes the document, after every other element.
    const int tag = units.lastStartTag("Stamp");
    const AttributeValue crc = tag >= 0 ? findAttribute(units, tag, "crc") : AttributeValue();
    if (!crc.isFound()) {
        return stamp;
    }
    const int checker = units.nextStartTag("Checker", crc.end);
    if (checker >= 0) {
        stamp.m_checkerName = attributeText(units, findAttribute(units, checker, "name"));
        stamp.m_checkerVersion = attributeText(units, findAttribute(units, checker, "version"));
    }

    bool isNumber = false;
    const qulonglong stored = units.text(crc.begin, crc.end).trimmed().toULongLong(&isNumber, 10);
    stamp.m_hasStoredCrc = isNumber && stored <= 0xFFFFFFFFull;
    stamp.m_storedCrc = stamp.m_hasStoredCrc ? quint32(stored) : 0;

    QByteArray emptied = bytes.left(units.byteOffset(crc.begin));
    emptied += bytes.mid(units.byteOffset(crc.end));
    stamp.m_hasComputedCrc = true;
    stamp.m_computedCrc = crc32(emptied);

    stamp.m_state = State::Modified;
    if (!stamp.m_hasStoredCrc) {
        return stamp;
    }
    if (stamp.m_computedCrc == stamp.m_storedCrc) {
        stamp.m_state = State::Intact;
        return stamp;
    }
    // Released with CRLF and converted to LF on the way (the usual case), or the other way.
    const CodeUnits emptiedUnits(emptied);
    bool changed = false;
    const QByteArray crlf = emptiedUnits.withCrlf(&changed);
    if (changed && crc32(crlf) == stamp.m_storedCrc) {
        stamp.m_state = State::LineEndsChanged;
        return stamp;
    }
    const QByteArray lf = emptiedUnits.withLf(&changed);
    if (changed && crc32(lf) == stamp.m_storedCrc) {
        stamp.m_state = State::LineEndsChanged;
    }
    return stamp;
}
