#include "menus/menuentryarraydisplay.h"

#include "iodd/variable.h"
#include "variables/variablewrapper.h"

ArrayEntry::ArrayEntry(quint32 index, QObject *parent)
    : QObject(parent)
    , m_index(index)
{
}

void ArrayEntry::setContent(quint32 content)
{
    if (content != m_content) {
        m_content = content;
        emit contentChanged();
    }
}

namespace {

// Strings and octet strings count in octets, numbers and Booleans in bits.
quint32 octetsOf(const DatatypeValue &holder)
{
    if (holder.code == StringCode || holder.code == OctetStringCode || holder.bitLength == 0) {
        return holder.fixedLength;
    }
    return (holder.bitLength + 7) / 8;
}

} // namespace

MenuEntryArrayDisplay::MenuEntryArrayDisplay(VariableWrapper *variable, QObject *parent)
    : MenuEntry(parent)
{
    setVariableWrapper(variable);
    // Elements numbered from 1 report their own subindexes; each is a value of this entry.
    connect(variable, &VariableWrapper::valueChanged, this, [this](uint subindex) {
        if (subindex != getSubindex()) {
            valueArrived();
        }
    });
    const Variable *resolved = variable->getVariable();
    if (resolved->recordItems.isEmpty()) {
        return;
    }
    // Every element is shown: the array's octets over one element's octets.
    const quint32 elementOctets = octetsOf(*resolved->recordItems.first()->value);
    const quint32 count = elementOctets == 0 ? 0 : octetsOf(*resolved->value) / elementOctets;
    for (quint32 index = 1; index <= count; ++index) {
        m_elements.append(new ArrayEntry(index, this));
    }
}

QString MenuEntryArrayDisplay::qmlFileName() const
{
    return QStringLiteral("qrc:/qml/desktop/MenuEntryArrayDisplay.qml");
}

QList<QObject *> MenuEntryArrayDisplay::getByteArray() const
{
    QList<QObject *> elements;
    const bool refresh = isValid();
    for (ArrayEntry *element : m_elements) {
        if (refresh) {
            element->setContent(getVariableWrapper()->getValue(element->getIndex()).toUInt());
        }
        elements.append(element);
    }
    return elements;
}
