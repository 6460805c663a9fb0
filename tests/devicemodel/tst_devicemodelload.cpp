#include "devicemodel/iolinkwrapper.h"
#include "iodd/iodevicet.h"
#include "tests/devicemodel/devicemodeltestsupport.h"

#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace DeviceModelTest;

namespace {

// Calls back once when a log line starting with a prefix passes, so that a test can deliver
// something at a known point of the load: after the standard definitions, while the device
// IODD is being read.
class LogTrigger
{
public:
    LogTrigger(const QString &prefix, std::function<void()> action)
        : m_prefix(prefix)
        , m_action(std::move(action))
    {
        current() = this;
        m_previous = qInstallMessageHandler(&LogTrigger::handle);
    }
    ~LogTrigger()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }

private:
    static LogTrigger *&current()
    {
        static LogTrigger *trigger = nullptr;
        return trigger;
    }
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        LogTrigger *trigger = current();
        if (trigger && trigger->m_action && message.startsWith(trigger->m_prefix)) {
            std::function<void()> action = std::move(trigger->m_action);
            trigger->m_action = nullptr;
            action();
        }
    }

    QString m_prefix;
    std::function<void()> m_action;
    QtMessageHandler m_previous = nullptr;
};

// The part of a device that builds its model: it wants the model only while it is connected.
class FakeDevice : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void buildModel(const QString &path)
    {
        // The load may outlive this device: nothing of it is touched unless it is still there.
        const QPointer<FakeDevice> self(this);
        IOLinkWrapper *model =
            IOLinkWrapper::create(path, "en", this, [this] { return m_connected; });
        if (self) {
            m_model = model;
        }
    }
    IOLinkWrapper *model() const { return m_model; }

    static bool loading;
    static bool deliveredWhileLoading;

public slots:
    void onConnectionError(const QString &)
    {
        deliveredWhileLoading = loading;
        m_connected = false;
    }
    void onDisconnected()
    {
        deliveredWhileLoading = loading;
        m_connected = false;
    }
    void onNothingImportant() { deliveredWhileLoading = loading; }

private:
    bool m_connected = true;
    IOLinkWrapper *m_model = nullptr;
};

bool FakeDevice::loading = false;
bool FakeDevice::deliveredWhileLoading = false;

QString largeIodd()
{
    const QString keyence = corpusDir() + "/keyence/KEYENCE-MP-F10-20230410-IODD1.1.xml";
    return QFile::exists(keyence) ? keyence : demoIodd();
}

} // namespace

class TestDeviceModelLoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Logging::setDebugEnabled(false); }

    void somethingDeliveredDuringTheLoad_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("modelWanted");
        QTest::newRow("disconnect") << "disconnect" << false;
        QTest::newRow("connection error") << "error" << false;
        QTest::newRow("device deleted") << "delete" << false;
        QTest::newRow("something harmless") << "harmless" << true;
    }

    void somethingDeliveredDuringTheLoad()
    {
        QFETCH(QString, event);
        QFETCH(bool, modelWanted);

        QObject list;
        QPointer<FakeDevice> device = new FakeDevice(&list);
        FakeDevice::deliveredWhileLoading = false;
        bool deletedWhileLoading = false;
        {
            // Queued like the connection handler's signals, so it arrives through the event
            // loop that the load keeps turning.
            LogTrigger trigger("Loading product XML:", [&] {
                QTimer::singleShot(0, device, [&] {
                    if (event == "disconnect") {
                        device->onDisconnected();
                    } else if (event == "error") {
                        device->onConnectionError("Connection lost");
                    } else if (event == "delete") {
                        deletedWhileLoading = FakeDevice::loading;
                        delete device;
                    } else {
                        device->onNothingImportant();
                    }
                });
            });
            FakeDevice::loading = true;
            device->buildModel(largeIodd());
            FakeDevice::loading = false;
        }

        if (event == "delete") {
            QVERIFY(deletedWhileLoading);
            QVERIFY(!device);
        } else {
            QVERIFY(FakeDevice::deliveredWhileLoading);
            QVERIFY(device);
            QCOMPARE(device->model() != nullptr, modelWanted);
        }
        const QList<IOLinkWrapper *> models = list.findChildren<IOLinkWrapper *>();
        QCOMPARE(models.size(), modelWanted ? 1 : 0);
        if (modelWanted) {
            QCOMPARE(models.first()->parent(), device.data());
            QVERIFY(!models.first()->getVariableWrappers().isEmpty());
        }
        // Whatever is still queued must find nothing deleted.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void createWithoutOwner()
    {
        std::unique_ptr<IOLinkWrapper> model(IOLinkWrapper::create(demoIodd(), "en", nullptr));
        QVERIFY(model);
        QVERIFY(!model->parent());
        QVERIFY(!model->getVariableWrappers().isEmpty());
        std::unique_ptr<IOLinkWrapper> refused(
            IOLinkWrapper::create(demoIodd(), "en", nullptr, [] { return false; }));
        QVERIFY(!refused);
    }
};

QTEST_GUILESS_MAIN(TestDeviceModelLoad)
#include "tst_devicemodelload.moc"
