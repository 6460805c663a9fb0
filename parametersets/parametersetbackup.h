#pragma once

#include "parametersets/parameterset.h"
#include "parametersets/parametersetreport.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class IOLinkDevice;
class IsduLink;
class ParameterScope;

// Reads the parameter set of a connected sensor and saves it as a file. A parameter that
// cannot be read is in the file with the reason, and in the report. Lives on the device's
// thread; nothing here waits.
class ParameterSetBackup : public QObject
{
    Q_OBJECT

public:
    ParameterSetBackup(IOLinkDevice *device, const QString &path, QObject *parent = nullptr);
    ~ParameterSetBackup() override;

    void start();
    const ParameterSet &getSet() const { return m_set; }
    // Complete when the file was saved.
    const ParameterSetReport &getReport() const { return m_report; }

signals:
    void progress(int done, int total, QString step);
    void finished();

private:
    void onRead(const ParameterSet &set, const QString &idsError);
    void finish(const QString &message);

    QPointer<IOLinkDevice> m_device;
    const QString m_path;
    IsduLink *m_link;
    std::unique_ptr<ParameterScope> m_scope;
    ParameterSet m_set;
    ParameterSetReport m_report;
};
