#include "catalogue/ioddpackageimport.h"

#include "catalogue/ioddpackageimporter.h"
#include "catalogue/logcategory.h"

#include <QDebug>
#include <QUrl>

// Lives on the import thread and unpacks one request after the other.
class IoddPackageImportWorker : public QObject
{
    Q_OBJECT

public:
    explicit IoddPackageImportWorker(const std::atomic_bool *cancelled)
        : m_cancelled(cancelled)
    {
    }

public slots:
    void onImportRequested(const QStringList &files, const QString &folder)
    {
        IoddPackageImporter importer(folder);
        importer.setCancelFlag(m_cancelled);
        QList<IoddPackageReport> reports;
        for (const QString &file : files) {
            reports << importer.importFile(file);
        }
        emit imported(reports);
    }

signals:
    void imported(const QList<IoddPackageReport> &reports);

private:
    const std::atomic_bool *m_cancelled;
};

IoddPackageImport::IoddPackageImport(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<QList<IoddPackageReport>>();
    auto *worker = new IoddPackageImportWorker(&m_cancelled);
    worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(this, &IoddPackageImport::importRequested, worker,
            &IoddPackageImportWorker::onImportRequested, Qt::QueuedConnection);
    connect(worker, &IoddPackageImportWorker::imported, this, &IoddPackageImport::onImported,
            Qt::QueuedConnection);
    m_thread.setObjectName(QStringLiteral("IODD package import"));
    m_thread.start();
}

IoddPackageImport::~IoddPackageImport()
{
    m_cancelled = true;
    m_thread.quit();
    m_thread.wait();
}

QVariantList IoddPackageImport::getReports() const
{
    QVariantList reports;
    for (const IoddPackageReport &report : m_reports) {
        reports << report.toVariantMap();
    }
    return reports;
}

void IoddPackageImport::importPackages(const QVariantList &files)
{
    QStringList paths;
    for (const QVariant &file : files) {
        const QUrl url = file.toUrl();
        paths << (url.isLocalFile() ? url.toLocalFile() : file.toString());
    }
    if (paths.isEmpty()) {
        return;
    }
    if (m_pending == 0 && !m_reports.isEmpty()) {
        m_reports.clear();
        emit reportsChanged();
    }
    const QString folder = m_targetFolder;
    qCInfo(lcCatalogue) << "Importing IODD packages into" << folder << ":" << paths;
    ++m_pending;
    if (m_pending == 1) {
        emit busyChanged();
    }
    emit importRequested(paths, folder);
}

void IoddPackageImport::onImported(const QList<IoddPackageReport> &reports)
{
    m_reports << reports;
    --m_pending;
    emit reportsChanged();
    emit packagesImported();
    if (m_pending == 0) {
        emit busyChanged();
    }
}

#include "ioddpackageimport.moc"
