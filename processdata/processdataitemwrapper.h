#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

class ConditionWrapper;
class ProcessDataItemT;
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

    // Hands frame to every record item.
    void setData(const QByteArray &frame, qint64 interval);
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
    ConditionWrapper *m_condition;
    quint32 m_bitLength;
    bool m_isOutput;
    bool m_isSimple = false;
};
