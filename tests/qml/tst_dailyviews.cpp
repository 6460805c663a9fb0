#include "app/application.h"
#include "base/applicationsettings.h"
#include "devicemodel/iolinkwrapper.h"
#include "devices/deviceitem.h"
#include "devices/deviceslistmodel.h"
#include "devices/eventhistorymodel.h"
#include "devices/iolinkdevice.h"
#include "tests/devices/catalogue.h"
#include "tests/devices/simulatedport.h"
#include "tests/qml/viewtestsupport.h"

#include <QPointer>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <sys/stat.h>

namespace {

// Makes the system show a port's device node as changed, as when the kernel makes it anew.
bool touchNode(const QString &path)
{
    struct stat info = {};
    const QByteArray local = path.toLocal8Bit();
    return stat(local.constData(), &info) == 0 && chmod(local.constData(), info.st_mode) == 0;
}

} // namespace

// What a user who sets up sensors every day relies on, in the real program against the
// simulated adapter at the smallest window: a device list that holds still while it rescans,
// the event history, confirmed resets, help and limits on every parameter, search, tabs that
// stay reachable in every language, and the way from the start to a parameter by keyboard.
// Then every view in every language at the smallest and a large window.
class TestDailyViews : public QObject
{
    Q_OBJECT

public:
    TestDailyViews(Application *app, SimulatedPort *port, SimulatedPort *slowPort)
        : m_app(app)
        , m_driver(app)
        , m_port(port)
        , m_slowPort(slowPort)
    {
    }

private:
    Application *m_app;
    MainWindowDriver m_driver;
    SimulatedPort *m_port;
    SimulatedPort *m_slowPort;

    DevicesListModel *devices() const { return m_app->getDevicesModel(); }
    EventHistoryModel *history() const { return devices()->eventHistory(); }
    IOLinkDevice *device() const { return devices()->getCurrentDevice(); }
    bool connected() const { return device() && device()->getState() == "connected"; }
    QString translate(const QString &textId) const
    {
        return device()->getIOLinkWrapper()->translate(textId);
    }
    QString text(const char *objectName, QObject *under = nullptr) const
    {
        QObject *object = m_driver.find(objectName, under);
        return object ? object->property("text").toString() : QStringLiteral("<missing>");
    }
    bool shown(QQuickItem *item) const
    {
        for (QQuickItem *at = item; at; at = at->parentItem()) {
            if (!at->isVisible()) {
                return false;
            }
        }
        return item != nullptr;
    }

    QList<QQuickItem *> rows() const { return m_driver.deviceRows(); }
    QQuickItem *demoRow() const { return m_driver.deviceRowNamed("SmartSensor NV-SS24"); }

    // The tab buttons of the tab bar in order, and the index of one.
    QList<QQuickItem *> tabs() const
    {
        QObject *bar = m_driver.find("tabBar");
        QList<QQuickItem *> buttons;
        for (int i = 0; i < bar->property("count").toInt(); ++i) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(bar, "itemAt", Q_RETURN_ARG(QQuickItem *, item),
                                      Q_ARG(int, i));
            buttons << item;
        }
        return buttons;
    }
    int currentTab() const { return m_driver.find("tabBar")->property("currentIndex").toInt(); }
    void showTab(const char *tab)
    {
        const int index = tabs().indexOf(m_driver.item(tab));
        QVERIFY(index >= 0);
        m_driver.find("tabBar")->setProperty("currentIndex", index);
        QTRY_COMPARE(currentTab(), index);
        QTest::qWait(300);
    }

    // An entry component (not the loader around it) with its entry; null for other items.
    static QObject *entryOf(QQuickItem *item)
    {
        return item->property("e").isValid() ? item->property("entry").value<QObject *>() : nullptr;
    }
    // The entry component of the first shown row below a list whose entry passes the test.
    QQuickItem *rowWhere(QQuickItem *list, const std::function<bool(QObject *)> &test) const
    {
        for (QQuickItem *row : MainWindowDriver::descendants(list)) {
            QObject *entry = entryOf(row);
            if (entry && test(entry) && shown(row)) {
                return row;
            }
        }
        return nullptr;
    }
    QQuickItem *rowOf(QQuickItem *list, const QString &id) const
    {
        return rowWhere(list, [&](QObject *entry) { return entry->property("id") == id; });
    }
    QQuickItem *commandRow(QQuickItem *list, const QString &nameId) const
    {
        return rowWhere(list, [&](QObject *entry) { return entry->property("nameId") == nameId; });
    }
    static QString restoreFactorySettings()
    {
        return QStringLiteral("STD_TN_SystemCommand_RestoreFactorySettings");
    }
    // The text ids of the shown entries of a list, sub-menus by their own.
    QStringList shownTextIds(QQuickItem *list) const
    {
        QStringList ids;
        for (QQuickItem *row : MainWindowDriver::descendants(list)) {
            QObject *entry = entryOf(row);
            if (entry && shown(row) && row->height() > 0) {
                ids << entry->property("textId").toString();
            }
        }
        return ids;
    }

    // The demo has no write-only value: no line of the parameters page says so, not even one
    // of a sub-menu (which has no value of its own); and whatever note there is has a line of
    // its own.
    bool notesAreTrueAndApart(const QString &writeOnly) const
    {
        QQuickItem *parameters = m_driver.item("parametersPageList");
        if (!parameters || !parameters->isVisible()) {
            qWarning() << "the parameters page is not shown";
            return false;
        }
        QStringList noteTexts;
        for (QQuickItem *note : MainWindowDriver::visibleDescendants(parameters, "entryNote")) {
            noteTexts << note->property("text").toString();
        }
        if (noteTexts.contains(writeOnly)) {
            qWarning() << "write-only notes:" << noteTexts;
            return false;
        }
        const QStringList overlaps = MainWindowDriver::notesOverOtherTexts(parameters);
        if (!overlaps.isEmpty()) {
            qWarning() << "notes over other texts:" << overlaps;
            return false;
        }
        return true;
    }

    int isduWrites(uint16_t index, uint8_t *firstOctet = nullptr) const
    {
        return m_port->isduWrites(index, firstOctet);
    }

    void setSize(int width, int height)
    {
        m_driver.window()->resize(width, height);
        QTRY_COMPARE(m_driver.window()->width(), width);
        QTRY_COMPARE(m_driver.window()->height(), height);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_driver.window(), Qt::Key(key), modifiers);
        QTest::qWait(50);
    }
    void type(const QString &text)
    {
        for (const QChar c : text) {
            QTest::keyClick(m_driver.window(), c.toLatin1());
        }
        QTest::qWait(50);
    }
    QQuickItem *focusItem() const { return m_driver.window()->activeFocusItem(); }
    bool focusIsIn(QQuickItem *item) const
    {
        for (QQuickItem *at = focusItem(); at; at = at->parentItem()) {
            if (at == item) {
                return true;
            }
        }
        return false;
    }
    void openService(QQuickItem *parameters)
    {
        QQuickItem *service = rowOf(parameters, "M_Service");
        QVERIFY(service);
        MainWindowDriver::scrollTo(parameters, service);
        QQuickItem *pane = m_driver.item("subMenuPane", service);
        if (!pane->property("expanded").toBool()) {
            m_driver.click(m_driver.item("foldingArrow", pane));
        }
        QTRY_VERIFY(m_driver.item("subMenuList", service));
        // Unfolded and laid out before anything in it is scrolled to.
        QTest::qWait(300);
    }
    // The Restore Factory Settings button of the service menu, in sight.
    QQuickItem *showRestoreFactorySettings()
    {
        showTab("tabParameters");
        QQuickItem *parameters = m_driver.item("parametersPageList");
        openService(parameters);
        QQuickItem *reset = nullptr;
        if (!QTest::qWaitFor([&] {
                return (reset = commandRow(parameters, restoreFactorySettings())) != nullptr;
            })) {
            return nullptr;
        }
        bringIntoView(parameters, reset);
        return reset;
    }
    // Brings a row fully into the list's sight.
    void bringIntoView(QQuickItem *list, QQuickItem *row)
    {
        for (int i = 0; i < 3; ++i) {
            const QPointF at = row->mapToItem(list, QPointF(0, 0));
            if (at.y() >= 0 && at.y() + row->height() <= list->height()) {
                return;
            }
            MainWindowDriver::scrollTo(list, row);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_port->isStarted());
        m_driver.openMainWindow();
        // The window's shortcuts work in the active window only.
        m_driver.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_driver.window()));
        setSize(1024, 600);
    }

    // The selected row stays highlighted and shown while the USB filter brings in the adapter
    // without a sensor and takes it out again.
    void theFilterKeepsTheSelection()
    {
        QTRY_VERIFY_WITH_TIMEOUT(demoRow() && rows().size() == 2, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!devices()->isScanning(), 30000);
        const QString slow = QStringLiteral("Slow sensor");
        m_driver.click(m_driver.item("deviceName", m_driver.deviceRowNamed(slow)));
        QTRY_COMPARE(m_driver.find("idProductName")->property("value").toString(), slow);
        QQuickItem *list = m_driver.item("devicesList");
        const auto highlighted = [&] {
            return list->property("currentItem").value<QQuickItem *>() ==
                   m_driver.deviceRowNamed(slow);
        };
        QVERIFY(highlighted());
        for (const bool filter : {false, true}) {
            ApplicationSettings::instance()->setFilterUsbDevices(filter);
            QTRY_COMPARE(rows().size(), filter ? 2 : 3);
            // Settled: the list's own handling of the moved rows has run.
            QTest::qWait(200);
            QVERIFY2(highlighted(), filter ? "filtered" : "unfiltered");
            QCOMPARE(m_driver.find("idProductName")->property("value").toString(), slow);
            if (!filter) {
                QVERIFY(m_driver.saveScreenshot("devices-unfiltered-en"));
            }
        }
    }

    // A scan updates the rows in place: the row and its Connect button stay, and a click while
    // the scan runs connects.
    void aRescanKeepsTheRowAndItsConnectButton()
    {
        QTRY_VERIFY_WITH_TIMEOUT(demoRow() && rows().size() == 2, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!devices()->isScanning(), 30000);
        QPointer<QQuickItem> row = demoRow();
        QPointer<QQuickItem> button = m_driver.item("deviceButton", row);
        QPointer<DeviceItem> item = devices()->itemAt(0);
        QCOMPARE(item->getProductName(), QStringLiteral("SmartSensor NV-SS24"));
        // Selected: the identification page shows it.
        m_driver.click(m_driver.item("deviceName", row));
        QTRY_COMPARE(m_driver.find("idProductName")->property("value").toString(),
                     QStringLiteral("SmartSensor NV-SS24"));

        QSignalSpy resets(devices(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(devices(), &QAbstractItemModel::rowsRemoved);
        // A rescan leaves ports alone that are unchanged since they were identified; the second
        // adapter's node made anew, as when it is plugged in again, is identified again, and it
        // answers slowly: the scan takes a while.
        QVERIFY(touchNode(m_slowPort->path));
        m_driver.click(m_driver.item("deviceRefreshButton"));
        QTRY_VERIFY(devices()->isScanning());
        QTest::qWait(100);
        QVERIFY(row && button);
        QCOMPARE(demoRow(), row.data());
        QVERIFY(button->isVisible() && button->isEnabled());
        QCOMPARE(m_driver.find("idProductName")->property("value").toString(),
                 QStringLiteral("SmartSensor NV-SS24"));
        QVERIFY(m_driver.saveScreenshot("devices-rescanning-en"));
        const bool scanningAtTheClick = devices()->isScanning();
        m_driver.click(button);
        QVERIFY(scanningAtTheClick);
        QTRY_VERIFY_WITH_TIMEOUT(connected(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!devices()->isScanning(), 30000);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(devices()->itemAt(0), item.data());
        QCOMPARE(demoRow(), row.data());
        QCOMPARE(text("deviceButton", row), QStringLiteral("Disconnect"));

        // A scan while connected: the connected row stays put and selected.
        QTRY_VERIFY(!m_driver.find("connectionDialog")->property("visible").toBool());
        const int before = devices()->getCurrentIndex();
        QSignalSpy scanning(devices(), &DevicesListModel::scanningChanged);
        m_driver.click(m_driver.item("deviceRefreshButton"));
        // Unchanged ports may make a scan too short to be seen running: it has begun, and ends.
        QTRY_VERIFY(scanning.count() >= 1);
        QTRY_VERIFY_WITH_TIMEOUT(!devices()->isScanning(), 30000);
        QCOMPARE(devices()->getCurrentIndex(), before);
        QCOMPARE(m_driver.find("devicesList")->property("currentIndex").toInt(), 0);
        QCOMPARE(demoRow(), row.data());
        QCOMPARE(removed.count(), 0);
    }

    void threeEventsInHalfASecondAreAllInThePanel()
    {
        QVERIFY(connected());
        history()->clear();
        QObject *toastText = m_driver.find("alertText");
        connect(toastText, SIGNAL(textChanged(QString)), this, SLOT(noteToast()));
        m_toasts.clear();
        // Appears as an error, appears as a warning (the IODD's own event), a notification once.
        m_port->sim().injectEvent(0xC0 | 0x30 | 0x04, 0x4000);
        QTest::qWait(150);
        m_port->sim().injectEvent(0xC0 | 0x20 | 0x04, 36000);
        QTest::qWait(150);
        m_port->sim().injectEvent(0x40 | 0x10 | 0x04, 6145);
        QTRY_COMPARE_WITH_TIMEOUT(history()->rowCount(), 3, 5000);
        QCOMPARE(history()->eventAt(0).severity, SensorEvent::Error);
        QCOMPARE(history()->eventAt(1).severity, SensorEvent::Warning);
        QCOMPARE(history()->eventAt(2).severity, SensorEvent::Notification);
        QVERIFY(history()->isActive(0));
        QVERIFY(history()->isActive(1));
        QVERIFY(!history()->isActive(2));

        // The panel by its shortcut.
        key(Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(m_driver.find("bottomPanel")->property("visible").toBool());
        QQuickItem *list = m_driver.item("eventList");
        QTRY_COMPARE(MainWindowDriver::descendants(list, "eventRow").size(), 3);
        QStringList severities;
        QList<bool> marked;
        for (QQuickItem *row : MainWindowDriver::descendants(list, "eventRow")) {
            severities << text("eventSeverity", row);
            marked << m_driver.item("eventActiveLabel", row)->isVisible();
        }
        QCOMPARE(severities, (QStringList{"Error", "Warning", "Notification"}));
        QCOMPARE(marked, (QList<bool>{true, true, false}));
        QCOMPARE(text("eventText", MainWindowDriver::descendants(list, "eventRow").at(1)),
                 QStringLiteral("Lens contaminated"));
        QVERIFY(m_driver.saveScreenshot("events-panel-three-en"));

        // Every toast in turn: none replaced another.
        QTRY_VERIFY_WITH_TIMEOUT(m_toasts.size() >= 3, 20000);
        QVERIFY2(m_toasts.at(0).startsWith("Event (Error): "), qPrintable(m_toasts.join('|')));
        QVERIFY(m_toasts.at(1).startsWith("Event (Warning): Lens contaminated"));
        QVERIFY(m_toasts.at(2).startsWith("Event (Notification): Teach-in successful"));

        // The error disappears: no longer active.
        m_port->sim().injectEvent(0x80 | 0x30 | 0x04, 0x4000);
        QTRY_COMPARE_WITH_TIMEOUT(history()->rowCount(), 4, 5000);
        QVERIFY(!history()->isActive(0));
        QVERIFY(!history()->isActive(3));
        QVERIFY(history()->isActive(1));
        QTRY_VERIFY(
            !m_driver
                 .item("eventActiveLabel", MainWindowDriver::descendants(list, "eventRow").at(0))
                 ->isVisible());
        QCOMPARE(text("footerEventsButton"), QStringLiteral("Events: 4 (1 active)"));
        disconnect(toastText, SIGNAL(textChanged(QString)), this, SLOT(noteToast()));
        key(Qt::Key_Escape);
        QTRY_VERIFY(!m_driver.find("bottomPanel")->property("visible").toBool());
    }

    void aFactoryResetAsksFirst()
    {
        QQuickItem *reset = showRestoreFactorySettings();
        QVERIFY(reset);
        QQuickItem *button = m_driver.item("commandButton", reset);
        QObject *confirmation = m_driver.find("commandConfirmation", reset);
        QVERIFY(button && confirmation);

        // Cancelled: nothing goes to the sensor.
        m_port->sim().clearExchanges();
        m_driver.click(button);
        if (!QTest::qWaitFor([&] { return confirmation->property("opened").toBool(); }, 3000)) {
            m_driver.saveScreenshot("command-confirmation-missing");
        }
        QVERIFY(confirmation->property("opened").toBool());
        QVERIFY(m_driver.saveScreenshot("command-confirmation-en"));
        m_driver.click(m_driver.item("commandConfirmationCancel", reset));
        QTRY_VERIFY(!confirmation->property("visible").toBool());
        QTest::qWait(1000);
        QCOMPARE(isduWrites(2), 0);

        // Confirmed: one write of Restore Factory Settings, and its started message.
        QSignalSpy alerts(device(), &IOLinkDevice::alertTextChanged);
        m_driver.click(button);
        QTRY_VERIFY(confirmation->property("opened").toBool());
        m_driver.click(m_driver.item("commandConfirmationSend", reset));
        uint8_t command = 0;
        QTRY_COMPARE_WITH_TIMEOUT(isduWrites(2, &command), 1, 10000);
        QCOMPARE(command, uint8_t(0x82));
        QTest::qWait(500);
        QCOMPARE(isduWrites(2), 1);
        QTRY_VERIFY(!alerts.isEmpty());
        QCOMPARE(alerts.first().at(0).toString(), translate("TM_Button_RestoreFactorySettings"));
        // The reset makes the model read everything again.
        QTRY_VERIFY_WITH_TIMEOUT(connected(), 30000);
    }

    void aDescriptionIsTheNamesTooltip()
    {
        showTab("tabParameters");
        QQuickItem *parameters = m_driver.item("parametersPageList");
        QQuickItem *filter = nullptr;
        QTRY_VERIFY((filter = rowOf(parameters, "V_MeasurementFilter")) != nullptr);
        MainWindowDriver::scrollTo(parameters, filter);
        QQuickItem *help = m_driver.item("entryHelp", filter);
        QVERIFY(help && help->isVisible());
        QTest::mouseMove(m_driver.window(), m_driver.centreOf(help));
        QObject *tip = m_driver.find("entryDescriptionTip", filter);
        QTRY_VERIFY(tip && tip->property("visible").toBool());
        QCOMPARE(tip->property("contentItem").value<QObject *>()->property("text").toString(),
                 translate("TD_V_MeasurementFilter"));
        QVERIFY(m_driver.saveScreenshot("parameters-description-tooltip-en"));
        QTest::mouseMove(m_driver.window(), QPoint(5, 300));
        QTRY_VERIFY(!tip->property("visible").toBool());
    }

    void anOutOfRangeEntryIsRefusedWithItsRange()
    {
        QQuickItem *parameters = m_driver.item("parametersPageList");
        QQuickItem *filter = rowOf(parameters, "V_MeasurementFilter");
        QQuickItem *field = m_driver.item("numberField", filter);
        QVERIFY(field);
        QCOMPARE(text("numberRange", filter), QStringLiteral("1 to 64"));
        const QString before = field->property("text").toString();
        m_port->sim().clearExchanges();
        field->forceActiveFocus();
        field->setProperty("text", "99");
        key(Qt::Key_Return);
        QObject *refused = m_driver.find("numberRefused", filter);
        QTRY_VERIFY(refused->property("visible").toBool());
        QCOMPARE(refused->property("text").toString(),
                 QStringLiteral("Out of range. Allowed: 1 to 64."));
        QCOMPARE(field->property("text").toString(), QStringLiteral("99"));
        QVERIFY(m_driver.saveScreenshot("parameters-refused-range-en"));
        QTest::qWait(500);
        QCOMPARE(isduWrites(206), 0);
        key(Qt::Key_Escape);
        QCOMPARE(field->property("text").toString(), before);
        QTRY_VERIFY(!refused->property("visible").toBool());
    }

    void theSearchFiltersByName()
    {
        showTab("tabParameters");
        QQuickItem *parameters = m_driver.item("parametersPageList");
        key(Qt::Key_F, Qt::ControlModifier);
        QQuickItem *search = m_driver.item("menuSearchField", m_driver.item("parametersPage"));
        QTRY_VERIFY(search->hasActiveFocus());
        type("offset");
        QTRY_COMPARE(shownTextIds(parameters),
                     (QStringList{"TN_V_ZeroOffset", "TN_RI_CalibrationOffset"}));
        QCOMPARE(text("menuSearchCount", m_driver.item("parametersPage")),
                 QStringLiteral("2 found"));
        QVERIFY(m_driver.saveScreenshot("parameters-search-en"));
        // A command below a sub-menu, which opens for it.
        search->setProperty("text", "factory");
        QTRY_COMPARE(shownTextIds(parameters),
                     (QStringList{"TN_M_Service", "STD_TN_V_SystemCommand"}));
        QCOMPARE(text("menuSearchCount", m_driver.item("parametersPage")),
                 QStringLiteral("1 found"));
        search->setProperty("text", "no such parameter");
        QTRY_COMPARE(shownTextIds(parameters), QStringList());
        QCOMPARE(text("menuSearchCount", m_driver.item("parametersPage")),
                 QStringLiteral("Nothing found"));
        search->forceActiveFocus();
        key(Qt::Key_Escape);
        QTRY_VERIFY(shownTextIds(parameters).size() > 8);
    }

    void tabsAreReachableAtTheSmallestWindow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("observation");
        QTest::newRow("de") << "de"
                            << "Beobachtung";
        QTest::newRow("fr") << "fr"
                            << "Observation";
        QTest::newRow("en") << "en"
                            << "Observation";
    }

    void tabsAreReachableAtTheSmallestWindow()
    {
        QFETCH(QString, language);
        QFETCH(QString, observation);
        QVERIFY(connected());
        QCOMPARE(m_driver.window()->width(), 1024);
        ApplicationSettings::instance()->setLanguage(language);
        showTab("tabIdentification");
        QCOMPARE(text("tabQuickstart"), observation);
        QQuickItem *bar = m_driver.item("tabBar");
        QSet<int> reached;
        QQuickItem *tabList = bar->property("contentItem").value<QQuickItem *>();
        // A tab that begins before the list's left edge and ends after it, but for the end of
        // the strip, where the width left is what it is.
        const auto tabCutAtLeft = [&]() -> QString {
            const qreal left = tabList->property("contentX").toReal();
            if (left + tabList->width() >= tabList->property("originX").toReal() +
                                               tabList->property("contentWidth").toReal() - 1) {
                return QString();
            }
            for (QQuickItem *tab : tabs()) {
                if (tab->width() > 0 && tab->x() < left - 1 && tab->x() + tab->width() > left + 1) {
                    return tab->property("text").toString();
                }
            }
            return QString();
        };
        for (int step = 0; step < 6; ++step) {
            QQuickItem *tab = tabs().at(currentTab());
            // Past the tab bar's move and the strip's alignment after it.
            QTest::qWait(500);
            QVERIFY2(tabCutAtLeft().isEmpty(),
                     qPrintable(QString("%1 cut at the left, %2 current, at %3 from %4")
                                    .arg(tabCutAtLeft())
                                    .arg(tab->property("text").toString())
                                    .arg(tabList->property("contentX").toReal())
                                    .arg(tabList->property("originX").toReal())));
            const QPointF left = tab->mapToItem(bar, QPointF(0, 0));
            QVERIFY2(left.x() >= -0.5 && left.x() + tab->width() <= bar->width() + 0.5,
                     qPrintable(QString("%1 at %2 + %3 of %4")
                                    .arg(tab->property("text").toString())
                                    .arg(left.x())
                                    .arg(tab->width())
                                    .arg(bar->width())));
            reached.insert(currentTab());
            key(Qt::Key_Tab, Qt::ControlModifier);
        }
        QCOMPARE(reached.size(), 6);
        QCOMPARE(currentTab(), 0);
        key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(currentTab(), 5);

        // The arrows step by whole tabs: after each step a tab ends at the edge the arrow
        // points to, none is cut there, and the arrows reach both ends.
        const auto tabAtEdge = [&](bool rightEdge) {
            const qreal left = tabList->property("contentX").toReal();
            const qreal edge = rightEdge ? left + tabList->width() : left;
            for (QQuickItem *tab : tabs()) {
                const qreal at = rightEdge ? tab->x() + tab->width() : tab->x();
                if (tab->width() > 0 && qAbs(at - edge) < 1.0) {
                    return true;
                }
            }
            return false;
        };
        for (const char *arrow : {"tabsLeft", "tabsRight"}) {
            const bool right = arrow == QLatin1String("tabsRight");
            QQuickItem *button = m_driver.item(arrow);
            QVERIFY2(button->isVisible(), arrow);
            for (int step = 0; step < 6 && button->isEnabled(); ++step) {
                m_driver.click(button);
                QTRY_VERIFY2(tabAtEdge(right),
                             qPrintable(QString("%1 at %2 from %3")
                                            .arg(arrow)
                                            .arg(tabList->property("contentX").toReal())
                                            .arg(tabList->property("originX").toReal())));
            }
            QVERIFY2(!button->isEnabled(), arrow);
        }
        QVERIFY(m_driver.saveScreenshot("tabs-1024x600-" + language));
        showTab("tabIdentification");
    }

    // From the start, as a user without a mouse: the list, connect, the parameters tab, a
    // search and a new value.
    void theKeyboardPathToAParameter()
    {
        m_driver.click(m_driver.item("deviceButton", demoRow()));
        QTRY_VERIFY_WITH_TIMEOUT(!device(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!devices()->isScanning() && demoRow(), 30000);
        m_driver.window()->contentItem()->forceActiveFocus();
        // The menus open by their mnemonics.
        key(Qt::Key_F, Qt::AltModifier);
        QObject *fileMenu = m_driver.find("fileMenu");
        QTRY_VERIFY(fileMenu->property("opened").toBool());
        key(Qt::Key_Escape);
        QTRY_VERIFY(!fileMenu->property("visible").toBool());
        m_driver.window()->contentItem()->forceActiveFocus();
        QQuickItem *list = m_driver.item("devicesList");
        for (int i = 0; i < 20 && !list->hasActiveFocus(); ++i) {
            key(Qt::Key_Tab);
        }
        QVERIFY(list->hasActiveFocus());
        key(Qt::Key_Down);
        key(Qt::Key_Up);
        QCOMPARE(devices()->getCurrentIndex(), 0);
        key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(connected(), 30000);
        // The connection dialog has gone and the sensor's tabs have come.
        QTRY_VERIFY(!m_driver.find("connectionDialog")->property("visible").toBool());
        QTRY_VERIFY(m_driver.find("tabParameters")->property("shown").toBool());
        const int parametersTab = tabs().indexOf(m_driver.item("tabParameters"));
        for (int i = 0; i < 6 && currentTab() != parametersTab; ++i) {
            key(Qt::Key_Tab, Qt::ControlModifier);
        }
        QCOMPARE(currentTab(), parametersTab);
        key(Qt::Key_F, Qt::ControlModifier);
        type("averaging");
        QQuickItem *parameters = m_driver.item("parametersPageList");
        QTRY_COMPARE(shownTextIds(parameters), QStringList{"TN_V_MeasurementFilter"});
        QQuickItem *field = m_driver.item("numberField", rowOf(parameters, "V_MeasurementFilter"));
        for (int i = 0; i < 10 && !field->hasActiveFocus(); ++i) {
            key(Qt::Key_Tab);
        }
        QVERIFY(field->hasActiveFocus());
        m_port->sim().clearExchanges();
        field->setProperty("selectionStart", 0);
        key(Qt::Key_A, Qt::ControlModifier);
        type("12");
        key(Qt::Key_Return);
        uint8_t written = 0;
        QTRY_COMPARE_WITH_TIMEOUT(isduWrites(206, &written), 1, 10000);
        QCOMPARE(written, uint8_t(12));
        QVERIFY(m_driver.saveScreenshot("keyboard-path-en"));
        m_driver.item("menuSearchField", m_driver.item("parametersPage"))->setProperty("text", "");
    }

    void everyViewInEveryLanguageAndSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("writeOnly");
        const QList<QPair<QString, QString>> languages{
            {"en", "Write-only: the sensor does not give this value back."},
            {"de", "Nur schreibbar: Der Sensor gibt diesen Wert nicht zurück."},
            {"fr", "Écriture seule : le capteur ne renvoie pas cette valeur."}};
        for (const QSize &size : {QSize(1024, 600), QSize(1600, 1000)}) {
            for (const auto &language : languages) {
                QTest::newRow(qPrintable(
                    QString("%1x%2 %3").arg(size.width()).arg(size.height()).arg(language.first)))
                    << size << language.first << language.second;
            }
        }
    }

    void everyViewInEveryLanguageAndSize()
    {
        QFETCH(QSize, size);
        QFETCH(QString, language);
        QFETCH(QString, writeOnly);
        QVERIFY(connected());
        setSize(size.width(), size.height());
        ApplicationSettings::instance()->setLanguage(language);
        const QString suffix =
            QString("-%1x%2-%3").arg(size.width()).arg(size.height()).arg(language);
        for (const char *tab : {"tabIdentification", "tabSmartAdjust", "tabQuickstart",
                                "tabDiagnosis", "tabParameters", "tabProcessData"}) {
            showTab(tab);
            QTest::qWait(tab == QLatin1String("tabProcessData") ? 1200 : 300);
            QVERIFY(m_driver.saveScreenshot(QString("view-") + tab + suffix));
            if (tab == QLatin1String("tabParameters")) {
                QVERIFY(notesAreTrueAndApart(writeOnly));
            }
        }
        showTab("tabDiagnosis");
        for (const char *shortcut : {"events", "log"}) {
            key(shortcut == QLatin1String("events") ? Qt::Key_E : Qt::Key_L, Qt::ControlModifier);
            QTRY_VERIFY(m_driver.find("bottomPanel")->property("visible").toBool());
            QVERIFY(m_driver.saveScreenshot(QString("view-panel-") + shortcut + suffix));
        }
        QTRY_VERIFY(focusIsIn(m_driver.item("communicationLogList")));
        key(Qt::Key_Escape);
        QTRY_VERIFY(!m_driver.find("bottomPanel")->property("visible").toBool());
        for (const char *dialog : {"settingsDialog", "aboutDialog", "ioddDialog"}) {
            QMetaObject::invokeMethod(m_driver.find(dialog), "open");
            QTRY_VERIFY(m_driver.find(dialog)->property("opened").toBool());
            QVERIFY(m_driver.saveScreenshot(QString("view-") + dialog + suffix));
            QMetaObject::invokeMethod(m_driver.find(dialog), "close");
            QTRY_VERIFY(!m_driver.find(dialog)->property("visible").toBool());
        }
        // Every menu as wide as its longest entry: nothing is cut.
        for (const char *name : {"fileMenu", "viewMenu", "helpMenu"}) {
            QObject *menu = m_driver.find(name);
            QMetaObject::invokeMethod(menu, "open");
            QTRY_VERIFY(menu->property("opened").toBool());
            for (int i = 0; i < menu->property("count").toInt(); ++i) {
                QQuickItem *item = nullptr;
                QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item),
                                          Q_ARG(int, i));
                QVERIFY2(item->width() + 0.5 >= item->implicitWidth(),
                         qPrintable(item->property("text").toString()));
            }
            QVERIFY(m_driver.saveScreenshot(QString("view-") + name + suffix));
            QMetaObject::invokeMethod(menu, "close");
            QTRY_VERIFY(!menu->property("visible").toBool());
        }

        // The confirmation of a reset.
        QQuickItem *reset = showRestoreFactorySettings();
        QVERIFY(reset);
        m_driver.click(m_driver.item("commandButton", reset));
        QObject *confirmation = m_driver.find("commandConfirmation", reset);
        QTRY_VERIFY(confirmation->property("opened").toBool());
        QVERIFY(m_driver.saveScreenshot("view-confirmation" + suffix));
        QMetaObject::invokeMethod(confirmation, "reject");
        QTRY_VERIFY(!confirmation->property("visible").toBool());
        showTab("tabIdentification");
        ApplicationSettings::instance()->setLanguage("en");
    }

public slots:
    void noteToast()
    {
        const QString shown = text("alertText");
        if (!shown.isEmpty() && (m_toasts.isEmpty() || m_toasts.last() != shown)) {
            m_toasts << shown;
        }
    }

private:
    QStringList m_toasts;
};

int main(int argc, char *argv[])
{
    qputenv("PARVELLA_SYSTEM_PORTS", "0");
    Application app(argc, argv);
    QTemporaryDir home;
    const QString catalogue = home.filePath("IODDs");
    if (!copyDemoIodd(catalogue)) {
        qCritical() << "the demo IODD folder is not built";
        return 1;
    }
    SimulatedPort port(demoSensorOptions());
    // A second adapter that answers slowly, so that a scan takes seconds; its sensor has no
    // IODD in the folder.
    mavrosim::Options slow = demoSensorOptions();
    setSensorString(slow, 19, "NV-XX99-UNKNOWN");
    setSensorString(slow, 18, "Slow sensor");
    slow.faults.lateMs = 250;
    SimulatedPort slowPort(slow);
    // An adapter without a sensor, which the USB filter hides.
    mavrosim::Options empty = quickOptions();
    empty.hasSensor = false;
    SimulatedPort emptyPort(empty);
    qputenv("PARVELLA_EXTRA_PORTS",
            (port.path + ':' + slowPort.path + ':' + emptyPort.path).toLocal8Bit());
    prepareProgram(app, catalogue);
    TestDailyViews test(&app, &port, &slowPort);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dailyviews.moc"
