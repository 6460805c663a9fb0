#pragma once

#include "catalogue/ioddpackagereport.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QVariantList>

#include <atomic>

// The import of IODD packages for the views: the packages are unpacked into the IODD search
// folder on a thread of this object's own, one request after the other, and their reports
// come back here. The catalogue rescans when a request is done.
class IoddPackageImport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(QVariantList reports READ getReports NOTIFY reportsChanged)

public:
    explicit IoddPackageImport(QObject *parent = nullptr);
    // Packages not yet begun are cancelled; the one being unpacked is finished first.
    ~IoddPackageImport() override;

    bool isBusy() const { return m_pending > 0; }
    // The reports of the last import, one map per package (IoddPackageReport::toVariantMap),
    // in the language of the moment they are read.
    QVariantList getReports() const;
    QList<IoddPackageReport> getPackageReports() const { return m_reports; }

    // The IODD folder that packages go into: the catalogue's search folder.
    void setTargetFolder(const QString &folder) { m_targetFolder = folder; }

    // Imports zip files, given as file URLs or local paths, into the target folder. A request
    // made while none is running replaces the reports of the last one.
    Q_INVOKABLE void importPackages(const QVariantList &files);

signals:
    void busyChanged();
    void reportsChanged();
    // A request is done; the IODD folder may hold new IODDs.
    void packagesImported();
    // To the worker thread.
    void importRequested(const QStringList &files, const QString &folder);

private slots:
    void onImported(const QList<IoddPackageReport> &reports);

private:
    QThread m_thread;
    std::atomic_bool m_cancelled{false};
    int m_pending = 0;
    QString m_targetFolder;
    QList<IoddPackageReport> m_reports;
};
