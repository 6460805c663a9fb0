#pragma once

#include "iodd/datatypekind.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

class OctetStringArrayDecoder;
class Variable;
struct DatatypeValue;

// The runtime value store of one IODD variable of the connected device: the last value read
// from or meant for the device, per subindex. Decodes read results, builds write payloads and
// tells its users when a value really changed.
class VariableWrapper : public QObject
{
    Q_OBJECT

public:
    // The value of one subindex (not a record datatype, despite the name): the variable itself
    // (subindex 0) for simple variables, one record item or array element otherwise.
    struct Record
    {
        bool referenced = false;
        QString textId;
        quint32 subindex = 0;
        quint32 bitLength = 0;
        quint32 byteLength = 0;
        quint32 bitOffset = 0;
        quint32 type = 255;
        bool modifiesOthers = false;
        QVariant value;
    };

    // The variable belongs to the IODD document, which must outlive the wrapper.
    explicit VariableWrapper(Variable *variable, QObject *parent = nullptr);
    ~VariableWrapper() override;

    QVariant getValue(quint32 subindex) const;
    void setValue(const QVariant &value, quint32 subindex);
    // The default the IODD states for subindex (0 for a simple variable, an item's subindex
    // otherwise) as getValue gives values of its datatype; invalid where it states none.
    QVariant getDefault(quint32 subindex) const;

    // Decodes a read result. Records and arrays read as a whole (subindex 0, or no subindex
    // access) are decoded item by item from the one payload.
    void setDataFromDevice(quint32 subindex, const QByteArray &data);
    void setValueFromData(const QByteArray &data, quint32 subindex, quint32 bitOffset);
    // The write payload of subindex; the whole record when it has no subindex access.
    QByteArray toByteArray(quint32 subindex) const;
    // A record or array as a whole, every item at its bit offset: what a read of subindex 0
    // brings. Simple variables give their one value.
    QByteArray toWholePayload() const;

    quint32 getType(quint32 subindex) const;
    quint32 getBitLength(quint32 subindex) const;

    // The main record of a simple variable (any subindex, with a warning for one other than
    // 0), or the record with this subindex; null when there is none.
    Record *findBySubindex(quint32 subindex);
    const Record *findBySubindex(quint32 subindex) const;

    void setReferenced(quint32 subindex);
    QList<quint32> getReferencedSubindexes() const;
    // Records are read and written one subindex at a time.
    bool hasSubindexAccess() const;

    QString getId() const { return m_id; }
    quint16 getIndex() const { return m_index; }
    bool isReadable() const { return m_readable; }
    bool isWritable() const { return m_writable; }
    Variable *getVariable() const { return m_variable; }

signals:
    void valueChanged(uint subindex);

private:
    // Records and arrays: the values live in m_records.
    bool isComplex() const { return m_main.type == OtherCode; }
    void warnSubindexOutOfRange(quint32 subindex, const char *function) const;
    void decodeArrayElement(const QByteArray &data, Record *record, quint32 bitOffset);
    void writeRecord(const Record &record, QByteArray &payload, quint32 bitOffset) const;

    Variable *m_variable;
    QString m_id;
    quint16 m_index = 0;
    bool m_subindexAccess = true;
    bool m_readable = true;
    bool m_writable = true;
    Record m_main;
    QVector<Record> m_records;
    // Set for arrays of octet strings only.
    std::unique_ptr<OctetStringArrayDecoder> m_arrayDecoder;
};

// Stores value in record, converted to the record's datatype; returns whether that counts as
// a change (a value of another QVariant type always does).
bool assignValue(VariableWrapper::Record &record, const QVariant &value);

// A single value, range bound or default of the resolution as a QVariant of its datatype (an
// octet string as its octets).
QVariant datatypeValueToVariant(const DatatypeValue &value);
