#pragma once

#include "parametersets/parameterscope.h"
#include "parametersets/parameterset.h"
#include "parametersets/parametersetreport.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class IOLinkDevice;
class IsduLink;
class MenuEntry;
class ParameterValues;

// Compares a connected sensor with a parameter set file or with its IODD's defaults: reads
// the sensor's set and lists every value that differs, record items one by one. The menu
// entries that show such a value come with the other value, for the views to show on hover.
// Lives on the device's thread; nothing here waits.
class ParameterSetComparison : public QObject
{
    Q_OBJECT

public:
    // One entry of the menus whose value differs, and the other value as it is shown.
    struct Mark
    {
        QPointer<MenuEntry> entry;
        QString text;
    };

    // Against a file.
    ParameterSetComparison(IOLinkDevice *device, const ParameterSet &file,
                           QObject *parent = nullptr);
    // Against the defaults of the IODD.
    explicit ParameterSetComparison(IOLinkDevice *device, QObject *parent = nullptr);
    ~ParameterSetComparison() override;

    void start();
    bool isAgainstDefaults() const { return m_againstDefaults; }
    const ParameterSetReport &getReport() const { return m_report; }
    const QList<Mark> &getMarks() const { return m_marks; }

signals:
    void progress(int done, int total, QString step);
    void finished();

private:
    void onRead(const ParameterSet &sensor);
    void compareWithFile(const ParameterSet &sensor);
    void compareWithDefaults(const ParameterSet &sensor);
    void addDifference(const ParameterTarget &target, quint32 subindex, const QString &expected,
                       const QString &now);
    void finish(const QString &message);

    QPointer<IOLinkDevice> m_device;
    const ParameterSet m_file;
    const bool m_againstDefaults;
    IsduLink *m_link;
    std::unique_ptr<ParameterScope> m_scope;
    std::unique_ptr<ParameterValues> m_values;
    ParameterSetReport m_report;
    QList<Mark> m_marks;
};
