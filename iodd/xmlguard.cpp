#include "iodd/xmlguard.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>

// A tag ends with '>'; within a start tag an '=' outside a quoted value is one attribute.
// Comments, CDATA and processing instructions end only with their own closing marks, so that
// what they hold is never taken for tags.
bool XmlAttributeGuard::feed(const QByteArray &octets)
{
    if (!m_error.isEmpty()) {
        return false;
    }
    const char *const end = octets.constData() + octets.size();
    for (const char *at = octets.constData(); at != end; ++at) {
        // Nearly all octets are text or quoted values: straight to the next one that can end
        // them. What the state machine keeps of the octets skipped matters in no later state.
        if (m_state == State::Text || m_state == State::Quoted) {
            const char wanted = m_state == State::Text ? '<' : m_quote;
            const auto *next = static_cast<const char *>(std::memchr(at, wanted, size_t(end - at)));
            const char *stop = next ? next : end;
            m_line += std::count(at, stop, '\n');
            at = stop;
            if (at == end) {
                break;
            }
        }
        const char c = *at;
        if (c == '\0') {
            // The other half of a UTF-16 code unit.
            continue;
        }
        if (c == '\n') {
            ++m_line;
        }
        const bool endsMarks = c == '>' && m_last[0] == m_last[1];
        const char before = m_last[1];
        m_last[0] = m_last[1];
        m_last[1] = c;
        switch (m_state) {
        case State::Text:
            if (c == '<') {
                m_state = State::TagOpened;
            }
            break;
        case State::TagOpened:
            if (c == '!') {
                m_bang.clear();
                m_state = State::Bang;
            } else if (c == '?') {
                m_state = State::Instruction;
            } else if (c == '/') {
                m_state = State::Markup;
            } else {
                m_state = State::StartTag;
                m_attributes = 0;
            }
            break;
        case State::Bang:
            m_bang.append(c);
            if (m_bang == "--") {
                m_state = State::Comment;
                m_last[0] = m_last[1] = 0;
            } else if (m_bang == "[CDATA[") {
                m_state = State::CData;
                m_last[0] = m_last[1] = 0;
            } else if (!QByteArrayLiteral("--").startsWith(m_bang) &&
                       !QByteArrayLiteral("[CDATA[").startsWith(m_bang)) {
                m_state = c == '>' ? State::Text : State::Markup;
            }
            break;
        case State::StartTag:
            if (c == '"' || c == '\'') {
                m_quote = c;
                m_state = State::Quoted;
            } else if (c == '=') {
                if (++m_attributes > maxXmlAttributes) {
                    m_error = QStringLiteral("an element with more than %1 attributes at line %2")
                                  .arg(maxXmlAttributes)
                                  .arg(m_line);
                    return false;
                }
            } else if (c == '>') {
                m_state = State::Text;
            }
            break;
        case State::Quoted:
            if (c == m_quote) {
                m_state = State::StartTag;
            }
            break;
        case State::Comment:
            if (endsMarks && before == '-') {
                m_state = State::Text;
            }
            break;
        case State::CData:
            if (endsMarks && before == ']') {
                m_state = State::Text;
            }
            break;
        case State::Instruction:
            if (c == '>' && before == '?') {
                m_state = State::Text;
            }
            break;
        case State::Markup:
            if (c == '>') {
                m_state = State::Text;
            }
            break;
        }
    }
    return true;
}

bool readBounded(QFile &file, QByteArray *content, QString *error)
{
    const QString tooLarge = QStringLiteral("file larger than %1 octets").arg(maxXmlFileSize);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    if (file.size() > maxXmlFileSize) {
        *error = tooLarge;
        return false;
    }
    if (!file.isSequential()) {
        // One octet more than the file holds tells a file that grew since.
        *content = file.read(file.size() + 1);
    } else {
        constexpr qint64 chunkSize = 64 * 1024;
        content->clear();
        while (content->size() <= maxXmlFileSize) {
            const QByteArray chunk =
                file.read(qMin(chunkSize, maxXmlFileSize + 1 - content->size()));
            if (chunk.isEmpty()) {
                break;
            }
            content->append(chunk);
        }
    }
    if (content->size() > maxXmlFileSize) {
        content->clear();
        *error = tooLarge;
        return false;
    }
    return true;
}
