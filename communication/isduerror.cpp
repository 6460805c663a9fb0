#include "communication/isduerror.h"

namespace {

struct Meaning
{
    quint16 code;
    const char *text;
};

const Meaning meanings[] = {
    {0x8000, QT_TRANSLATE_NOOP("IsduError", "The sensor's application failed without saying why")},
    {0x8011, QT_TRANSLATE_NOOP("IsduError", "The sensor has no parameter with this index")},
    {0x8012, QT_TRANSLATE_NOOP("IsduError", "The parameter has no such subindex")},
    {0x8020, QT_TRANSLATE_NOOP("IsduError", "The sensor cannot serve this request at the moment")},
    {0x8021, QT_TRANSLATE_NOOP("IsduError",
                               "The sensor is operated locally and cannot serve this request now")},
    {0x8022,
     QT_TRANSLATE_NOOP("IsduError", "The sensor's own operation does not allow this request now")},
    {0x8023, QT_TRANSLATE_NOOP("IsduError", "The sensor denies access to this parameter")},
    {0x8030, QT_TRANSLATE_NOOP("IsduError", "The value is out of range")},
    {0x8031, QT_TRANSLATE_NOOP("IsduError", "The value is above the upper limit")},
    {0x8032, QT_TRANSLATE_NOOP("IsduError", "The value is below the lower limit")},
    {0x8033, QT_TRANSLATE_NOOP("IsduError", "The value is too long")},
    {0x8034, QT_TRANSLATE_NOOP("IsduError", "The value is too short")},
    {0x8035, QT_TRANSLATE_NOOP("IsduError", "The sensor does not offer this function")},
    {0x8036,
     QT_TRANSLATE_NOOP("IsduError", "This function of the sensor is not available at the moment")},
    {0x8040, QT_TRANSLATE_NOOP("IsduError", "The parameter values are not valid together")},
    {0x8041, QT_TRANSLATE_NOOP("IsduError", "The parameter values contradict each other")},
    {0x8082, QT_TRANSLATE_NOOP("IsduError", "The sensor's application is not ready")},
};

} // namespace

QString IsduError::meaning(quint16 code)
{
    for (const Meaning &entry : meanings) {
        if (entry.code == code) {
            return tr(entry.text);
        }
    }
    return tr("The sensor refused the request");
}

QString IsduError::text(quint16 code)
{
    return tr("%1 (ISDU error 0x%2)")
        .arg(meaning(code),
             QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')));
}
