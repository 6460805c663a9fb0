#include "iodd/datatypeelements.h"
#include "iodd/textelements.h"

QString PrimaryLanguageT::findText(const QString &id) const
{
    for (int i = 1; i < text.size(); ++i) {
        const TextDefinitionT *definition = text.at(i);
        if (definition->id.value == id) {
            return definition->value.value;
        }
    }
    return QString();
}

DatatypeT *DatatypeCollectionT::find(const QString &id) const
{
    for (int i = 1; i < datatype.size(); ++i) {
        if (datatype.at(i)->id.value == id) {
            return datatype.at(i);
        }
    }
    return nullptr;
}
