#include "app/application.h"
#include "languages/translationcatalogues.h"

#include "app/logcategory.h"
#include "base/applicationsettings.h"
#include "base/buildinfo.h"
#include "base/programidentity.h"
#include "catalogue/ioddentry.h"
#include "catalogue/ioddlistmodel.h"
#include "communication/communicationmetatypes.h"
#include "devicemodel/iolinkwrapper.h"
#include "devices/deviceitem.h"
#include "devices/devicesfiltermodel.h"
#include "devices/deviceslistmodel.h"
#include "devices/iolinkdevice.h"
#include "parametersets/parametersetcontroller.h"

#include <QDebug>
#include <QIcon>
#include <QLibraryInfo>
#include <QList>
#include <QMetaType>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QStandardPaths>
#include <QUrl>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void registerShellResources()
{
    Q_INIT_RESOURCE(qml);
    Q_INIT_RESOURCE(icons);
    Q_INIT_RESOURCE(images);
    Q_INIT_RESOURCE(parvella_fonts);
}

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    registerShellResources();
    ProgramIdentity::apply();
    // No display name: the window system would add it to every window title.
    // The desktop shows the window with the menu entry's name and icon.
    setDesktopFileName(QString::fromUtf8(BuildInfo::applicationId));
    setWindowIcon(QIcon(QStringLiteral(":/images/appicon.svg")));
    qCInfo(lcApp) << "** Application: " << applicationName() << applicationVersion()
                  << organizationName() << organizationDomain();
}

Application::~Application()
{
    tearDown();
}

void Application::tearDown()
{
    // The engine goes first so that no binding touches a model any more.
    delete m_engine;
    m_engine = nullptr;
    // Before the devices, whose menu entries carry its marks.
    delete m_parameterSets;
    m_parameterSets = nullptr;
    delete m_devicesFilterModel;
    m_devicesFilterModel = nullptr;
    delete m_devicesModel;
    m_devicesModel = nullptr;
    delete m_ioddModel;
    m_ioddModel = nullptr;
}

void Application::initialize()
{
    ApplicationSettings *settings = ApplicationSettings::instance();
    setLanguage(settings->getLanguage());
    registerMetatypes();
    connect(settings, &ApplicationSettings::languageChanged, this,
            &Application::handleLanguageChanged);

    m_engine = new QQmlApplicationEngine(this);

    // The models below the shell know nothing of the settings: they get the user's choices
    // here and report changes that are to be stored.
    m_ioddModel = new IODDListModel(settings->getIoddSearchPath(), this);
    connect(m_ioddModel, &IODDListModel::ioddSearchPathChanged, settings,
            [this, settings] { settings->setIoddSearchPath(m_ioddModel->getIoddSearchPath()); });
    m_devicesModel = new DevicesListModel(m_ioddModel, this);
    m_devicesModel->setLanguage(settings->getLanguage());
    m_devicesFilterModel = new DevicesFilterModel(settings->getFilterUsbDevices(), this);
    connect(settings, &ApplicationSettings::filterUsbDevicesChanged, m_devicesFilterModel,
            [this, settings] {
                m_devicesFilterModel->setFilterActive(settings->getFilterUsbDevices());
            });
    m_devicesFilterModel->setSourceModel(m_devicesModel);
    // The sets from before restores go to the program's data folder, beside its log.
    m_parameterSets = new ParameterSetController(
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation), this);

    QQmlContext *context = m_engine->rootContext();
    context->setContextProperty(QStringLiteral("devicesModel"), m_devicesModel);
    context->setContextProperty(QStringLiteral("devicesFilterModel"), m_devicesFilterModel);
    context->setContextProperty(QStringLiteral("ioddModel"), m_ioddModel);
    context->setContextProperty(QStringLiteral("settings"), settings);
    context->setContextProperty(QStringLiteral("parameterSets"), m_parameterSets);

    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->addImportPath(QStringLiteral("qrc:/qml/common/"));
    // The program carries the desktop layout only, so it is the root whatever isMobile() says.
    m_engine->addImportPath(QStringLiteral("qrc:/qml/desktop/"));
    qCDebug(lcApp) << "qmlengine import paths" << m_engine->importPathList();

    qCDebug(lcApp) << "load engine";
    m_engine->load(QUrl(QStringLiteral("qrc:/qml/desktop/ContentDesktop.qml")));
    qCDebug(lcApp) << "loaded engine";
}

void Application::setLanguage(const QString &language)
{
    qCInfo(lcApp) << "Change language to:" << language;
    // An empty translator is removed as well: installing it again would add it to the
    // application's list a second time at every switch.
    removeTranslator(&m_translator);
    removeTranslator(&m_qtTranslator);
    m_translator.load(TranslationCatalogues::path(language));
    installTranslator(&m_translator);
    // Qt's own texts (the buttons and labels of its file dialogs) come from Qt's catalogues.
    const QString qtFolder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    if (!m_qtTranslator.load(QStringLiteral("qtbase_") + language, qtFolder) &&
        language != QLatin1String("en")) {
        qCInfo(lcApp) << "No Qt translation for" << language << "in" << qtFolder;
    }
    installTranslator(&m_qtTranslator);
    // The connected sensor's texts come from its IODD in the language of its model.
    if (m_devicesModel) {
        m_devicesModel->setLanguage(language);
    }
    if (m_engine) {
        m_engine->retranslate();
    }
}

void Application::handleLanguageChanged()
{
    setLanguage(ApplicationSettings::instance()->getLanguage());
}

void Application::registerMetatypes()
{
    qRegisterMetaType<DeviceItem *>("DeviceItem*");
    qRegisterMetaType<DeviceItem *>("DeviceItem");
    qRegisterMetaType<IODDEntry *>("IODDEntry*");
    qRegisterMetaType<IODDEntry *>("IODDEntry");
    qRegisterMetaType<IOLinkDevice *>("IOLinkDevice*");
    qRegisterMetaType<IOLinkDevice *>("IOLinkDevice");
    registerCommunicationMetaTypes();
    qRegisterMetaType<IOLinkWrapper *>("IOLinkWrapper*");
    qRegisterMetaType<IOLinkWrapper *>("IOLinkWrapper");
    // QML reads such lists through the iterable-sequence conversion; Qt usually registers it
    // together with the type.
    const int listType = qRegisterMetaType<QList<unsigned int>>("QList<unsigned int>");
    const int iterableType = qMetaTypeId<QtMetaTypePrivate::QSequentialIterableImpl>();
    if (!QMetaType::hasRegisteredConverterFunction(listType, iterableType)) {
        QMetaType::registerConverter<QList<unsigned int>,
                                     QtMetaTypePrivate::QSequentialIterableImpl>(
            QtMetaTypePrivate::QSequentialIterableConvertFunctor<QList<unsigned int>>());
    }
}
