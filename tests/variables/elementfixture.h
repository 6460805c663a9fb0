#pragma once

#include "iodd/elementreader.h"

#include <QRegularExpression>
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
    std::unique_ptr<T> object(new T);
    object->tagName =
        QRegularExpression(QStringLiteral("^\\s*<([^\\s/>]+)")).match(xml).captured(1);
    QString error;
    if (!readXmlElement(wrapped.toUtf8(), object.get(), &error)) {
        qFatal("cannot read %s: %s", qPrintable(xml), qPrintable(error));
    }
    return object;
}
