#pragma once

#include <QList>
#include <QObject>

class ProcessDataItemWrapper;
class ProcessDataRecordItemInfoWrapper;
class ProcessDataRefT;

// A ProcessDataRef of the user interface: which record items of one process data item are
// shown, each as a record item info with its display information and recorded series.
class ProcessDataRefWrapper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QObject *> recordItemInfos READ getRecordItemInfos CONSTANT)
    Q_PROPERTY(bool conditionApplies READ getConditionApplies NOTIFY conditionAppliesChanged)

public:
    // The element belongs to the IODD document and the item to its process data wrapper; both
    // must outlive the reference.
    ProcessDataRefWrapper(const ProcessDataRefT *ref, ProcessDataItemWrapper *item,
                          QObject *parent = nullptr);
    // Every record item of item, each with its name, single values and range: for an IODD
    // whose user interface names no process data to show.
    explicit ProcessDataRefWrapper(ProcessDataItemWrapper *item, QObject *parent = nullptr);
    ~ProcessDataRefWrapper() override;

    bool getConditionApplies() const;
    // Null for a reference made without the user interface.
    const ProcessDataRefT *getRef() const { return m_ref; }
    ProcessDataItemWrapper *getItem() const { return m_item; }
    QList<QObject *> getRecordItemInfos() const;
    const QList<ProcessDataRecordItemInfoWrapper *> &getInfos() const { return m_infos; }

    // Every info drops its recorded points.
    void clear();
    // The item decoded a new frame: every info shows its value, as often as it shows values.
    void showNewValues();

public slots:
    void onConditionAppliesChanged();

signals:
    void conditionAppliesChanged();
    // Recording started or stopped; reaches every info.
    void runningChanged(bool running);

private:
    void listenToItem();
    void addInfo(ProcessDataRecordItemInfoWrapper *info);
    void clearInfos();

    const ProcessDataRefT *m_ref;
    ProcessDataItemWrapper *m_item;
    QList<ProcessDataRecordItemInfoWrapper *> m_infos;
};
