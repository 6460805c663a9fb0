/*
 * Looks up texts and datatypes by id through indexes that catch up with their slot on each call; a
 * missing text reads as an empty string.
 */
#include "iodd/datatypeelements.h"
#include "iodd/textelements.h"

QString PrimaryLanguageT::findText(const QString &id) const
{
    const TextDefinitionT *definition = m_textsById.findFirst(text, id);
    return definition ? definition->value.value : QString();
}

DatatypeT *DatatypeCollectionT::find(const QString &id) const
{
    return m_datatypesById.findFirst(datatype, id);
}

QList<DatatypeT *> DatatypeCollectionT::findAll(const QString &id) const
{
    return m_datatypesById.findAll(datatype, id);
}
