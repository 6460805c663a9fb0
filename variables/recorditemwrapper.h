#pragma once

#include "iodd/datatypekind.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class BitFieldCodec;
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
        Unsupported = 255,
    };

    explicit RecordItemWrapper(const RecordItemT *item, QObject *parent = nullptr);
    // A value of its own: process data of a simple datatype is one value at bit offset 0.
    RecordItemWrapper(const SimpleDatatypeT *datatype, const QString &nameTextId, quint32 subindex,
                      quint32 bitOffset, QObject *parent = nullptr);

    // The item's value in frame: bool, an unsigned or signed integer (32 bits, 64 for longer
    // items) or a double for Float32; invalid for unsupported datatypes.
    QVariant convertIncomingData(const QByteArray &frame) const;
    // Decodes frame; interval is the time in ms since the frame before.
    void setData(const QByteArray &frame, qint64 interval);
    // An output value, converted to the item's type.
    void setValue(const QVariant &value);
    // ORs the value into a zero-filled output frame.
    void convertOutgoingData(QByteArray &frame) const;

    QString getSingleValueText() const;
    bool isBoolean() const { return m_type == Boolean; }
    bool isOutOfRange() const;

    QString getNameTextId() const { return m_nameTextId; }
    quint32 getSubindex() const { return m_subindex; }
    QVariant getValue() const { return m_value; }
    qint64 getInterval() const { return m_interval; }
    quint32 getBitOffset() const { return m_bitOffset; }
    quint32 getBitLength() const { return m_bitLength; }
    quint32 getType() const { return m_type; }
    double getLow() const { return m_low; }
    double getHigh() const { return m_high; }

signals:
    void valueChanged();

private:
    // The type, length and limits of the datatype; false when it is not supported.
    bool readType(const SimpleDatatypeT *datatype);
    BitFieldCodec codec() const;
    void logCreated() const;

    QString m_nameTextId;
    quint32 m_subindex = 0;
    QVariant m_value;
    qint64 m_interval = 0;
    quint32 m_bitOffset = 0;
    quint32 m_bitLength = 0;
    quint32 m_type = Unsupported;
    double m_low = 0.0;
    double m_high = 1.0;
    QHash<QString, QString> m_singleValues;
    mutable bool m_reportedUnsupported = false;
};
