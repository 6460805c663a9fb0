#pragma once

#include "iodd/datatypekind.h"
#include "variables/bitfieldcodec.h"
#include "variables/logcategory.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

class RecordItemT;
class SimpleDatatypeT;

// One record item of process data: decodes its bits from every input frame, or ORs its value
// into the output frame, and knows its valid range and single-value texts.
class RecordItemWrapper : public QObject
{
    Q_OBJECT

public:
    // The datatype codes of the datatypes process data can carry, and 255 for the others.
    enum Type : quint32
    {
        Boolean = BooleanCode,
        UInteger = UIntegerCode,
        Integer = IntegerCode,
        Float32 = Float32Code,
        String = StringCode,
        OctetString = OctetStringCode,
        Unsupported = 255,
    };

    explicit RecordItemWrapper(const RecordItemT *item, QObject *parent = nullptr);
    // A value of its own: process data of a simple datatype is one value at bit offset 0.
    RecordItemWrapper(const SimpleDatatypeT *datatype, const QString &nameTextId, quint32 subindex,
                      quint32 bitOffset, QObject *parent = nullptr);

    // The item's value in frame: bool, an unsigned or signed integer (32 bits, 64 for longer
    // items), a double for Float32, a QString for StringT (up to its first zero octet), a
    // QByteArray for OctetStringT; invalid for unsupported datatypes.
    QVariant convertIncomingData(const QByteArray &frame) const;
    // Decodes frame; interval is the time in ms since the frame before. Says nothing: the
    // process data item that hands out the frame tells its listeners once for all its items.
    // Inline, since every item of every frame comes here: untraced, a supported item goes to
    // its codec at once.
    void setData(const QByteArray &frame, qint64 interval)
    {
        if (Q_LIKELY(!variablesTraced() && m_type != Unsupported)) {
            m_codec.decode(frame, m_bitOffset, m_value);
        } else {
            setDataChecked(frame, interval);
        }
        m_interval = interval;
    }
    // An output value, converted to the item's type.
    void setValue(const QVariant &value);
    // The value an output has before anything is set: false, 0, an empty string, zero octets.
    void setToZero();
    // ORs the value into a zero-filled output frame.
    void convertOutgoingData(QByteArray &frame) const;
    // Whether value (of the item's type, before setValue cuts a string to its octets) may be
    // sent: it fits the item's bits or octets, and a number lies in the IODD's value range or
    // is one of its single values (any number of the datatype where the IODD names neither).
    bool accepts(const QVariant &value) const;

    QString getSingleValueText() const;
    // The single values in document order: the value as text and the text id of its name.
    const QList<QPair<QString, QString>> &getSingleValues() const { return m_singleValueList; }
    bool isBoolean() const { return m_type == Boolean; }
    bool isOutOfRange() const;

    QString getNameTextId() const { return m_nameTextId; }
    quint32 getSubindex() const { return m_subindex; }
    QVariant getValue() const { return m_value; }
    qint64 getInterval() const { return m_interval; }
    quint32 getBitOffset() const { return m_bitOffset; }
    quint32 getBitLength() const { return m_bitLength; }
    // Octets of a string or octet string.
    quint32 getByteLength() const { return m_bitLength / 8; }
    quint32 getType() const { return m_type; }
    double getLow() const { return m_low; }
    double getHigh() const { return m_high; }
    // Whether low and high are the IODD's value range rather than the datatype's limits.
    bool hasValueRange() const { return m_hasValueRange; }

private:
    // The type, length and limits of the datatype; false when it is not supported.
    bool readType(const SimpleDatatypeT *datatype);
    // The codec of the item's type and length, once these are read.
    void chooseCodec();
    void logCreated() const;
    // setData's value for traced frames and unsupported items.
    void setDataChecked(const QByteArray &frame, qint64 interval);

    QString m_nameTextId;
    quint32 m_subindex = 0;
    QVariant m_value;
    qint64 m_interval = 0;
    quint32 m_bitOffset = 0;
    quint32 m_bitLength = 0;
    quint32 m_type = Unsupported;
    BitFieldCodec m_codec{BitFieldCodec::Holding::ProcessData, Unsupported, 0, 0};
    double m_low = 0.0;
    double m_high = 1.0;
    bool m_hasValueRange = false;
    QHash<QString, QString> m_singleValues;
    QList<QPair<QString, QString>> m_singleValueList;
    mutable bool m_reportedUnsupported = false;
};
