#include "menus/singlevaluemap.h"

#include "iodd/variable.h"
#include "menus/logcategory.h"
#include "menus/rawnumber.h"
#include "variables/variablewrapper.h"

#include <QDebug>

#include <algorithm>

namespace {

bool keyBelow(const QPair<QVariant, QString> &entry, const QVariant &key)
{
    return compareRawNumbers(entry.first, key) < 0;
}

} // namespace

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
        const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), value, keyBelow);
        if (at != m_entries.end() && compareRawNumbers(at->first, value) == 0) {
            at->second = entry->nameTextId;
        } else {
            m_entries.insert(at, qMakePair(value, entry->nameTextId));
        }
    }
}

QStringList SingleValueMap::textIds() const
{
    QStringList ids;
    for (const auto &entry : m_entries) {
        ids << entry.second;
    }
    return ids;
}

QVariantList SingleValueMap::keys() const
{
    QVariantList keys;
    for (const auto &entry : m_entries) {
        keys << entry.first;
    }
    return keys;
}

QString SingleValueMap::keyList() const
{
    QStringList texts;
    for (const auto &entry : m_entries) {
        texts << entry.first.toString();
    }
    return QLatin1Char('(') + texts.join(QLatin1String(", ")) + QLatin1Char(')');
}

QString SingleValueMap::textFor(const QVariant &raw, bool *found) const
{
    const int position = positionOf(raw);
    if (found) {
        *found = position >= 0;
    }
    return position >= 0 ? m_entries.at(position).second : QString();
}

int SingleValueMap::positionOf(const QVariant &raw) const
{
    if (!raw.isValid()) {
        return -1;
    }
    const auto at = std::lower_bound(m_entries.cbegin(), m_entries.cend(), raw, keyBelow);
    if (at == m_entries.cend() || compareRawNumbers(at->first, raw) != 0) {
        return -1;
    }
    return int(std::distance(m_entries.cbegin(), at));
}

QVariant SingleValueMap::keyAt(int position) const
{
    if (m_entries.isEmpty()) {
        return QVariant();
    }
    if (position < 0 || position >= m_entries.size()) {
        position = 0;
    }
    return m_entries.at(position).first;
}

QVariant SingleValueMap::localDefault() const
{
    return m_entries.isEmpty() ? QVariant() : m_entries.first().first;
}
