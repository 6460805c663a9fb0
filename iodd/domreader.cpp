#include "iodd/domreader.h"

#include "iodd/datatypes.h"
#include "iodd/iolinkklasse.h"
#include "iodd/logcategory.h"
#include "iodd/xmlguard.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDomDocument>
#include <QDomNamedNodeMap>
#include <QDomNode>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>

namespace {

// Large documents are read on the UI thread; it stays responsive if pending events are served
// every few milliseconds (at every element they cost more than a tenth of a load).
constexpr qint64 eventInterval = 5;
thread_local QElapsedTimer sinceEvents;

void serveEvents()
{
    if (QCoreApplication::instance()) {
        QCoreApplication::processEvents();
    }
    sinceEvents.start();
}

void keepResponsive()
{
    if (!sinceEvents.isValid() || sinceEvents.elapsed() >= eventInterval) {
        serveEvents();
    }
}

// Attribute values seen in the document being read: ids, text ids, numbers and flags repeat
// many times (a text id in each reference and in its text), and one copy of each is enough.
// Long values (the texts themselves) are rarely repeated and are kept as read.
constexpr int maxSharedValueLength = 48;
thread_local QSet<QString> sharedValues;

} // namespace

bool readXmlFile(const QString &path, IOLinkKlasse *root, QString *error)
{
    QFile file(path);
    QDomDocument dom;
    if (!parseGuarded(file, &dom, error)) {
        qCWarning(lcIodd) << "IODD WARNING: cannot read" << path << *error;
        return false;
    }
    const QDomNodeList roots = dom.elementsByTagName(root->tagName);
    if (roots.size() != 1) {
        *error = QStringLiteral("expected one %1 element, found %2")
                     .arg(root->tagName)
                     .arg(roots.size());
        qCWarning(lcIodd) << "IODD WARNING: cannot read" << path << *error;
        return false;
    }
    readDocument(root, roots.at(0));
    return true;
}

void readDocument(IOLinkKlasse *root, const QDomNode &node)
{
    // What was posted before the walk is served at its start, whatever the walk's pace.
    serveEvents();
    readElement(root, node);
    sharedValues.clear();
    sharedValues.squeeze();
}

void readElement(IOLinkKlasse *object, const QDomNode &node)
{
    keepResponsive();

    // The slot list may point at slots of typed objects that readAttributes appended; the
    // reading below never changes it. One pass over the child nodes fills every slot: each
    // slot still receives its elements in document order.
    const QList<ChildSlot *> &childSlots = object->childSlots;
    if (childSlots.isEmpty()) {
        return;
    }
    quint32 counter = 0;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isComment()) {
            continue;
        }
        if (child.isElement()) {
            const QString name = child.nodeName();
            for (ChildSlot *slot : childSlots) {
                if (name == slot->tag()) {
                    IOLinkKlasse *element = slot->appendNew();
                    element->position = counter;
                    readAttributes(element, child);
                    readElement(element, child);
                }
            }
        }
        ++counter;
    }
}

bool readAttributes(IOLinkKlasse *object, const QDomNode &node)
{
    if (node.isNull()) {
        return false;
    }
    const QDomNamedNodeMap domAttributes = node.attributes();
    // The typed-datatype step appends descriptors while this loop runs.
    for (int i = 0; i < object->attributes.size(); ++i) {
        AttributeDescriptor *descriptor = object->attributes.at(i);
        descriptor->value = domAttributes.namedItem(descriptor->name).nodeValue();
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
    return true;
}
