#include "menus/singlevaluemap.h"

#include "iodd/variable.h"
#include "menus/logcategory.h"
#include "variables/variablewrapper.h"

#include <QDebug>

SingleValueMap::SingleValueMap(const QList<SingleValueEntry *> &singleValues, const char *context)
{
    const bool tracing = lcMenus().isDebugEnabled();
    for (const SingleValueEntry *entry : singleValues) {
        const QVariant value = datatypeValueToVariant(entry->value);
        if (!value.isValid()) {
            qCWarning(lcMenus) << context << "** INVALID value for: " << entry->nameTextId;
            continue;
        }
        if (tracing) {
            qCDebug(lcMenus) << "insert value" << entry->nameTextId << value;
        }
        m_texts.insert(value.toInt(), entry->nameTextId);
    }
}

QString SingleValueMap::textFor(const QVariant &raw, bool *found) const
{
    const auto text = raw.isValid() ? m_texts.constFind(raw.toInt()) : m_texts.constEnd();
    if (found) {
        *found = text != m_texts.constEnd();
    }
    return text != m_texts.constEnd() ? *text : QString();
}

int SingleValueMap::positionOf(const QVariant &raw) const
{
    if (!raw.isValid()) {
        return -1;
    }
    const auto key = m_texts.constFind(raw.toInt());
    return key == m_texts.constEnd() ? -1 : int(std::distance(m_texts.constBegin(), key));
}

QVariant SingleValueMap::keyAt(int position) const
{
    if (m_texts.isEmpty()) {
        return QVariant();
    }
    if (position < 0 || position >= m_texts.size()) {
        position = 0;
    }
    return std::next(m_texts.constBegin(), position).key();
}

QVariant SingleValueMap::localDefault() const
{
    return m_texts.isEmpty() ? QVariant() : QVariant(m_texts.firstKey());
}
