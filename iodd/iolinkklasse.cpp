#include "iodd/iolinkklasse.h"

#include <QHash>

#include <algorithm>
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
    owner->addAttribute(this);
}

ChildSlot::ChildSlot(IOLinkKlasse *owner, const char *tag)
    : m_tag(tag)
{
    owner->addChildSlot(this);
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

IOLinkKlasse::~IOLinkKlasse()
{
    delete[] m_members;
}

void IOLinkKlasse::reserveMember()
{
    const int count = m_attributeCount + m_slotCount;
    if (count < m_capacity) {
        return;
    }
    // Most classes declare at most four members; the typed objects of datatypes add theirs.
    const int capacity = qMax(4, 2 * count);
    auto **members = new void *[size_t(capacity)];
    std::copy(m_members, m_members + count, members);
    delete[] m_members;
    m_members = members;
    m_capacity = quint16(capacity);
}

void IOLinkKlasse::addAttribute(AttributeDescriptor *attribute)
{
    reserveMember();
    // The slots move up by one to make room at the end of the attributes.
    void **at = m_members + m_attributeCount;
    std::copy_backward(at, at + m_slotCount, at + m_slotCount + 1);
    *at = attribute;
    ++m_attributeCount;
}

void IOLinkKlasse::addChildSlot(ChildSlot *slot)
{
    reserveMember();
    m_members[m_attributeCount + m_slotCount] = slot;
    ++m_slotCount;
}

void IOLinkKlasse::addMembersOf(const IOLinkKlasse &typed)
{
    for (AttributeDescriptor *attribute : typed.attributes()) {
        addAttribute(attribute);
    }
    for (ChildSlot *slot : typed.childSlots()) {
        addChildSlot(slot);
    }
}
