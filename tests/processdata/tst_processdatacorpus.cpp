#include "base/logging.h"
#include "iodd/iodevicet.h"
#include "processdata/processdataitemwrapper.h"
#include "processdata/processdatawrapper.h"
#include "tests/processdata/processdatafixture.h"
#include "tests/variables/logcapture.h"
#include "variables/recorditemwrapper.h"

#include <QDirIterator>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

namespace {

const QString corpusFolder = QStringLiteral(PARVELLA_SHARED_DIR "/iodd-corpus");

QStringList corpusFiles()
{
    QStringList files;
    QDirIterator it(corpusFolder, {"*.xml"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << it.next();
    }
    files.sort();
    return files;
}

// Whether value is one that the record item's datatype can hold; why not otherwise.
QString outsideItsType(const RecordItemWrapper *item, const QVariant &value)
{
    const quint32 bits = item->getBitLength();
    switch (item->getType()) {
    case RecordItemWrapper::Boolean:
        return value.userType() == QMetaType::Bool ? QString() : QStringLiteral("not a bool");
    case RecordItemWrapper::UInteger: {
        const int expected = bits > 32 ? QMetaType::ULongLong : QMetaType::UInt;
        if (value.userType() != expected) {
            return QStringLiteral("held as %1").arg(value.typeName());
        }
        const quint64 number = value.toULongLong();
        return bits >= 64 || number < (quint64(1) << bits) ? QString()
                                                           : QStringLiteral("above its bits");
    }
    case RecordItemWrapper::Integer: {
        const int expected = bits > 32 ? QMetaType::LongLong : QMetaType::Int;
        if (value.userType() != expected) {
            return QStringLiteral("held as %1").arg(value.typeName());
        }
        const double half = std::ldexp(1.0, int(qBound<quint32>(1, bits, 64)) - 1);
        const double number = double(value.toLongLong());
        return number >= -half && number < half ? QString() : QStringLiteral("outside its bits");
    }
    case RecordItemWrapper::Float32: {
        if (value.userType() != QMetaType::Double) {
            return QStringLiteral("held as %1").arg(value.typeName());
        }
        const double number = value.toDouble();
        return std::isnan(number) || double(float(number)) == number
                   ? QString()
                   : QStringLiteral("not a single-precision number");
    }
    case RecordItemWrapper::String:
        return value.userType() != QMetaType::QString
                   ? QStringLiteral("held as %1").arg(value.typeName())
               : quint32(value.toString().toUtf8().size()) > item->getByteLength()
                   ? QStringLiteral("longer than its octets")
                   : QString();
    case RecordItemWrapper::OctetString:
        return value.userType() != QMetaType::QByteArray
                   ? QStringLiteral("held as %1").arg(value.typeName())
               : quint32(value.toByteArray().size()) != item->getByteLength()
                   ? QStringLiteral("not its octets")
                   : QString();
    default:
        return value.isValid() ? QStringLiteral("a value of an unsupported type") : QString();
    }
}

} // namespace

class TestProcessDataCorpus : public QObject
{
    Q_OBJECT

private slots:
    void randomFramesDecodeInsideTheirTypes_data();
    void randomFramesDecodeInsideTheirTypes();
};

void TestProcessDataCorpus::randomFramesDecodeInsideTheirTypes_data()
{
    QTest::addColumn<QString>("path");
    if (!QFileInfo(corpusFolder).isDir()) {
        QSKIP("no IODD corpus in the shared folder");
    }
    for (const QString &path : corpusFiles()) {
        QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
    }
}

void TestProcessDataCorpus::randomFramesDecodeInsideTheirTypes()
{
    QFETCH(QString, path);
    Logging::setDebugEnabled(false);

    std::unique_ptr<IOLinkWrapper> loaded;
    {
        LogCapture quiet;
        std::unique_ptr<IODeviceT> document =
            IOLinkWrapper::loadDocument(path, QStringLiteral("en"));
        if (!document->loadError.isEmpty()) {
            // Text documents of other languages sit next to the IODDs.
            QSKIP(qPrintable(QStringLiteral("not a device IODD: ") + document->loadError));
        }
        loaded = std::make_unique<IOLinkWrapper>(std::move(document));
    }
    const IOLinkWrapper &model = *loaded;

    int inputs = 0;
    int recordItems = 0;
    for (const ProcessDataWrapper *processData : model.getProcessDataWrappers()) {
        for (ProcessDataItemWrapper *item : processData->getItems()) {
            if (item->isOutput()) {
                continue;
            }
            ++inputs;
            recordItems += item->getRecordItems().size();
            const int octets = int((item->getBitLength() + 7) / 8);
            for (int trial = 0; trial < 200; ++trial) {
                QByteArray frame(octets, '\0');
                for (char &octet : frame) {
                    octet = char(QRandomGenerator::global()->bounded(256));
                }
                LogCapture log;
                // Every layout, whatever its condition says.
                item->setData(frame, 20);
                for (const RecordItemWrapper *recordItem : item->getRecordItems()) {
                    const bool fits =
                        quint64(recordItem->getBitOffset()) + recordItem->getBitLength() <=
                        quint64(octets) * 8;
                    if (!fits) {
                        // The file places the item outside its process data: refused, with
                        // the conversion warning.
                        QVERIFY(log.contains(QtWarningMsg, "CONVERSION"));
                        continue;
                    }
                    const QString problem = outsideItsType(recordItem, recordItem->getValue());
                    QVERIFY2(problem.isEmpty(),
                             qPrintable(QStringLiteral("%1 subindex %2 (%3 bits at %4): %5 %6")
                                            .arg(item->getItem()->id.value)
                                            .arg(recordItem->getSubindex())
                                            .arg(recordItem->getBitLength())
                                            .arg(recordItem->getBitOffset())
                                            .arg(problem, recordItem->getValue().toString())));
                }
            }
        }
    }
    qInfo() << QFileInfo(path).fileName() << "inputs" << inputs << "record items" << recordItems;
}

QTEST_GUILESS_MAIN(TestProcessDataCorpus)
#include "tst_processdatacorpus.moc"
