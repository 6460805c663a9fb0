#include "devicemodel/commandconfirmation.h"

#include <QRegularExpression>

bool describesReset(const QString &text)
{
    static const QRegularExpression words(
        QStringLiteral("reset|restor|reboot|restart|factory|back.to.box"
                       "|zurücksetz|rücksetz|setzt\\b[^.]*\\bzurück|wiederherstell|werkseinstell"
                       "|werkszustand|neustart"
                       "|neu starten|auslieferungszustand"
                       "|réinitialis|restaur|redémarr|usine"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return words.match(text).hasMatch();
}
