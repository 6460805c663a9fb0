#include "iodd/elementreader.h"

#include "base/eventloopturns.h"
#include "iodd/datatypes.h"
#include "iodd/iolinkklasse.h"
#include "iodd/logcategory.h"
#include "iodd/xmlguard.h"

#include <QDebug>
#include <QFile>
#include <QSet>
#include <QVector>
#include <QXmlStreamReader>

namespace {

// Attribute values seen in the document being read: ids, text ids, numbers and flags repeat
// many times (a text id in each reference and in its text), and one copy of each is enough.
// Long values (the texts themselves) are rarely repeated and are kept as read.
constexpr int maxSharedValueLength = 48;
thread_local QSet<QString> sharedValues;

QString at(const QString &message, qint64 line, qint64 column)
{
    return QStringLiteral("%1 at line %2, column %3").arg(message).arg(line).arg(column);
}

// One pass over a document: finds the element named like the root's tag and fills the root
// from it, counting on the way what the limits of xmlguard.h bound.
class ElementStream
{
public:
    ElementStream(const QByteArray &content, const QString &rootTag)
        : m_reader(content)
        , m_rootTag(rootTag)
    {
        m_reader.setNamespaceProcessing(false);
    }

    bool read(IOLinkKlasse *root, bool withAttributes, QString *error)
    {
        while (next()) {
            if (m_reader.tokenType() != QXmlStreamReader::StartElement ||
                m_reader.qualifiedName() != m_rootTag) {
                continue;
            }
            if (++m_roots == 1) {
                if (withAttributes) {
                    readAttributes(root);
                }
                readChildren(root);
            }
        }
        if (!m_refusal.isEmpty()) {
            *error = m_refusal;
            return false;
        }
        if (m_reader.hasError()) {
            *error = at(m_reader.errorString(), m_reader.lineNumber(), m_reader.columnNumber());
            return false;
        }
        if (m_roots != 1) {
            *error =
                QStringLiteral("expected one %1 element, found %2").arg(m_rootTag).arg(m_roots);
            return false;
        }
        return true;
    }

private:
    // The next token; false at the end, on an error and on a refusal.
    bool next()
    {
        if (!m_refusal.isEmpty() || m_reader.atEnd()) {
            return false;
        }
        switch (m_reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++m_depth > maxXmlDepth) {
                return refuse(QStringLiteral("elements nested deeper than %1").arg(maxXmlDepth));
            }
            m_nodes += 1 + m_reader.attributes().size();
            // Inside the root, the root's tag counts wherever it occurs, in skipped elements
            // too; outside it, read() counts.
            if (m_inRoot && m_reader.qualifiedName() == m_rootTag) {
                ++m_roots;
            }
            break;
        case QXmlStreamReader::EndElement:
            --m_depth;
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            ++m_nodes;
            break;
        case QXmlStreamReader::Characters:
            if (!m_reader.isWhitespace()) {
                ++m_nodes;
            }
            break;
        case QXmlStreamReader::Invalid:
            return false;
        default:
            break;
        }
        if (m_nodes > maxXmlNodes) {
            return refuse(QStringLiteral("more than %1 nodes").arg(maxXmlNodes));
        }
        return true;
    }

    bool refuse(const QString &why)
    {
        m_refusal = at(why, m_reader.lineNumber(), m_reader.columnNumber());
        return false;
    }

    // The reader stands on object's start element; returns after its end element. Child nodes
    // are numbered as the document holds them (elements, texts, processing instructions and
    // entity references, not comments), which gives each element its position.
    void readChildren(IOLinkKlasse *object)
    {
        EventLoopTurns::keepResponsive();
        const bool wasInRoot = m_inRoot;
        m_inRoot = true;
        // The slot list may grow by the typed objects' slots while the attributes are read;
        // it is read afresh for every child.
        quint32 counter = 0;
        while (next()) {
            const QXmlStreamReader::TokenType token = m_reader.tokenType();
            if (token == QXmlStreamReader::EndElement) {
                break;
            }
            if (token == QXmlStreamReader::StartElement) {
                if (ChildSlot *slot = slotFor(object, m_reader.qualifiedName())) {
                    IOLinkKlasse *element = slot->appendNew();
                    element->position = counter;
                    readAttributes(element);
                    readChildren(element);
                } else {
                    skipElement();
                }
            } else if (token == QXmlStreamReader::Comment ||
                       (token == QXmlStreamReader::Characters && m_reader.isWhitespace())) {
                continue;
            }
            ++counter;
        }
        m_inRoot = wasInRoot;
    }

    static ChildSlot *slotFor(const IOLinkKlasse *object, const QStringRef &name)
    {
        for (ChildSlot *slot : object->childSlots()) {
            if (name == slot->tag()) {
                return slot;
            }
        }
        return nullptr;
    }

    // The reader stands on a start element no slot takes; returns after its end element.
    void skipElement()
    {
        const int depth = m_depth;
        while (m_depth >= depth && next()) {
        }
    }

    void readAttributes(IOLinkKlasse *object)
    {
        const QXmlStreamAttributes attributes = m_reader.attributes();
        // The typed-datatype step appends descriptors while this loop runs.
        for (int i = 0; i < object->attributes().size(); ++i) {
            AttributeDescriptor *descriptor = object->attributes().at(i);
            descriptor->value = attributes.value(descriptor->name).toString();
            if (!descriptor->value.isEmpty() && descriptor->value.size() <= maxSharedValueLength) {
                const auto shared = sharedValues.constFind(descriptor->value);
                if (shared != sharedValues.constEnd()) {
                    descriptor->value = *shared;
                } else {
                    sharedValues.insert(descriptor->value);
                }
            }
            if (descriptor->name.contains(QLatin1String("xsi:type"))) {
                applyDatatypeType(object, descriptor, descriptor->value);
            }
        }
    }

    QXmlStreamReader m_reader;
    const QString m_rootTag;
    QString m_refusal;
    int m_roots = 0;
    int m_depth = 0;
    int m_nodes = 0;
    bool m_inRoot = false;
};

bool readStream(const QByteArray &content, IOLinkKlasse *root, bool withAttributes, QString *error)
{
    // What was posted before the pass is served at its start, whatever the pass's pace.
    EventLoopTurns::serve();
    // Refused before the XML reader sees it: that reader's attribute handling is quadratic.
    XmlAttributeGuard attributes;
    if (!attributes.feed(content)) {
        *error = attributes.error();
        return false;
    }
    QVector<int> sizes;
    sizes.reserve(root->childSlots().size());
    for (const ChildSlot *slot : root->childSlots()) {
        sizes.append(slot->size());
    }
    ElementStream stream(content, root->tagName);
    const bool read = stream.read(root, withAttributes, error);
    sharedValues.clear();
    sharedValues.squeeze();
    if (!read) {
        for (int i = 0; i < sizes.size(); ++i) {
            root->childSlots().at(i)->truncate(sizes.at(i));
        }
    }
    return read;
}

} // namespace

bool readXml(const QByteArray &content, IOLinkKlasse *root, QString *error)
{
    return readStream(content, root, false, error);
}

bool readXmlElement(const QByteArray &content, IOLinkKlasse *object, QString *error)
{
    return readStream(content, object, true, error);
}

bool readXmlFile(const QString &path, IOLinkKlasse *root, QString *error)
{
    QFile file(path);
    QByteArray content;
    if (!readBounded(file, &content, error) || !readXml(content, root, error)) {
        qCWarning(lcIodd) << "IODD WARNING: cannot read" << path << *error;
        return false;
    }
    return true;
}
