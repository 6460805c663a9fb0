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
    result.reserve(m_entries.size());
    for (const Entry &entry : m_entries) {
        result.append(entry.element);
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
    m_entries.append({element, false});
}

void ChildSlot::borrowAsLast(IOLinkKlasse *element)
{
    if (m_entries.isEmpty()) {
        m_entries.append({element, true});
        return;
    }
    Entry &last = m_entries.last();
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
    m_entries.reserve(other.m_entries.size());
    for (const Entry &entry : other.m_entries) {
        m_entries.append({entry.element, true});
    }
}

void ChildSlot::swapElements(int i, int j)
{
    if (i >= 0 && j >= 0 && i < m_entries.size() && j < m_entries.size()) {
        std::swap(m_entries[i], m_entries[j]);
    }
}

void ChildSlot::clear()
{
    for (const Entry &entry : qAsConst(m_entries)) {
        if (!entry.borrowed) {
            delete entry.element;
        }
    }
    m_entries.clear();
}

IOLinkKlasse::~IOLinkKlasse() = default;
