#include "variables/variablewrapper.h"

#include "iodd/variable.h"
#include "variables/bitfieldcodec.h"
#include "variables/logcategory.h"
#include "variables/octetstringarraydecoder.h"

#include <QDebug>

namespace {

// Strings and octet strings count in octets, and so do records and arrays without a bit
// length (arrays of strings); everything else counts in bits.
void setLengths(VariableWrapper::Record &record, const DatatypeValue &holder)
{
    if (record.type == StringCode || record.type == OctetStringCode ||
        (record.type == OtherCode && holder.bitLength == 0)) {
        record.byteLength = holder.fixedLength;
        record.bitLength = holder.fixedLength * 8;
    } else {
        record.bitLength = holder.bitLength;
        record.byteLength = (holder.bitLength + 7) / 8;
    }
}

// How a record's value sits in its payload.
BitFieldCodec codecOf(const VariableWrapper::Record &record)
{
    return BitFieldCodec(BitFieldCodec::Holding::Parameter, record.type, record.bitLength,
                         record.byteLength);
}

} // namespace

VariableWrapper::VariableWrapper(Variable *variable, QObject *parent)
    : QObject(parent)
    , m_variable(variable)
    , m_id(variable->id)
    , m_index(variable->index)
    , m_subindexAccess(variable->datatype.subindexAccessSupported)
{
    m_main.textId = variable->nameTextId;
    m_main.modifiesOthers = variable->modifiesOtherVariables;
    m_main.type = variable->value->code;
    setLengths(m_main, *variable->value);

    const QString access = variable->accessRights.toLower();
    if (access == QLatin1String("ro")) {
        m_writable = false;
    } else if (access == QLatin1String("wo")) {
        m_readable = false;
    }

    if (lcVariables().isInfoEnabled()) {
        QDebug line = QMessageLogger(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC,
                                     lcVariables().categoryName())
                          .info();
        line << " VAR:" << m_id << m_main.textId << "idx" << m_index << "type" << m_main.type
             << "bitlen" << m_main.bitLength << "subindex" << (m_subindexAccess ? "YES" : "NO")
             << "access" << variable->accessRights << "read" << m_readable << "write" << m_writable;
        if (m_main.modifiesOthers) {
            line << "MODIFIES OTHERS";
        }
    }

    if (!isComplex()) {
        return;
    }
    m_records.reserve(variable->recordItems.size());
    for (const myRecordItem *item : variable->recordItems) {
        Record record;
        record.subindex = item->subindex;
        record.bitOffset = item->bitOffset;
        record.textId = item->nameTextId;
        record.type = item->value->code;
        setLengths(record, *item->value);
        qCInfo(lcVariables) << "  REC:" << record.textId << "subindex" << record.subindex << "type"
                            << record.type << "bitlen" << record.bitLength << "bitoff"
                            << record.bitOffset;
        m_records.append(record);
    }

    if (!m_records.isEmpty() && m_records.first().type == OctetStringCode &&
        variable->datatype.kind == DatatypeKind::Array) {
        m_arrayDecoder.reset(new OctetStringArrayDecoder(
            m_records.size(), m_records.last().bitOffset, variable->value->fixedLength));
    }
}

VariableWrapper::~VariableWrapper() = default;

void VariableWrapper::warnSubindexOutOfRange(quint32 subindex, const char *function) const
{
    qCWarning(lcVariables) << "** WARNING: subindex out of range:" << m_id << subindex << function;
}

VariableWrapper::Record *VariableWrapper::findBySubindex(quint32 subindex)
{
    return const_cast<Record *>(std::as_const(*this).findBySubindex(subindex));
}

const VariableWrapper::Record *VariableWrapper::findBySubindex(quint32 subindex) const
{
    if (!isComplex()) {
        if (subindex != 0) {
            qCWarning(lcVariables) << "** WARNING: Accessing" << m_id << "by subindex" << subindex;
        }
        return &m_main;
    }
    for (const Record &record : m_records) {
        if (record.subindex == subindex) {
            return &record;
        }
    }
    return nullptr;
}

QVariant VariableWrapper::getValue(quint32 subindex) const
{
    const Record *record = findBySubindex(subindex);
    if (!record) {
        warnSubindexOutOfRange(subindex, Q_FUNC_INFO);
        return QVariant();
    }
    return record->value;
}

QVariant VariableWrapper::getDefault(quint32 subindex) const
{
    const DatatypeValue *holder = nullptr;
    if (m_variable->recordItems.isEmpty()) {
        if (subindex == 0 && m_variable->hasDefault) {
            holder = m_variable->defaultValue;
        }
    } else {
        for (const myRecordItem *item : m_variable->recordItems) {
            if (item->subindex == subindex && item->hasDefault) {
                holder = item->defaultValue;
                break;
            }
        }
    }
    const Record *record = holder ? findBySubindex(subindex) : nullptr;
    if (!record) {
        return QVariant();
    }
    // Octet strings are stored as their raw octets, as many as the datatype has.
    if (holder->code == OctetStringCode) {
        const int length = int(qMin<quint32>(record->byteLength, DatatypeValue::capacity));
        return holder->octets.leftJustified(length, '\0', true);
    }
    Record converted = *record;
    assignValue(converted, datatypeValueToVariant(*holder));
    return converted.value;
}

void VariableWrapper::setValue(const QVariant &value, quint32 subindex)
{
    Record *record = findBySubindex(subindex);
    if (!record) {
        warnSubindexOutOfRange(subindex, Q_FUNC_INFO);
        return;
    }
    if (assignValue(*record, value)) {
        emit valueChanged(subindex);
    }
}

quint32 VariableWrapper::getType(quint32 subindex) const
{
    const Record *record = findBySubindex(subindex);
    if (!record) {
        warnSubindexOutOfRange(subindex, Q_FUNC_INFO);
        return OtherCode;
    }
    return record->type;
}

quint32 VariableWrapper::getBitLength(quint32 subindex) const
{
    const Record *record = findBySubindex(subindex);
    if (!record) {
        warnSubindexOutOfRange(subindex, Q_FUNC_INFO);
        return 0;
    }
    return record->bitLength;
}

void VariableWrapper::setReferenced(quint32 subindex)
{
    // Subindex 0 of a record or array is the whole variable (a VariableRef, the array
    // display): its records are numbered from 1, so none would answer for 0.
    if (isComplex() && subindex == 0 && !m_records.isEmpty()) {
        for (Record &record : m_records) {
            record.referenced = true;
        }
        return;
    }
    Record *record = findBySubindex(subindex);
    if (!record) {
        warnSubindexOutOfRange(subindex, Q_FUNC_INFO);
        return;
    }
    record->referenced = true;
}

QList<quint32> VariableWrapper::getReferencedSubindexes() const
{
    QList<quint32> subindexes;
    if (!isComplex()) {
        if (m_main.referenced) {
            subindexes.append(0);
        }
        return subindexes;
    }
    // Elements of an array read as a whole share subindex 0 until decoded: named once.
    for (const Record &record : m_records) {
        if (record.referenced && !subindexes.contains(record.subindex)) {
            subindexes.append(record.subindex);
        }
    }
    return subindexes;
}

bool VariableWrapper::hasSubindexAccess() const
{
    return m_subindexAccess && isComplex();
}

void VariableWrapper::setDataFromDevice(quint32 subindex, const QByteArray &data)
{
    if (isComplex() && (subindex == 0 || !m_subindexAccess)) {
        // Index-based: decoding an array element renumbers the records.
        for (int i = 0; i < m_records.size(); ++i) {
            setValueFromData(data, m_records.at(i).subindex, m_records.at(i).bitOffset);
        }
    } else {
        setValueFromData(data, subindex, 0);
    }
}

void VariableWrapper::setValueFromData(const QByteArray &data, quint32 subindex, quint32 bitOffset)
{
    Record *record = findBySubindex(subindex);
    if (!record) {
        warnSubindexOutOfRange(subindex, Q_FUNC_INFO);
        return;
    }
    if (record->type == OctetStringCode && m_arrayDecoder) {
        decodeArrayElement(data, record, bitOffset);
        return;
    }
    const BitFieldCodec codec = codecOf(*record);
    if (!codec.carriesValues()) {
        qCWarning(lcVariables) << Q_FUNC_INFO << "unexpected value type" << m_main.type << m_id
                               << subindex;
        return;
    }
    const QVariant value = codec.decode(data, bitOffset);
    if (record->type == StringCode && lcVariables().isDebugEnabled()) {
        const quint32 byteLength = record->bitLength / 8;
        qCDebug(lcVariables) << subindex << record->textId << "bitoff:" << bitOffset
                             << qMax<qint64>(0, qint64(data.size()) - bitOffset / 8 - byteLength)
                             << "bytelen" << byteLength << ":" << value.toString();
    }
    setValue(value, subindex);
}

// The event code is kept as decimal text, because the element's datatype is an octet string.
void VariableWrapper::decodeArrayElement(const QByteArray &data, Record *record, quint32 bitOffset)
{
    const OctetStringArrayDecoder::Element decoded =
        m_arrayDecoder->decode(data, int(record - m_records.data()), record->byteLength, bitOffset);
    if (decoded.pastTheEnd) {
        if (m_arrayDecoder->endPass()) {
            emit valueChanged(0);
        }
        return;
    }
    if (decoded.position < 0) {
        return;
    }
    Record &element = m_records[decoded.position];
    element.subindex = quint32(decoded.position) + 1;
    // Handed over as the text it is held as, so that an unchanged code is no change.
    if (assignValue(element, QByteArray::number(decoded.number))) {
        m_arrayDecoder->noteChange();
    }
    if (decoded.endsPass && m_arrayDecoder->endPass()) {
        emit valueChanged(m_subindexAccess ? element.subindex : 0);
    }
}

QByteArray VariableWrapper::toWholePayload() const
{
    if (!isComplex()) {
        return toByteArray(0);
    }
    QByteArray payload(int(m_main.byteLength), '\0');
    for (const Record &record : m_records) {
        writeRecord(record, payload, record.bitOffset);
    }
    return payload;
}

QByteArray VariableWrapper::toByteArray(quint32 subindex) const
{
    if (isComplex() && !m_subindexAccess) {
        return toWholePayload();
    }
    const Record *record = findBySubindex(subindex);
    if (!record) {
        warnSubindexOutOfRange(subindex, Q_FUNC_INFO);
        return QByteArray();
    }
    QByteArray payload(int(record->byteLength), '\0');
    writeRecord(*record, payload, 0);
    return payload;
}

void VariableWrapper::writeRecord(const Record &record, QByteArray &payload,
                                  quint32 bitOffset) const
{
    if (!codecOf(record).encode(record.value, payload, bitOffset)) {
        qCWarning(lcVariables) << "** WARNING: unknown type in byte array conversion:"
                               << record.type;
    }
}

bool assignValue(VariableWrapper::Record &record, const QVariant &value)
{
    const bool trace = lcVariables().isDebugEnabled();
    if (trace) {
        qCDebug(lcVariables) << Q_FUNC_INFO << value;
    }
    if (record.value.userType() == value.userType() && record.value == value) {
        return false;
    }
    if (record.type == OtherCode) {
        qCWarning(lcVariables) << "** WARNING: unknown type in assignment:" << record.type;
        return false;
    }
    // A record whose datatype was never set (255) keeps its value.
    const BitFieldCodec codec = codecOf(record);
    if (codec.carriesValues()) {
        record.value = codec.held(value);
    }
    if (trace) {
        qCDebug(lcVariables) << "ASSIGNED" << record.value;
    }
    return true;
}

QVariant datatypeValueToVariant(const DatatypeValue &value)
{
    switch (value.code) {
    case BooleanCode:
        return bool(value.value.boolean);
    case UIntegerCode:
    case TimeCode:
        return qulonglong(value.value.uinteger);
    case IntegerCode:
    case TimeSpanCode:
        return qlonglong(value.value.integer);
    case Float32Code:
        return value.value.float32;
    case StringCode:
        return textOf(value);
    case OctetStringCode:
        return value.octets;
    default:
        return QVariant();
    }
}
