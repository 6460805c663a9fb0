#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

class IOLinkKlasse;

// One XML attribute an element class reads. Descriptors are members of their element; the
// element's block of members only points at them.
struct AttributeDescriptor
{
    // A descriptor that no element reads (a copy kept aside, such as a complex datatype's type).
    explicit AttributeDescriptor(const QString &attributeName = QString());
    // Declares the attribute on owner: appends it to owner's attributes.
    AttributeDescriptor(IOLinkKlasse *owner, const char *attributeName);

    AttributeDescriptor(const AttributeDescriptor &) = delete;
    AttributeDescriptor &operator=(const AttributeDescriptor &) = delete;

    QString name;
    QString value;
};

// The elements of one accepted child tag, in order: those read from the document (or given to
// the slot), and nothing else.
//
// Ownership, in one place: a slot owns every element it created or was given with append(),
// and deletes them with itself. Elements of another tree that a resolution shows here (a
// datatype of a collection, the texts or datatypes of a standard variable) are borrowed:
// they are marked so in the entry, are never deleted by this slot, and their tree (the same
// document, or its standard definitions) outlives it. Replacing elements by borrowed ones
// deletes the replaced own ones.
class ChildSlot
{
public:
    ChildSlot(IOLinkKlasse *owner, const char *tag);
    virtual ~ChildSlot();

    ChildSlot(const ChildSlot &) = delete;
    ChildSlot &operator=(const ChildSlot &) = delete;

    // The accepted child tag, shared by every element the slot creates.
    const QString &tag() const;

    int size() const { return m_first.element ? 1 + m_more.size() : 0; }
    bool isEmpty() const { return !m_first.element; }
    IOLinkKlasse *element(int i) const { return entry(i).element; }
    bool isBorrowed(int i) const { return entry(i).borrowed; }
    QList<IOLinkKlasse *> elements() const;

    // A new, empty element of the slot's class and tag, appended and owned.
    IOLinkKlasse *appendNew();
    // Takes ownership of element and appends it.
    void append(IOLinkKlasse *element);
    // Shows element, borrowed, as the last element: in place of the last one, or appended when
    // there is none.
    void borrowAsLast(IOLinkKlasse *element);
    // Shows the elements of other, borrowed, in place of its own.
    void borrowAll(const ChildSlot &other);
    // Drops the elements from index size on (deleting the own ones): back to an earlier size.
    void truncate(int size);

protected:
    virtual IOLinkKlasse *create() const = 0;

private:
    struct Entry
    {
        IOLinkKlasse *element;
        bool borrowed;
    };
    const Entry &entry(int i) const { return i == 0 ? m_first : m_more.at(i - 1); }
    Entry &entry(int i) { return i == 0 ? m_first : m_more[i - 1]; }
    void appendEntry(const Entry &entry);
    void clear();

    const char *m_tag;
    // Most slots hold one element or none: the first one lives in the slot itself.
    Entry m_first{nullptr, false};
    QVector<Entry> m_more;
};

// A slot whose elements are of one class.
template<class T>
class Slot : public ChildSlot
{
public:
    Slot(IOLinkKlasse *owner, const char *tag)
        : ChildSlot(owner, tag)
    {
    }

    // The one empty element of the class, which an absent child reads as: every attribute
    // empty, every slot without elements. It is shared by all documents: never write to it.
    static T *prototype()
    {
        static T empty;
        return &empty;
    }

    T *at(int i) const { return static_cast<T *>(element(i)); }
    // The element of a child that occurs at most once: the last one read, or the prototype.
    T *last() const { return isEmpty() ? prototype() : at(size() - 1); }
    // The child was read (or given); the one presence test.
    bool isPresent() const { return !isEmpty(); }
    // The elements read, in document order.
    QList<T *> items() const
    {
        QList<T *> result;
        result.reserve(size());
        for (int i = 0; i < size(); ++i) {
            result.append(at(i));
        }
        return result;
    }
    T *appendNew() { return static_cast<T *>(ChildSlot::appendNew()); }

protected:
    IOLinkKlasse *create() const override { return new T; }
};

// Finds the elements a slot read by the value of one of their attributes, in
// slot order. The map behind it is extended whenever the slot has grown since the last lookup
// (reading only appends), so lookups by id stay fast on documents with very many elements.
template<class T>
class SlotIndex
{
public:
    explicit SlotIndex(AttributeDescriptor T::*key)
        : m_key(key)
    {
    }

    QList<T *> findAll(const Slot<T> &slot, const QString &value) const
    {
        update(slot);
        QList<T *> result;
        for (int at = m_first.value(value, -1); at >= 0; at = m_next.value(at, -1)) {
            result.append(slot.at(at));
        }
        return result;
    }

    T *findFirst(const Slot<T> &slot, const QString &value) const
    {
        update(slot);
        const int at = m_first.value(value, -1);
        return at < 0 ? nullptr : slot.at(at);
    }

private:
    void update(const Slot<T> &slot) const
    {
        if (slot.size() < m_indexed) {
            m_first.clear();
            m_next.clear();
            m_indexed = 0;
        }
        for (; m_indexed < slot.size(); ++m_indexed) {
            const QString &value = (slot.at(m_indexed)->*m_key).value;
            const auto first = m_first.constFind(value);
            if (first == m_first.constEnd()) {
                m_first.insert(value, m_indexed);
                continue;
            }
            int last = *first;
            while (m_next.contains(last)) {
                last = m_next.value(last);
            }
            m_next.insert(last, m_indexed);
        }
    }

    AttributeDescriptor T::*m_key;
    // The first position of each value, and for the rare repeated values the next position
    // of the same value: most values are unique, and a list per value would cost more than
    // the value itself.
    mutable QHash<QString, int> m_first;
    mutable QHash<int, int> m_next;
    mutable int m_indexed = 0;
};

// The attributes or the child slots of an element, in declaration order: a view of the
// element's one block of members, valid until the element gains members.
template<class T>
class ElementMembers
{
public:
    ElementMembers(void *const *members, int size)
        : m_members(members)
        , m_size(size)
    {
    }

    class Iterator
    {
    public:
        explicit Iterator(void *const *at)
            : m_at(at)
        {
        }
        T *operator*() const { return static_cast<T *>(*m_at); }
        Iterator &operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator!=(const Iterator &other) const { return m_at != other.m_at; }

    private:
        void *const *m_at;
    };

    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    T *at(int i) const { return static_cast<T *>(m_members[i]); }
    T *first() const { return at(0); }
    Iterator begin() const { return Iterator(m_members); }
    Iterator end() const { return Iterator(m_members + m_size); }

private:
    void *const *m_members;
    int m_size;
};

// Base of every IODD element class. A class declares in its constructor (by its members) the
// attributes it reads and the child tags it accepts; the reader fills any tree from that.
class IOLinkKlasse
{
public:
    IOLinkKlasse() = default;
    virtual ~IOLinkKlasse();

    IOLinkKlasse(const IOLinkKlasse &) = delete;
    IOLinkKlasse &operator=(const IOLinkKlasse &) = delete;

    // A fresh, empty object of the same class with the same tag name.
    virtual IOLinkKlasse *clone() const = 0;

    ElementMembers<AttributeDescriptor> attributes() const { return {m_members, m_attributeCount}; }
    ElementMembers<ChildSlot> childSlots() const
    {
        return {m_members + m_attributeCount, m_slotCount};
    }
    // The descriptors and slots declare themselves here.
    void addAttribute(AttributeDescriptor *attribute);
    void addChildSlot(ChildSlot *slot);
    // The attributes and slots of typed (a datatype's typed object) are read as the
    // element's own, after those it has.
    void addMembersOf(const IOLinkKlasse &typed);

    quint32 position = 0;
    QString tagName;

private:
    void reserveMember();

    // Attributes, then child slots, in one block: an element has a few of each, and a list
    // of each cost two allocations per element of every document.
    void **m_members = nullptr;
    quint16 m_attributeCount = 0;
    quint16 m_slotCount = 0;
    quint16 m_capacity = 0;
};

// clone() of a concrete element class.
#define IODD_ELEMENT(Class)                                                                        \
public:                                                                                            \
    IOLinkKlasse *clone() const override                                                           \
    {                                                                                              \
        auto *copy = new Class;                                                                    \
        copy->tagName = tagName;                                                                   \
        return copy;                                                                               \
    }
