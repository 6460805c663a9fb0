#include "app/application.h"
#include "base/applicationsettings.h"
#include "communication/communicationtask.h"
#include "devicemodel/iolinkwrapper.h"
#include "menus/menuentry.h"
#include "menus/menuentryhandler.h"
#include "menus/menuwrapper.h"
#include "tests/devicemodel/devicemodeltestsupport.h"
#include "tests/qml/viewtestsupport.h"
#include "variables/variablewrapper.h"

#include <QQmlProperty>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

// The demo IODD with two changes that show two faults of the views: the device temperature of
// the general information menu loses its display format (a Float32 without one), and the
// service menu refers back to the parameter menu that holds it.
QByteArray fixtureIodd()
{
    QFile file(DeviceModelTest::demoIodd());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray text = file.readAll();
    const QByteArray temperature = "<VariableRef variableId=\"V_DeviceTemperature\" "
                                   "unitCode=\"1001\" displayFormat=\"Dec.1\"/>";
    const int first = text.indexOf(temperature);
    if (first < 0) {
        return {};
    }
    text.replace(first, temperature.size(),
                 "<VariableRef variableId=\"V_DeviceTemperature\" unitCode=\"1001\"/>");
    const QByteArray service = "<Name textId=\"TN_M_Service\"/>";
    const int serviceAt = text.indexOf(service);
    if (serviceAt < 0) {
        return {};
    }
    text.insert(serviceAt + service.size(), "<MenuRef menuId=\"M_Parameter\"/>");
    // Integers of 64 bits without gradient, one to enter and one to read.
    const QByteArray parameterName = "<Name textId=\"TN_M_Parameter\"/>";
    const int parameterMenu =
        text.indexOf(parameterName, text.indexOf("<Menu id=\"M_Parameter\">"));
    const int variablesEnd = text.indexOf("</VariableCollection>");
    const int texts = text.indexOf("<PrimaryLanguage xml:lang=\"en\">");
    if (parameterMenu < 0 || variablesEnd < 0 || texts < 0) {
        return {};
    }
    text.insert(texts + int(std::strlen("<PrimaryLanguage xml:lang=\"en\">")),
                "<Text id=\"TN_V_Count64\" value=\"Count\"/>"
                "<Text id=\"TN_V_Total64\" value=\"Total\"/>");
    text.insert(parameterMenu + parameterName.size(), "<VariableRef variableId=\"V_Count64\"/>"
                                                      "<VariableRef variableId=\"V_Total64\"/>");
    text.insert(variablesEnd, "<Variable id=\"V_Count64\" index=\"230\" accessRights=\"rw\">"
                              "<Datatype xsi:type=\"UIntegerT\" bitLength=\"64\"/>"
                              "<Name textId=\"TN_V_Count64\"/></Variable>"
                              "<Variable id=\"V_Total64\" index=\"231\" accessRights=\"ro\">"
                              "<Datatype xsi:type=\"UIntegerT\" bitLength=\"64\"/>"
                              "<Name textId=\"TN_V_Total64\"/></Variable>");
    return text;
}

QByteArray float32(float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray octets(4, '\0');
    for (int i = 0; i < 4; ++i) {
        octets[3 - i] = char(bits >> (8 * i));
    }
    return octets;
}

} // namespace

// The identification and parameter menus of a device model in the real main window: what they
// show, and that each user action on a control asks for exactly one write.
class TestParameterViews : public QObject
{
    Q_OBJECT

public:
    TestParameterViews(Application *app, const QString &ioddPath)
        : m_app(app)
        , m_driver(app)
        , m_ioddPath(ioddPath)
    {
    }

private:
    Application *m_app;
    MainWindowDriver m_driver;
    QString m_ioddPath;
    std::unique_ptr<IOLinkWrapper> m_model;
    MenuEntryHandler m_handler;
    QList<CommunicationTask *> m_writes;

    // Every variable as if the device had answered its read with the value the model holds.
    static void answerEveryRead(IOLinkWrapper *model)
    {
        for (VariableWrapper *variable : model->getVariableWrappers()) {
            if (!variable->isReadable()) {
                continue;
            }
            if (variable->hasSubindexAccess()) {
                for (quint32 subindex : variable->getReferencedSubindexes()) {
                    variable->setDataFromDevice(subindex, variable->toByteArray(subindex));
                }
            } else {
                variable->setDataFromDevice(0, variable->toByteArray(0));
            }
        }
    }

    void showModel(IOLinkWrapper *model)
    {
        for (const char *page : {"identificationPage", "smartAdjustPage", "quickstartPage",
                                 "diagnosisPage", "parametersPage"}) {
            // Written as QML writes it, which replaces the page's binding to the current device.
            QVERIFY(QQmlProperty::write(m_driver.find(page), "ioLink",
                                        QVariant::fromValue<QObject *>(model)));
        }
    }

    void showPage(int tab)
    {
        m_driver.find("tabBar")->setProperty("currentIndex", tab);
        QTRY_COMPARE(m_driver.find("tabBar")->property("currentIndex").toInt(), tab);
        // The page is drawn before a user can click into it.
        QVERIFY(QTest::qWaitForWindowExposed(m_driver.window()));
        QTest::qWait(200);
    }

    QQuickItem *list(const char *page) const { return m_driver.item(QString(page) + "List"); }

    QQuickItem *control(QQuickItem *row, const char *objectName) const
    {
        return row ? m_driver.item(objectName, row) : nullptr;
    }

    int takeWrites()
    {
        int count = 0;
        for (CommunicationTask *task : m_writes) {
            // Only writes count; anything else would be a fault of the views.
            count += task->getCommand() == CommunicationTask::Write ? 1 : 1000;
        }
        qDeleteAll(m_writes);
        m_writes.clear();
        return count;
    }

    void setLanguage(const QString &language)
    {
        ApplicationSettings::instance()->setLanguage(language);
        m_model->setLanguage(language);
        QTest::qWait(50);
    }

private slots:
    void initTestCase()
    {
        m_driver.openMainWindow();
        if (QTest::currentTestFailed()) {
            return;
        }
        m_driver.closeIoddDialog();

        m_model = std::make_unique<IOLinkWrapper>(m_ioddPath, "en");
        QVERIFY(m_model->getMenu("M_Parameter"));
        m_handler.setMenuEntries(m_model->getMenuEntries());
        connect(&m_handler, &MenuEntryHandler::newCommunicationTask, this,
                [this](CommunicationTask *task) { m_writes << task; });
        answerEveryRead(m_model.get());
        m_model->findVariableWrapper("V_DeviceTemperature")->setDataFromDevice(0, float32(23.45f));
        showModel(m_model.get());
        // No device list yet that could select a row: the page is told it has one.
        QVERIFY(QQmlProperty::write(m_driver.find("identificationPage"), "selected", true));
    }

    void cleanup()
    {
        setLanguage("en");
        takeWrites();
    }

    void theMenuTabsFollowTheMenus()
    {
        // The demo IODD has the smart adjust and diagnosis menus; its observer role menu
        // stands in for the quickstart menu it lacks.
        QTRY_VERIFY(m_driver.find("tabSmartAdjust")->property("shown").toBool());
        QVERIFY(m_driver.find("tabDiagnosis")->property("shown").toBool());
        QVERIFY(m_driver.find("tabQuickstart")->property("shown").toBool());
        QVERIFY(m_driver.find("parametersPage")->property("hasContent").toBool());

        QVERIFY(QQmlProperty::write(m_driver.find("smartAdjustPage"), "ioLink",
                                    QVariant::fromValue<QObject *>(nullptr)));
        QTRY_VERIFY(!m_driver.find("tabSmartAdjust")->property("shown").toBool());
        QVERIFY(QQmlProperty::write(m_driver.find("smartAdjustPage"), "ioLink",
                                    QVariant::fromValue<QObject *>(m_model.get())));
        QTRY_VERIFY(m_driver.find("tabSmartAdjust")->property("shown").toBool());
    }

    void parametersShowEveryKindAndWriteOncePerAction()
    {
        showPage(4);
        QQuickItem *parameters = list("parametersPage");
        QTRY_VERIFY(MainWindowDriver::rowWithText(parameters, "TN_V_MeasurementFilter"));

        // Slider: a drag and its release is one write.
        QQuickItem *sliderRow = MainWindowDriver::rowWithText(parameters, "TN_V_MeasurementFilter");
        QQuickItem *slider = control(sliderRow, "slider");
        QVERIFY(slider && slider->isEnabled());
        const QPointF from =
            slider->mapToScene(QPointF(slider->width() * 0.2, slider->height() / 2));
        const QPointF to = slider->mapToScene(QPointF(slider->width() * 0.6, slider->height() / 2));
        QTest::mousePress(m_driver.window(), Qt::LeftButton, Qt::NoModifier, from.toPoint());
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(m_driver.window(), (from + (to - from) * step / 10.0).toPoint(), 10);
        }
        QTest::mouseRelease(m_driver.window(), Qt::LeftButton, Qt::NoModifier, to.toPoint());
        QTRY_COMPARE(m_writes.size(), 1);
        QObject *filter = sliderRow->property("entry").value<QObject *>();
        const double moved = filter->property("value").toDouble();
        QCOMPARE(slider->property("value").toDouble(), moved);
        QVERIFY(moved > 0);
        QCOMPARE(takeWrites(), 1);

        // Slider field: a number outside the limits is refused with the range and writes
        // nothing, Escape puts the value back; one inside is one write and moves the slider.
        QQuickItem *field = control(sliderRow, "numberField");
        QVERIFY(field);
        field->forceActiveFocus();
        field->setProperty("text", "99999");
        QTest::keyClick(m_driver.window(), Qt::Key_Return);
        QTest::qWait(50);
        QCOMPARE(m_writes.size(), 0);
        QCOMPARE(field->property("text").toString(), QStringLiteral("99999"));
        QTRY_VERIFY(m_driver.find("numberRefused", sliderRow)->property("visible").toBool());
        QTest::keyClick(m_driver.window(), Qt::Key_Escape);
        QCOMPARE(field->property("text").toString(), QString::number(moved, 'f', 0));
        field->setProperty("text", "3");
        QTest::keyClick(m_driver.window(), Qt::Key_Return);
        QTRY_COMPARE(m_writes.size(), 1);
        QCOMPARE(slider->property("value").toDouble(), 3.0);
        QCOMPARE(filter->property("value").toDouble(), 3.0);
        QCOMPARE(takeWrites(), 1);

        // Check box: one click, one write, and the box follows the entry.
        QQuickItem *boolRow = MainWindowDriver::rowWithText(parameters, "TN_V_EmitterEnabled");
        QQuickItem *checkBox = control(boolRow, "boolCheckBox");
        QVERIFY(checkBox);
        const bool wasTicked = checkBox->property("checked").toBool();
        m_driver.click(checkBox);
        QTRY_COMPARE(m_writes.size(), 1);
        QObject *emitter = boolRow->property("entry").value<QObject *>();
        QCOMPARE(emitter->property("actValue").toBool(), !wasTicked);
        QCOMPARE(takeWrites(), 1);
        // A value read back from the device (a refused write) shows at once.
        m_model->findVariableWrapper("V_EmitterEnabled")
            ->setDataFromDevice(0, QByteArray(1, wasTicked ? '\1' : '\0'));
        QTRY_COMPARE(checkBox->property("checked").toBool(), wasTicked);

        // Selection: choosing another item with the keyboard is one write.
        QQuickItem *selectionRow =
            MainWindowDriver::rowWithText(parameters, "TN_V_ProcessDataMapping");
        QQuickItem *combo = control(selectionRow, "selectionComboBox");
        QVERIFY(combo);
        QObject *mapping = selectionRow->property("entry").value<QObject *>();
        const int before = mapping->property("currentIndex").toInt();
        QVERIFY(combo->property("count").toInt() >= 2);
        combo->forceActiveFocus();
        QTest::keyClick(m_driver.window(), before == 0 ? Qt::Key_Down : Qt::Key_Up);
        QTRY_COMPARE(m_writes.size(), 1);
        QCOMPARE(mapping->property("currentIndex").toInt(), before == 0 ? 1 : before - 1);
        QCOMPARE(combo->property("currentIndex").toInt(),
                 mapping->property("currentIndex").toInt());
        QCOMPARE(takeWrites(), 1);

        // Number edit: Return with a number is one write; out of the limits nothing.
        QQuickItem *numberRow =
            MainWindowDriver::rowWithText(parameters, "TN_RI_CalibrationOffset");
        QQuickItem *numberField = control(numberRow, "numberField");
        QVERIFY(numberField);
        MainWindowDriver::scrollTo(parameters, numberRow);
        numberField->forceActiveFocus();
        numberField->setProperty("text", "1.25");
        QTest::keyClick(m_driver.window(), Qt::Key_Return);
        QTRY_COMPARE(m_writes.size(), 1);
        QObject *offset = numberRow->property("entry").value<QObject *>();
        QCOMPARE(offset->property("value").toDouble(), 1.25);
        QCOMPARE(takeWrites(), 1);
        numberField->setProperty("text", "1e39");
        QTest::keyClick(m_driver.window(), Qt::Key_Return);
        QTest::qWait(50);
        QCOMPARE(m_writes.size(), 0);
        // Refused and kept to be mended; Escape puts the value back.
        QCOMPARE(numberField->property("text").toString(), QStringLiteral("1e39"));
        QTRY_VERIFY(m_driver.find("numberRefused", numberRow)->property("visible").toBool());
        QTest::keyClick(m_driver.window(), Qt::Key_Escape);
        QCOMPARE(numberField->property("text").toString(), QStringLiteral("1.25"));

        QVERIFY(m_driver.saveScreenshot("parameters-en"));
    }

    void textLongerThanItsLimitIsNotWritten()
    {
        showPage(0);
        QQuickItem *identification = list("identificationMenu");
        QTRY_VERIFY(MainWindowDriver::rowWithText(identification, "TN_V_LocationTag"));
        QQuickItem *row = MainWindowDriver::rowWithText(identification, "TN_V_LocationTag");
        QObject *entry = row->property("entry").value<QObject *>();
        const int maxLength = entry->property("maxLength").toInt();
        QVERIFY(maxLength > 0);
        QQuickItem *field = control(row, "textEditField");
        MainWindowDriver::scrollTo(identification, row);
        field->forceActiveFocus();
        field->setProperty("text", QString(maxLength + 3, QLatin1Char('x')));
        QTest::keyClick(m_driver.window(), Qt::Key_Return);
        QTest::qWait(50);
        QCOMPARE(m_writes.size(), 0);
        QObject *tooltip = m_driver.find("textEditTooLong", row);
        QTRY_VERIFY(tooltip->property("visible").toBool());
        QCOMPARE(tooltip->property("text").toString(),
                 "Maximum length is " + QString::number(maxLength));
        QCOMPARE(field->property("selectionStart").toInt(), maxLength);
        QCOMPARE(field->property("selectionEnd").toInt(), maxLength + 3);
        QVERIFY(m_driver.saveScreenshot("identification-text-too-long"));

        field->setProperty("text", "Hall 3");
        QMetaObject::invokeMethod(m_driver.find("textEditOk", row), "clicked");
        QTRY_COMPARE(m_writes.size(), 1);
        QCOMPARE(entry->property("text").toString(), QStringLiteral("Hall 3"));
        QCOMPARE(takeWrites(), 1);
        field->setProperty("text", "typed, then cancelled");
        QMetaObject::invokeMethod(m_driver.find("textEditCancel", row), "clicked");
        QCOMPARE(field->property("text").toString(), QStringLiteral("Hall 3"));
        QCOMPARE(m_writes.size(), 0);
    }

    void subMenusFoldAndASelfReferenceStaysALine()
    {
        showPage(4);
        QQuickItem *parameters = list("parametersPage");
        QTRY_VERIFY(MainWindowDriver::rowWithText(parameters, "TN_M_Service"));
        QQuickItem *service = MainWindowDriver::rowWithText(parameters, "TN_M_Service");
        QQuickItem *pane = m_driver.item("subMenuPane", service);
        QVERIFY(pane);
        QVERIFY(!pane->property("expanded").toBool());
        MainWindowDriver::scrollTo(parameters, service);
        QObject *entry = service->property("entry").value<QObject *>();
        // The arrow opens it and keeps the state in the entry.
        m_driver.click(m_driver.item("foldingArrow", pane));
        QTRY_VERIFY(pane->property("expanded").toBool());
        QVERIFY(entry->property("expanded").toBool());
        QQuickItem *subList = nullptr;
        QTRY_VERIFY((subList = m_driver.item("subMenuList", service)) != nullptr);
        // The parameter menu inside its own service menu: a line that cannot open.
        QQuickItem *inner = nullptr;
        QTRY_VERIFY((inner = MainWindowDriver::rowWithText(subList, "TN_M_Parameter")) != nullptr);
        QQuickItem *innerPane = m_driver.item("subMenuPane", inner);
        QVERIFY(!innerPane->property("foldable").toBool());
        QVERIFY(!innerPane->property("expanded").toBool());
        QVERIFY(!m_driver.item("subMenuList", inner));
        QCOMPARE(innerPane->property("height").toInt(), 32);
        // The command buttons in it: a reset is one write once the user has confirmed it.
        QQuickItem *commandRow = MainWindowDriver::rowWithText(subList, "STD_TN_V_SystemCommand");
        QQuickItem *command = control(commandRow, "commandButton");
        QVERIFY(command);
        QTRY_VERIFY(command->height() > 0 && command->width() > 0);
        MainWindowDriver::scrollTo(parameters, command);
        m_driver.click(command);
        QObject *confirmation = m_driver.find("commandConfirmation", commandRow);
        QTRY_VERIFY(confirmation->property("opened").toBool());
        QCOMPARE(m_writes.size(), 0);
        m_driver.click(control(commandRow, "commandConfirmationSend"));
        QTRY_COMPARE(m_writes.size(), 1);
        QCOMPARE(takeWrites(), 1);
        QTRY_VERIFY(!confirmation->property("visible").toBool());
        QVERIFY(m_driver.saveScreenshot("parameters-service-open"));

        // A click on the title folds it for this view only.
        m_driver.click(m_driver.item("foldingTitle", pane));
        QTRY_VERIFY(!pane->property("expanded").toBool());
        QVERIFY(entry->property("expanded").toBool());
        m_driver.click(m_driver.item("foldingArrow", pane));
        QTRY_VERIFY(pane->property("expanded").toBool());
        m_driver.click(m_driver.item("foldingArrow", pane));
        QTRY_VERIFY(!entry->property("expanded").toBool());
    }

    void valuesInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<QString>("parameterTab");
        QTest::newRow("en") << "en" << QString::fromUtf8("23.45 °C") << "Parameters";
        QTest::newRow("de") << "de" << QString::fromUtf8("23,45 °C") << "Parameter";
        QTest::newRow("fr") << "fr" << QString::fromUtf8("23,45 °C")
                            << QString::fromUtf8("Paramètres");
    }

    void valuesInEveryLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, temperature);
        QFETCH(QString, parameterTab);
        setLanguage(language);
        QCOMPARE(m_driver.find("tabParameters")->property("text").toString(), parameterTab);

        // A Float32 without display format shows its significant decimals, the same value
        // with "Dec.1" one decimal.
        showPage(0);
        QQuickItem *identification = list("identificationMenu");
        QQuickItem *general =
            MainWindowDriver::rowWithText(identification, "TN_M_General_Information");
        QVERIFY(general);
        QQuickItem *pane = m_driver.item("subMenuPane", general);
        if (!pane->property("expanded").toBool()) {
            MainWindowDriver::scrollTo(identification, general);
            m_driver.click(m_driver.item("foldingArrow", pane));
        }
        QQuickItem *temperatureRow = nullptr;
        QTRY_VERIFY((temperatureRow = MainWindowDriver::rowWithText(
                         general, "TN_V_DeviceTemperature")) != nullptr);
        QTRY_COMPARE(
            m_driver.find("singleDisplayValue", temperatureRow)->property("text").toString(),
            temperature);
        MainWindowDriver::scrollTo(identification, temperatureRow);
        QVERIFY(m_driver.saveScreenshot("identification-" + language));

        showPage(3);
        QQuickItem *diagnosis = list("diagnosisPage");
        QTRY_VERIFY(MainWindowDriver::rowWithText(diagnosis, "STD_TN_V_DetailedDeviceStatus"));
        QQuickItem *array =
            MainWindowDriver::rowWithText(diagnosis, "STD_TN_V_DetailedDeviceStatus");
        QQuickItem *arrayPane = m_driver.item("arrayPane", array);
        QVERIFY(!arrayPane->property("expanded").toBool() || language != "en");
        if (!arrayPane->property("expanded").toBool()) {
            m_driver.click(m_driver.item("foldingArrow", arrayPane));
        }
        QTRY_VERIFY(arrayPane->property("expanded").toBool());
        QVERIFY(m_driver.saveScreenshot("diagnosis-" + language));

        showPage(4);
        QVERIFY(m_driver.saveScreenshot("parameters-" + language));
        showPage(1);
        QVERIFY(m_driver.saveScreenshot("smartadjust-" + language));
    }

    void wideIntegersShowEveryDigit_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<quint64>("value");
        QTest::newRow("en 2^53 + 1") << "en" << Q_UINT64_C(9007199254740993);
        QTest::newRow("de 2^64 - 2") << "de" << Q_UINT64_C(18446744073709551614);
        QTest::newRow("fr 2^64 - 2") << "fr" << Q_UINT64_C(18446744073709551614);
    }

    // An integer beyond 2^53 without gradient shows every digit, grouped as the views group
    // any other integer, in the number field of an input and in a display; as a double QML
    // would show 9007199254740993 as ...992 and 2^64 - 2 as ...616.
    void wideIntegersShowEveryDigit()
    {
        QFETCH(QString, language);
        QFETCH(quint64, value);
        setLanguage(language);
        QByteArray octets(8, '\0');
        for (int i = 0; i < 8; ++i) {
            octets[7 - i] = char(value >> (8 * i));
        }
        m_model->findVariableWrapper("V_Count64")->setDataFromDevice(0, octets);
        m_model->findVariableWrapper("V_Total64")->setDataFromDevice(0, octets);
        const QString shown = QLocale(language).toString(value);

        showPage(4);
        QQuickItem *parameters = list("parametersPage");
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = MainWindowDriver::rowWithText(parameters, "TN_V_Count64")));
        QQuickItem *display = MainWindowDriver::rowWithText(parameters, "TN_V_Total64");
        QVERIFY(display);
        QTRY_COMPARE(control(input, "numberField")->property("text").toString(), shown);
        QTRY_COMPARE(control(display, "singleDisplayValue")->property("text").toString(), shown);
        MainWindowDriver::scrollTo(parameters, display);
        QVERIFY(m_driver.saveScreenshot("parameters-wide-integers-" + language));
    }

    // The pages show another maker's IODD, whose menus come from its role menu sets.
    void anotherMakersIoddFillsThePages()
    {
        const QStringList files = DeviceModelTest::corpusFiles();
        if (files.isEmpty()) {
            QSKIP("no IODD corpus");
        }
        std::unique_ptr<IOLinkWrapper> other;
        for (const QString &file : files) {
            if (!file.contains("/ifm/") && !file.contains("/balluff/")) {
                continue;
            }
            other = std::make_unique<IOLinkWrapper>(file, "en");
            auto *identification = qobject_cast<MenuWrapper *>(other->getMenu("M_Identification"));
            auto *parameters = qobject_cast<MenuWrapper *>(other->getMenu("M_Parameter"));
            if (identification && parameters && !identification->getEntries().isEmpty() &&
                !parameters->getEntries().isEmpty()) {
                qInfo() << "shown:" << file;
                break;
            }
            other.reset();
        }
        QVERIFY(other);
        answerEveryRead(other.get());
        showModel(other.get());
        showPage(0);
        QTRY_VERIFY(list("identificationMenu")->property("count").toInt() > 0);
        QVERIFY(m_driver.saveScreenshot("identification-corpus"));
        showPage(4);
        QTRY_VERIFY(list("parametersPage")->property("count").toInt() > 0);
        QVERIFY(m_driver.saveScreenshot("parameters-corpus"));
        // Without a model the lists empty; then the demo again for the tests after this one.
        showModel(nullptr);
        QTRY_COMPARE(list("parametersPage")->property("count").toInt(), 0);
        showModel(m_model.get());
        QTRY_VERIFY(list("parametersPage")->property("count").toInt() > 0);
    }

    void theArrayShowsEveryElementWithItsEvent()
    {
        showPage(3);
        QQuickItem *diagnosis = list("diagnosisPage");
        QQuickItem *array =
            MainWindowDriver::rowWithText(diagnosis, "STD_TN_V_DetailedDeviceStatus");
        QVERIFY(array);
        QObject *entry = array->property("entry").value<QObject *>();
        const QList<QObject *> elements = entry->property("byteArray").value<QList<QObject *>>();
        QCOMPARE(elements.size(), 64);
        QObject *repeater = m_driver.find("arrayElements", array);
        QTRY_COMPARE(repeater->property("count").toInt(), 64);
        // The first element as an event the standard knows, the second as none, the third as
        // a code without a text.
        VariableWrapper *status = m_model->findVariableWrapper("V_DetailedDeviceStatus");
        QByteArray payload = status->toByteArray(0);
        QVERIFY(payload.size() >= 9);
        payload[0] = char(0xf4);
        payload[1] = char(0x40);
        payload[2] = char(0x00);
        payload[3] = 0;
        payload[4] = 0;
        payload[5] = 0;
        payload[6] = char(0x12);
        payload[7] = char(0x34);
        payload[8] = char(0x56);
        status->setDataFromDevice(0, payload);
        QStringList lines;
        for (QQuickItem *line : MainWindowDriver::descendants(array)) {
            const QString text = line->property("text").toString();
            if (text.contains("]: ")) {
                lines << text;
            }
        }
        QTRY_VERIFY(!lines.isEmpty());
        lines.clear();
        QTest::qWait(50);
        for (QQuickItem *line : MainWindowDriver::descendants(array)) {
            const QString text = line->property("text").toString();
            if (text.contains("]: ")) {
                lines << text;
            }
        }
        QCOMPARE(lines.size(), 64);
        qInfo() << lines.mid(0, 3);
        QVERIFY(lines.at(1).endsWith("[2]: None"));
        // The event code is the element's last 16 bits.
        QVERIFY(lines.at(2).endsWith("[3]: 0x003456"));
        QVERIFY(!lines.at(0).endsWith("0xF44000"));
        QVERIFY(m_driver.saveScreenshot("diagnosis-array-events"));
    }
};

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    QTemporaryDir home;
    QDir().mkpath(home.path() + "/IODDs");
    const QString ioddPath = home.path() + "/IODDs/Norvane-SmartSensor-fixture-IODD1.1.xml";
    {
        QFile file(ioddPath);
        const QByteArray text = fixtureIodd();
        if (text.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            qCritical() << "cannot write the fixture IODD";
            return 1;
        }
    }
    prepareProgram(app, home.path() + "/IODDs");
    TestParameterViews test(&app, ioddPath);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_parameterviews.moc"
