#pragma once

#include "iodd/datatypekind.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One value of a datatype: a single value, a range bound, a default or a value holder.
struct DatatypeValue
{
    // The most octets a string or octet-string value holds.
    static constexpr int capacity = 260;

    quint32 bitLength = 0;
    quint32 fixedLength = 0;
    quint32 code = OtherCode;
    // Integers are held in 64 bits, so that every UInteger64 and Integer64 keeps its value.
    union {
        quint8 boolean;
        quint64 uinteger;
        qint64 integer;
        float float32;
    } value{};
    // Strings as UTF-8 of at most capacity - 1 octets; an octet-string default as its raw
    // octets, at most capacity. Empty for every other code: a model holds thousands of values,
    // nearly all of them numbers.
    QByteArray octets;
};

struct SingleValueEntry
{
    DatatypeValue value;
    QString name;
    QString nameTextId;
};

struct ValueRangeEntry
{
    DatatypeValue lower;
    DatatypeValue upper;
    QString name;
    QString nameTextId;
};

struct DatatypeInfo
{
    DatatypeInfo() = default;
    ~DatatypeInfo();
    DatatypeInfo(const DatatypeInfo &) = delete;
    DatatypeInfo &operator=(const DatatypeInfo &) = delete;

    void clearSingleValues();
    void clearValueRanges();

    QString datatypeId;
    // The xsi:type as written, and what it means.
    QString typeName;
    DatatypeKind kind = DatatypeKind::Other;
    QString encoding;
    quint32 fixedLength = 0;
    quint32 bitLength = 0;
    bool subindexAccessSupported = false;
    QList<SingleValueEntry *> singleValues;
    QList<ValueRangeEntry *> valueRanges;
};

struct RecordItemInfoEntry
{
    quint32 subindex = 0;
    QString defaultValue;
    bool modifiesOtherVariables = false;
    bool excludedFromDataStorage = false;
};

// One resolved record item, or one element of an array.
class myRecordItem
{
public:
    myRecordItem();
    ~myRecordItem();
    myRecordItem(const myRecordItem &) = delete;
    myRecordItem &operator=(const myRecordItem &) = delete;

    quint32 subindex = 0;
    quint32 index = 0;
    quint32 bitOffset = 0;
    QString accessRights = QStringLiteral("rw");
    DatatypeInfo datatype;
    QString name;
    QString nameTextId;
    QString description;
    QString descriptionTextId;
    DatatypeValue *value;
    DatatypeValue *defaultValue;
    bool hasDefault = false;
};

// A resolved IODD variable: numbers converted, texts translated, one item per record item or
// array element.
class Variable
{
public:
    Variable();
    ~Variable();
    Variable(const Variable &) = delete;
    Variable &operator=(const Variable &) = delete;

    QString id;
    QString accessRights = QStringLiteral("rw");
    bool dynamic = false;
    bool modifiesOtherVariables = false;
    bool excludedFromDataStorage = false;
    quint16 index = 0;
    DatatypeInfo datatype;
    QList<myRecordItem *> recordItems;
    // The subindexes of the record items left out as reserved: a menu reference to one shows
    // nothing rather than a placeholder.
    QList<quint32> reservedSubindexes;
    QList<RecordItemInfoEntry *> recordItemInfos;
    QString name;
    QString description;
    QString nameTextId;
    QString descriptionTextId;
    DatatypeValue *value;
    DatatypeValue *defaultValue;
    bool hasDefault = false;
};

// How convertText reads a text; an octet string is read as its octets ("0x12,0x34") either way.
enum class TextForm
{
    Plain,
    // Record item defaults: an empty text changes nothing.
    RecordItemDefault,
};

// "true"/"false" in any case, or 1/0; everything else is false with a warning naming context.
bool toBool(const QString &text, const QString &context);
void convertText(const QString &text, DatatypeValue *holder, TextForm form = TextForm::Plain);
void resetValue(DatatypeValue *holder);
// The value held by from (number or octets), leaving the code and lengths of to as they are.
void copyValue(const DatatypeValue &from, DatatypeValue *to);
QString valueText(const DatatypeValue *holder);
// The octets of a string or octet-string holder as UTF-8, up to the first zero octet.
QString textOf(const DatatypeValue &holder);
