#include "base/applicationsettings.h"

#include <QtTest>

#include <stdexcept>

// Runs without any application object on purpose.
class TestSettingsBeforeApplication : public QObject
{
    Q_OBJECT

private slots:
    void refusesToExistBeforeTheApplication()
    {
        try {
            ApplicationSettings::instance();
            QFAIL("the settings object was created without an application object");
        } catch (const std::runtime_error &error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("INTERNAL ERROR: application settings expects application "
                                    "to be instantiated."));
        }
    }
};

QTEST_APPLESS_MAIN(TestSettingsBeforeApplication)
#include "tst_settingsbeforeapplication.moc"
