#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QVector>

class ConditionWrapper;
class ProcessDataItemT;
class ProcessDataRefWrapper;
class RecordItemWrapper;

// A ProcessDataIn or ProcessDataOut: the record items of its record datatype.
class ProcessDataItemWrapper : public QObject
{
    Q_OBJECT

public:
    // The longest process data, 32 octets.
    static constexpr quint32 MaxBitLength = 256;

    ProcessDataItemWrapper(const ProcessDataItemT *item, ConditionWrapper *condition, bool isOutput,
                           QObject *parent = nullptr);

    bool conditionApplies() const;
    RecordItemWrapper *getRecordItem(int subindex) const;
    const QList<RecordItemWrapper *> &getRecordItems() const { return m_recordItems; }

    // Hands frame to every record item, then has every reference show the new values.
    void setData(const QByteArray &frame, qint64 interval);
    // The references that show the item's values, told in one pass after every frame: frames
    // come every few milliseconds and items by the hundred, and a signal per item or per
    // reference would cost more than decoding. A reference adds itself and, before it goes,
    // removes itself.
    void addRef(ProcessDataRefWrapper *ref);
    void removeRef(ProcessDataRefWrapper *ref);
    // Output items: a zero-filled frame of the item's length with every value ORed in.
    bool getOutputData(QByteArray &out) const;

    const ProcessDataItemT *getItem() const { return m_item; }
    ConditionWrapper *getCondition() const { return m_condition; }
    quint32 getBitLength() const { return m_bitLength; }
    bool isOutput() const { return m_isOutput; }
    // The item's datatype is simple: one value, the only record item, with subindex 0.
    bool isSimple() const { return m_isSimple; }

signals:
    void conditionAppliesChanged();

private:
    const ProcessDataItemT *m_item;
    QList<RecordItemWrapper *> m_recordItems;
    QVector<ProcessDataRefWrapper *> m_refs;
    ConditionWrapper *m_condition;
    quint32 m_bitLength;
    bool m_isOutput;
    bool m_isSimple = false;
};
