#include "app/telegramtrace.h"

#include "app/logcategory.h"
#include "base/applicationsettings.h"

#include <QDebug>
#include <QFile>

namespace TelegramTrace {

void begin(ApplicationSettings *settings)
{
    const char *const variable = "MAVROCOMM_TRACE";
    QString file = qEnvironmentVariable(variable);
    if (file.isEmpty()) {
        if (!settings->getTraceTelegrams()) {
            return;
        }
        file = ApplicationSettings::defaultTelegramTraceFile();
        QFile::remove(file);
        qputenv(variable, QFile::encodeName(file));
    }
    qCInfo(lcApp) << "Telegram trace:" << file;
    settings->setTelegramTraceInUse(file);
}

} // namespace TelegramTrace
