#include "iodd/iolinkklasse.h"

#include <QHash>

#include <utility>

AttributeDescriptor::AttributeDescriptor(const QString &attributeName)
    : name(attributeName)
{
}

namespace {

// One string per attribute name and tag (literals of the element classes), so that the many
// elements of one class share them instead of each holding copies.
const QString &sharedName(const char *literal)
{
    thread_local QHash<const char *, QString> names;
    auto found = names.find(literal);
    if (found == names.end()) {
        found = names.insert(literal, QString::fromLatin1(literal));
    }
    return *found;
}

} // namespace

AttributeDescriptor::AttributeDescriptor(IOLinkKlasse *owner, const char *attributeName)
    : name(sharedName(attributeName))
{
    owner->attributes.append(this);
}

ChildSlot::ChildSlot(IOLinkKlasse *owner, const char *tag)
    : m_tag(tag)
{
    owner->childSlots.append(this);
}

ChildSlot::~ChildSlot()
{
    clear();
}

const QString &ChildSlot::tag() const
{
    return sharedName(m_tag);
}

QList<IOLinkKlasse *> ChildSlot::elements() const
{
    QList<IOLinkKlasse *> result;
    result.reserve(size());
    for (int i = 0; i < size(); ++i) {
        result.append(element(i));
    }
    return result;
}

IOLinkKlasse *ChildSlot::appendNew()
{
    IOLinkKlasse *element = create();
    element->tagName = tag();
    append(element);
    return element;
}

void ChildSlot::append(IOLinkKlasse *element)
{
    appendEntry({element, false});
}

void ChildSlot::appendEntry(const Entry &entry)
{
    if (!m_first.element) {
        m_first = entry;
    } else {
        m_more.append(entry);
    }
}

void ChildSlot::borrowAsLast(IOLinkKlasse *element)
{
    if (isEmpty()) {
        appendEntry({element, true});
        return;
    }
    Entry &last = entry(size() - 1);
    if (!last.borrowed) {
        delete last.element;
    }
    last = {element, true};
}

void ChildSlot::borrowAll(const ChildSlot &other)
{
    if (&other == this) {
        return;
    }
    clear();
    m_more.reserve(qMax(0, other.size() - 1));
    for (int i = 0; i < other.size(); ++i) {
        appendEntry({other.element(i), true});
    }
}

void ChildSlot::truncate(int size)
{
    if (size <= 0) {
        clear();
        return;
    }
    for (int i = this->size() - 1; i >= size; --i) {
        if (!isBorrowed(i)) {
            delete element(i);
        }
    }
    m_more.resize(qMin(m_more.size(), size - 1));
}

void ChildSlot::clear()
{
    for (int i = 0; i < size(); ++i) {
        if (!isBorrowed(i)) {
            delete element(i);
        }
    }
    m_first = {nullptr, false};
    m_more.clear();
}

IOLinkKlasse::~IOLinkKlasse() = default;
