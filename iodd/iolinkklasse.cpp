#include "iodd/iolinkklasse.h"

#include <QtAlgorithms>

AttributeDescriptor::AttributeDescriptor(const QString &attributeName)
    : name(attributeName)
{
}

AttributeDescriptor::AttributeDescriptor(IOLinkKlasse *owner, const char *attributeName)
    : name(QString::fromLatin1(attributeName))
{
    owner->attributes.append(this);
}

ChildSlot::ChildSlot(IOLinkKlasse *owner, IOLinkKlasse *prototype, const char *tag)
    : m_prototype(prototype)
{
    prototype->tagName = QString::fromLatin1(tag);
    m_elements.append(prototype);
    m_owned.append(prototype);
    owner->childSlots.append(this);
}

ChildSlot::~ChildSlot()
{
    qDeleteAll(m_owned);
}

void ChildSlot::append(IOLinkKlasse *element)
{
    m_elements.append(element);
    m_owned.append(element);
}

void ChildSlot::appendShared(IOLinkKlasse *element)
{
    m_elements.append(element);
}

void ChildSlot::replaceLastShared(IOLinkKlasse *element)
{
    if (m_elements.size() <= 1) {
        m_elements.append(element);
    } else {
        m_elements.last() = element;
    }
}

void ChildSlot::shareElements(const ChildSlot &other)
{
    m_elements = other.m_elements;
}

void ChildSlot::removePrototype()
{
    if (!m_elements.isEmpty() && m_elements.first() == m_prototype) {
        m_elements.removeFirst();
    }
}

void ChildSlot::swapElements(int i, int j)
{
    if (i >= 0 && j >= 0 && i < m_elements.size() && j < m_elements.size()) {
        m_elements.swapItemsAt(i, j);
    }
}

IOLinkKlasse::~IOLinkKlasse() = default;
