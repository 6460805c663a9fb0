#include "base/logging.h"
#include "iodd/iodevicet.h"
#include "processdata/processdataitemwrapper.h"
#include "processdata/processdatarecorditeminfowrapper.h"
#include "processdata/processdatarefwrapper.h"
#include "processdata/processdatawrapper.h"
#include "tests/processdata/allocationcounter.h"
#include "tests/processdata/processdatafixture.h"
#include "tests/variables/logcapture.h"
#include "variables/conditionwrapper.h"
#include "variables/recorditemwrapper.h"
#include "variables/variablewrapper.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

using namespace ProcessDataFixture;

const QString fixtureIodd =
    QStringLiteral(PARVELLA_SOURCE_DIR "/tests/processdata/data/processdata.xml");

QVariantList values(const ProcessDataItemWrapper *item)
{
    QVariantList result;
    for (const RecordItemWrapper *recordItem : item->getRecordItems()) {
        result << recordItem->getValue();
    }
    return result;
}

void decode(const IOLinkWrapper &model, const QByteArray &frame)
{
    feed(model, frame, 20);
}

} // namespace

class TestProcessDataWrapper : public QObject
{
    Q_OBJECT

private slots:
    void init() { Logging::setDebugEnabled(false); }

    void demoLayoutFollowsTheMapping();
    void viewsAreToldOncePerFrame();
    void demoOutputFrame();
    void processDataWithoutCondition();
    void simpleTypesAndShapesThatDecodeNothing();
    void decodingAllocatesNothing();
};

void TestProcessDataWrapper::demoLayoutFollowsTheMapping()
{
    LogCapture log;
    auto model = load(demoIodd);
    QCOMPARE(model->getProcessDataWrappers().size(), 2);
    ProcessDataItemWrapper *smart = ProcessDataFixture::findItem(*model, "PDIN_SmartSensor");
    ProcessDataItemWrapper *measurement = ProcessDataFixture::findItem(*model, "PDIN_Measurement");
    QVERIFY(smart && measurement);
    QCOMPARE(smart->getRecordItems().size(), 4);
    QCOMPARE(measurement->getRecordItems().size(), 2);
    // Output first, then input.
    QVERIFY(model->getProcessDataWrappers().first()->getItems().first()->isOutput());
    QCOMPARE(model->getProcessDataWrappers().first()->getItems().last(), smart);

    VariableWrapper *mapping = model->findVariableWrapper("V_ProcessDataMapping");
    QVERIFY(mapping);
    QCOMPARE(mapping->getReferencedSubindexes(), QList<quint32>{0});
    QCOMPARE(
        log.count(QtInfoMsg, "^Process data condition. VAR \"V_ProcessDataMapping\" value: 1$"), 2);
    QCOMPARE(log.count(QtInfoMsg, "^Process Data In: \"TN_PDIN_SmartSensor\"$"), 1);
    QCOMPARE(log.count(QtInfoMsg, "^Process Data Out: \"TN_PDOUT_Control\"$"), 2);

    ProcessDataRefWrapper *smartRef = ProcessDataFixture::findRef(*model, smart);
    ProcessDataRefWrapper *measurementRef = ProcessDataFixture::findRef(*model, measurement);
    QVERIFY(smartRef && measurementRef);
    QCOMPARE(smartRef->getInfos().size(), 4);
    QSignalSpy smartChanged(smartRef, &ProcessDataRefWrapper::conditionAppliesChanged);
    QSignalSpy measurementChanged(measurementRef, &ProcessDataRefWrapper::conditionAppliesChanged);

    // Nothing is decoded before the mapping has been read.
    QVERIFY(!smartRef->getConditionApplies());
    QVERIFY(!measurementRef->getConditionApplies());
    decode(*model, hex("00123405"));
    QCOMPARE(values(smart), QVariantList({QVariant(), QVariant(), QVariant(), QVariant()}));

    mapping->setDataFromDevice(0, hex("01"));
    QCOMPARE(smartChanged.count(), 1);
    QCOMPARE(measurementChanged.count(), 1);
    QVERIFY(smartRef->getConditionApplies());
    QVERIFY(!measurementRef->getConditionApplies());
    decode(*model, hex("00123405"));
    QCOMPARE(values(smart), QVariantList({4660u, true, false, true}));
    QCOMPARE(values(measurement), QVariantList({QVariant(), QVariant()}));
    QCOMPARE(smart->getRecordItem(1)->getInterval(), qint64(20));

    mapping->setDataFromDevice(0, hex("00"));
    QCOMPARE(smartChanged.count(), 2);
    QCOMPARE(measurementChanged.count(), 2);
    QVERIFY(!smartRef->getConditionApplies());
    QVERIFY(measurementRef->getConditionApplies());
    decode(*model, hex("fffff601"));
    QCOMPARE(values(measurement), QVariantList({-10, 1u}));
    // The layout that no longer applies keeps its last values.
    QCOMPARE(values(smart), QVariantList({4660u, true, false, true}));
    QCOMPARE(log.problems(), 0);
}

void TestProcessDataWrapper::viewsAreToldOncePerFrame()
{
    auto model = load(demoIodd);
    model->findVariableWrapper("V_ProcessDataMapping")->setDataFromDevice(0, hex("01"));
    ProcessDataItemWrapper *smart = ProcessDataFixture::findItem(*model, "PDIN_SmartSensor");
    ProcessDataRefWrapper *smartRef = ProcessDataFixture::findRef(*model, smart);
    QVERIFY(smart && smartRef);
    std::vector<std::unique_ptr<QSignalSpy>> shown;
    int booleans = 0;
    for (ProcessDataRecordItemInfoWrapper *info : smartRef->getInfos()) {
        shown.push_back(
            std::make_unique<QSignalSpy>(info, &ProcessDataRecordItemInfoWrapper::valueChanged));
        booleans += info->isBoolean() ? 1 : 0;
    }
    QVERIFY(booleans > 0 && booleans < smartRef->getInfos().size());

    // The item tells its reference once for its four values; every view still hears of its
    // first value.
    decode(*model, hex("00123405"));
    for (const auto &spy : shown) {
        QCOMPARE(spy->count(), 1);
    }
    const ProcessDataRecordItemInfoWrapper *number = smartRef->getInfos().first();
    QCOMPARE(number->getValue().toDouble(), 4660 * number->getGradient());
    // Booleans follow every frame, numbers only after more than 150 ms of frames.
    decode(*model, hex("00432105"));
    for (int i = 0; i < smartRef->getInfos().size(); ++i) {
        QCOMPARE(shown.at(size_t(i))->count(), smartRef->getInfos().at(i)->isBoolean() ? 2 : 1);
    }
}

void TestProcessDataWrapper::demoOutputFrame()
{
    auto model = load(demoIodd);
    ProcessDataItemWrapper *out = ProcessDataFixture::findItem(*model, "PDOUT_SmartSensor");
    QVERIFY(out && out->isOutput());
    QByteArray frame;
    QVERIFY(model->getProcessDataWrappers().first()->getOutputData(frame));
    QCOMPARE(frame, hex("00"));
    out->getRecordItem(1)->setValue(true);
    out->getRecordItem(3)->setValue(5);
    QVERIFY(model->getProcessDataWrappers().first()->getOutputData(frame));
    QCOMPARE(frame, hex("51"));
    // An input item builds no output.
    QVERIFY(!ProcessDataFixture::findItem(*model, "PDIN_SmartSensor")->getOutputData(frame));
    QCOMPARE(frame, hex("51"));
}

void TestProcessDataWrapper::processDataWithoutCondition()
{
    LogCapture log;
    auto model = load(fixtureIodd);
    ProcessDataItemWrapper *plain = ProcessDataFixture::findItem(*model, "PDIN_Plain");
    QVERIFY(plain);
    QVERIFY(plain->conditionApplies());
    decode(*model, hex("07f6"));
    QCOMPARE(values(plain), QVariantList({7u, -10}));
    decode(*model, hex("08f5"));
    QCOMPARE(values(plain), QVariantList({8u, -11}));
    // A longer frame: the bits are counted from its end.
    decode(*model, hex("aabb09f4"));
    QCOMPARE(values(plain), QVariantList({9u, -12}));

    // The output: a 16-bit frame, each value in its octet.
    ProcessDataItemWrapper *out = ProcessDataFixture::findItem(*model, "PDOUT_Plain");
    out->getRecordItem(1)->setValue(0x12);
    out->getRecordItem(2)->setValue(0x34);
    QByteArray frame;
    QVERIFY(out->getOutputData(frame));
    QCOMPARE(frame, hex("3412"));

    // An output that does not fill its last octet still gets that octet.
    ProcessDataItemWrapper *narrow = ProcessDataFixture::findItem(*model, "PDOUT_Narrow");
    narrow->getRecordItem(1)->setValue(0xab);
    narrow->getRecordItem(2)->setValue(0x5);
    QVERIFY(narrow->getOutputData(frame));
    QCOMPARE(frame, hex("05ab"));

    // The reference shows only the record items that exist.
    ProcessDataRefWrapper *ref = ProcessDataFixture::findRef(*model, plain);
    QVERIFY(ref);
    QCOMPARE(ref->getInfos().size(), 1);
    QCOMPARE(ref->getInfos().first()->getRecordItem(), plain->getRecordItem(1));
    QCOMPARE(ref->getInfos().first()->getGradient(), 0.5);
    QCOMPARE(log.count(QtWarningMsg, "ProcessDataRefWrapper.*no record item \"7\"$"), 1);
}

void TestProcessDataWrapper::simpleTypesAndShapesThatDecodeNothing()
{
    LogCapture log;
    auto model = load(fixtureIodd);
    // Only process data with an id, and only items with an id, get wrappers.
    QCOMPARE(model->getProcessDataWrappers().size(), 6);
    QVERIFY(model->getProcessDataWrappers().last()->getItems().isEmpty());

    // Process data of a simple datatype is one value over the whole frame, shown as the
    // reference's ProcessDataInfo says.
    ProcessDataItemWrapper *simple = ProcessDataFixture::findItem(*model, "PDIN_Simple");
    QVERIFY(simple && simple->isSimple());
    QCOMPARE(simple->getRecordItems().size(), 1);
    RecordItemWrapper *value = simple->getRecordItems().first();
    QCOMPARE(value->getSubindex(), 0u);
    QCOMPARE(value->getNameTextId(), QString("TN_PDIN_Simple"));
    QCOMPARE(value->getType(), quint32(RecordItemWrapper::Integer));
    decode(*model, hex("fff6"));
    QCOMPARE(value->getValue(), QVariant(-10));
    ProcessDataRefWrapper *simpleRef = ProcessDataFixture::findRef(*model, simple);
    QVERIFY(simpleRef);
    QCOMPARE(simpleRef->getInfos().size(), 1);
    QCOMPARE(simpleRef->getInfos().first()->getRecordItem(), value);
    QCOMPARE(simpleRef->getInfos().first()->getValue(), QVariant(-1.0));
    QCOMPARE(simpleRef->getInfos().first()->getUnit(), QString("1013"));
    QByteArray frame;
    QVERIFY(!model->getProcessDataWrappers().at(1)->getOutputData(frame));

    // Datatypes named by reference: an output gets its record items as an input does, so its
    // frame carries the values; a simple input by reference is its one value.
    ProcessDataItemWrapper *output = ProcessDataFixture::findItem(*model, "PDOUT_ByReference");
    QCOMPARE(output->getRecordItems().size(), 2);
    output->getRecordItem(1)->setValue(true);
    output->getRecordItem(2)->setValue(9);
    QVERIFY(output->getOutputData(frame));
    QCOMPARE(frame, hex("91"));
    ProcessDataItemWrapper *flag = ProcessDataFixture::findItem(*model, "PDIN_ByReference");
    QVERIFY(flag->isSimple());
    decode(*model, hex("01"));
    QCOMPARE(values(flag), QVariantList({true}));

    // A condition on a variable the device lacks never applies.
    QCOMPARE(log.count(QtCriticalMsg, "no such variable \"V_NotThere\"$"), 1);
    ProcessDataItemWrapper *orphan = ProcessDataFixture::findItem(*model, "PDIN_Orphan");
    QVERIFY(!orphan->conditionApplies());
    decode(*model, hex("05"));
    QCOMPARE(values(orphan), QVariantList({QVariant()}));
    QVERIFY(orphan->getRecordItem(1));
    QCOMPARE(orphan->getRecordItem(2), nullptr);
}

void TestProcessDataWrapper::decodingAllocatesNothing()
{
    auto model = load(demoIodd);
    model->findVariableWrapper("V_ProcessDataMapping")->setDataFromDevice(0, hex("01"));
    const QByteArray frames[] = {hex("00123405"), hex("fffff601")};
    decode(*model, frames[0]);

    AllocationCounter::start();
    for (int i = 0; i < 1000; ++i) {
        decode(*model, frames[i % 2]);
    }
    QCOMPARE(AllocationCounter::stop(), std::uint64_t(0));

    // The counter does see allocations: tracing builds its lines.
    Logging::setDebugEnabled(true);
    LogCapture log;
    AllocationCounter::start();
    decode(*model, frames[0]);
    const std::uint64_t traced = AllocationCounter::stop();
    Logging::setDebugEnabled(false);
    QVERIFY(traced > 0);
}

QTEST_GUILESS_MAIN(TestProcessDataWrapper)
#include "tst_processdatawrapper.moc"
