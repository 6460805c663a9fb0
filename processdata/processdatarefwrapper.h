#pragma once

#include <QList>
#include <QObject>

class ProcessDataItemWrapper;
class ProcessDataRecordItemInfoT;
class ProcessDataRefT;
class RecordItemWrapper;

// A ProcessDataRef of the user interface: which record items of one process data item are
// shown, each with its display information.
class ProcessDataRefWrapper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool conditionApplies READ getConditionApplies NOTIFY conditionAppliesChanged)

public:
    // A shown record item with the reference's display information for it.
    struct ShownRecordItem
    {
        const ProcessDataRecordItemInfoT *info;
        RecordItemWrapper *recordItem;
    };

    ProcessDataRefWrapper(const ProcessDataRefT *ref, ProcessDataItemWrapper *item,
                          QObject *parent = nullptr);

    bool getConditionApplies() const;
    const ProcessDataRefT *getRef() const { return m_ref; }
    ProcessDataItemWrapper *getItem() const { return m_item; }
    const QList<ShownRecordItem> &getShownRecordItems() const { return m_shown; }

public slots:
    void onConditionAppliesChanged();

signals:
    void conditionAppliesChanged();
    void runningChanged(bool running);

private:
    const ProcessDataRefT *m_ref;
    ProcessDataItemWrapper *m_item;
    QList<ShownRecordItem> m_shown;
};
