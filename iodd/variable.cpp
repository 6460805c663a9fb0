#include "iodd/variable.h"

#include "iodd/iolinktime.h"
#include "iodd/logcategory.h"

#include <QDebug>
#include <QtAlgorithms>

DatatypeInfo::~DatatypeInfo()
{
    clearSingleValues();
    clearValueRanges();
}

void DatatypeInfo::clearSingleValues()
{
    qDeleteAll(singleValues);
    singleValues.clear();
}

void DatatypeInfo::clearValueRanges()
{
    qDeleteAll(valueRanges);
    valueRanges.clear();
}

myRecordItem::myRecordItem()
    : value(new DatatypeValue)
    , defaultValue(new DatatypeValue)
{
}

myRecordItem::~myRecordItem()
{
    delete value;
    delete defaultValue;
}

Variable::Variable()
    : value(new DatatypeValue)
    , defaultValue(new DatatypeValue)
{
    value->bitLength = 8;
    defaultValue->bitLength = 8;
}

Variable::~Variable()
{
    qDeleteAll(recordItems);
    qDeleteAll(recordItemInfos);
    delete value;
    delete defaultValue;
}

bool toBool(const QString &text, const QString &context)
{
    if (text.isEmpty() && context.isEmpty()) {
        return false;
    }
    const QString lower = text.toLower();
    if (lower == QLatin1String("false")) {
        return false;
    }
    if (lower == QLatin1String("true")) {
        return true;
    }
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    if (!ok) {
        qCWarning(lcIodd) << "WARNING: Can't convert boolean string to integer:" << context << text;
        return false;
    }
    if (number == 1) {
        return true;
    }
    if (number != 0) {
        qCWarning(lcIodd) << "WARNING: Unknown boolean value:" << context << text;
    }
    return false;
}

namespace {

void storeText(const QString &text, DatatypeValue *holder)
{
    holder->octets = text.toUtf8().left(DatatypeValue::capacity - 1);
}

// "0x12 0x34", "0x12,0x34" or "0x120x34": every piece after a "0x" is one octet, written over
// the first octets held.
void storeOctets(const QString &text, DatatypeValue *holder)
{
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    compact.remove(QLatin1Char(','));
    int count = 0;
    const QStringList pieces = compact.split(QStringLiteral("0x"));
    for (const QString &piece : pieces) {
        if (piece.isEmpty() || count >= DatatypeValue::capacity) {
            continue;
        }
        if (holder->octets.size() <= count) {
            holder->octets.resize(count + 1);
        }
        holder->octets[count++] = char(piece.toUInt(nullptr, 16));
    }
}

} // namespace

void convertText(const QString &text, DatatypeValue *holder, TextForm form)
{
    if (form == TextForm::RecordItemDefault && text.isEmpty()) {
        return;
    }
    switch (holder->code) {
    case BooleanCode:
        holder->value.boolean = toBool(text, QString()) ? 1 : 0;
        break;
    case UIntegerCode:
        holder->value.uinteger = text.toULongLong(nullptr, 10);
        break;
    case IntegerCode:
        holder->value.integer = text.toLongLong(nullptr, 10);
        break;
    case Float32Code:
        holder->value.float32 = float(text.toDouble());
        break;
    case StringCode:
        storeText(text, holder);
        break;
    case OctetStringCode:
        storeOctets(text, holder);
        break;
    case TimeCode:
        holder->value.uinteger = IOLinkTime::parseTime(text).value_or(0);
        break;
    case TimeSpanCode:
        holder->value.integer = IOLinkTime::parseTimeSpan(text).value_or(0);
        break;
    default:
        holder->value.boolean = 0;
        break;
    }
}

void resetValue(DatatypeValue *holder)
{
    switch (holder->code) {
    case BooleanCode:
    case OtherCode:
        holder->value.boolean = 0;
        break;
    case UIntegerCode:
    case TimeCode:
        holder->value.uinteger = 0;
        break;
    case IntegerCode:
    case TimeSpanCode:
        holder->value.integer = 0;
        break;
    case Float32Code:
        holder->value.float32 = 0.0f;
        break;
    case StringCode:
        storeText(QStringLiteral("-"), holder);
        break;
    case OctetStringCode:
        holder->octets.clear();
        break;
    default:
        break;
    }
}

void copyValue(const DatatypeValue &from, DatatypeValue *to)
{
    to->value = from.value;
    to->octets = from.octets;
}

QString valueText(const DatatypeValue *holder)
{
    switch (holder->code) {
    case BooleanCode:
        return holder->value.boolean ? QStringLiteral("1") : QStringLiteral("0");
    case UIntegerCode:
        return QString::number(holder->value.uinteger);
    case IntegerCode:
        return QString::number(holder->value.integer);
    case Float32Code:
        return QString::number(double(holder->value.float32), 'g', 6);
    case StringCode:
        return textOf(*holder);
    case TimeCode:
        return IOLinkTime::timeText(holder->value.uinteger);
    case TimeSpanCode:
        return IOLinkTime::timeSpanText(holder->value.integer);
    case OctetStringCode:
        // As IODDs write octets.
        return holder->octets.isEmpty()
                   ? QString()
                   : QStringLiteral("0x") + QString::fromLatin1(holder->octets.toHex(','))
                                                .replace(QLatin1Char(','), QStringLiteral(",0x"));
    default:
        return QString();
    }
}

QString textOf(const DatatypeValue &holder)
{
    const int zero = holder.octets.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? holder.octets : holder.octets.left(zero));
}
