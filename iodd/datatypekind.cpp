#include "iodd/datatypekind.h"

#include <QHash>

DatatypeKind datatypeKindOf(const QString &xsiType)
{
    static const QHash<QString, DatatypeKind> kinds{
        {QStringLiteral("BooleanT"), DatatypeKind::Boolean},
        {QStringLiteral("UIntegerT"), DatatypeKind::UInteger},
        {QStringLiteral("IntegerT"), DatatypeKind::Integer},
        {QStringLiteral("Float32T"), DatatypeKind::Float32},
        {QStringLiteral("StringT"), DatatypeKind::String},
        {QStringLiteral("OctetStringT"), DatatypeKind::OctetString},
        {QStringLiteral("TimeT"), DatatypeKind::Time},
        {QStringLiteral("TimeSpanT"), DatatypeKind::TimeSpan},
        {QStringLiteral("ArrayT"), DatatypeKind::Array},
        {QStringLiteral("RecordT"), DatatypeKind::Record},
        {QStringLiteral("ProcessDataInUnionT"), DatatypeKind::ProcessDataIn},
        {QStringLiteral("ProcessDataOutUnionT"), DatatypeKind::ProcessDataOut},
    };
    const int colon = xsiType.lastIndexOf(QLatin1Char(':'));
    return kinds.value(colon < 0 ? xsiType : xsiType.mid(colon + 1), DatatypeKind::Other);
}

DatatypeCode datatypeCode(DatatypeKind kind)
{
    switch (kind) {
    case DatatypeKind::Boolean:
        return BooleanCode;
    case DatatypeKind::UInteger:
        return UIntegerCode;
    case DatatypeKind::Integer:
        return IntegerCode;
    case DatatypeKind::Float32:
        return Float32Code;
    case DatatypeKind::String:
        return StringCode;
    case DatatypeKind::OctetString:
        return OctetStringCode;
    case DatatypeKind::Time:
        return TimeCode;
    case DatatypeKind::TimeSpan:
        return TimeSpanCode;
    default:
        return OtherCode;
    }
}
