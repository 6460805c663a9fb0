// The yardstick for the catalogue scan: a full DOM parse of every IODD file the scan would
// read, as reading the whole document model starts with.
#include "catalogue/ioddlistmodel.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: parvella-iodd-domparse FOLDER\n");
        return 1;
    }
    int parsed = 0;
    int failed = 0;
    const QFileInfoList files = IODDListModel::listIoddFiles(QString::fromLocal8Bit(argv[1]));
    for (const QFileInfo &info : files) {
        QFile file(info.absoluteFilePath());
        QDomDocument document;
        if (file.open(QIODevice::ReadOnly) && document.setContent(&file)) {
            ++parsed;
        } else {
            ++failed;
        }
    }
    std::printf("%d parsed, %d failed\n", parsed, failed);
    return 0;
}
