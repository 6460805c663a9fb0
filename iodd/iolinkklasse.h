#pragma once

#include <QHash>
#include <QList>
#include <QString>

class IOLinkKlasse;

// One XML attribute an element class reads. Descriptors are members of their element; the
// element's attribute list only points at them.
struct AttributeDescriptor
{
    // A descriptor that no element reads (a copy kept aside, such as a complex datatype's type).
    explicit AttributeDescriptor(const QString &attributeName = QString());
    // Declares the attribute on owner: appends it to owner's attribute list.
    AttributeDescriptor(IOLinkKlasse *owner, const char *attributeName);

    AttributeDescriptor(const AttributeDescriptor &) = delete;
    AttributeDescriptor &operator=(const AttributeDescriptor &) = delete;

    QString name;
    QString value;
};

// The elements of one accepted child tag. Element 0 is the prototype; elements read from the
// document follow in document order. The slot owns what it created or was given with append();
// elements placed with appendShared() or shareElements() belong to another tree.
class ChildSlot
{
public:
    ChildSlot(IOLinkKlasse *owner, IOLinkKlasse *prototype, const char *tag);
    ~ChildSlot();

    ChildSlot(const ChildSlot &) = delete;
    ChildSlot &operator=(const ChildSlot &) = delete;

    IOLinkKlasse *prototype() const { return m_prototype; }
    const QList<IOLinkKlasse *> &elements() const { return m_elements; }
    int size() const { return m_elements.size(); }

    void append(IOLinkKlasse *element);
    void appendShared(IOLinkKlasse *element);
    // Puts element in place of the last one (appends when only the prototype is there). The
    // element is shared; the one it replaces stays owned by this slot.
    void replaceLastShared(IOLinkKlasse *element);
    // Shows the elements of other instead of its own; its own stay owned until destruction.
    void shareElements(const ChildSlot &other);
    // Takes element 0 out of the list (it stays owned). Readers keep using the prototype.
    void removePrototype();
    // Exchanges two elements, for example to make a language the last (current) one.
    void swapElements(int i, int j);

private:
    IOLinkKlasse *m_prototype;
    QList<IOLinkKlasse *> m_elements;
    QList<IOLinkKlasse *> m_owned;
};

// A slot whose elements are of one class.
template<class T>
class Slot : public ChildSlot
{
public:
    Slot(IOLinkKlasse *owner, const char *tag)
        : ChildSlot(owner, new T, tag)
    {
    }

    T *at(int i) const { return static_cast<T *>(elements().at(i)); }
    // The element of a child that occurs at most once: the one read, or the prototype.
    T *last() const { return elements().isEmpty() ? nullptr : at(size() - 1); }
    // The child was present in the document.
    bool isPresent() const { return size() >= 2; }
    // The repeated children read from the document (every element from index 1 on).
    QList<T *> items() const { return itemsFrom(1); }
    QList<T *> itemsFrom(int first) const
    {
        QList<T *> result;
        for (int i = first; i < size(); ++i) {
            result.append(at(i));
        }
        return result;
    }
};

// Finds the elements a slot read (from index 1) by the value of one of their attributes, in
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
        for (int position : m_positions.value(value)) {
            result.append(slot.at(position));
        }
        return result;
    }

    T *findFirst(const Slot<T> &slot, const QString &value) const
    {
        update(slot);
        const auto found = m_positions.constFind(value);
        return found == m_positions.constEnd() ? nullptr : slot.at(found->first());
    }

private:
    void update(const Slot<T> &slot) const
    {
        if (slot.size() < m_indexed) {
            m_positions.clear();
            m_indexed = 1;
        }
        for (; m_indexed < slot.size(); ++m_indexed) {
            m_positions[(slot.at(m_indexed)->*m_key).value].append(m_indexed);
        }
    }

    AttributeDescriptor T::*m_key;
    mutable QHash<QString, QList<int>> m_positions;
    mutable int m_indexed = 1;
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

    QList<AttributeDescriptor *> attributes;
    QList<ChildSlot *> childSlots;
    quint32 position = 0;
    QString tagName;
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
