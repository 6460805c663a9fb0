#pragma once

#include "iodd/domreader.h"

#include <QDomDocument>
#include <QString>

#include <memory>

// One IODD element read from an XML snippet with the program's reader, e.g.
// parseElement<RecordItemT>("<RecordItem subindex=\"1\" .../>").
template<class T>
std::unique_ptr<T> parseElement(const QString &xml)
{
    const QString wrapped =
        QStringLiteral("<Root xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">") + xml +
        QStringLiteral("</Root>");
    QDomDocument dom;
    if (!dom.setContent(wrapped)) {
        qFatal("not well-formed: %s", qPrintable(xml));
    }
    const QDomElement element = dom.documentElement().firstChildElement();
    std::unique_ptr<T> object(new T);
    object->tagName = element.tagName();
    readAttributes(object.get(), element);
    readElement(object.get(), element);
    return object;
}
