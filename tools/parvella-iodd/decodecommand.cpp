#include "commands.h"
#include "devicemodelloading.h"
#include "modeljson.h"

#include "devicemodel/iolinkwrapper.h"
#include "iodd/iodevicet.h"
#include "iodd/variable.h"
#include "processdata/processdataitemwrapper.h"
#include "processdata/processdatarecorditeminfowrapper.h"
#include "processdata/processdatarefwrapper.h"
#include "processdata/processdatawrapper.h"
#include "variables/conditionwrapper.h"
#include "variables/displayscaling.h"
#include "variables/recorditemwrapper.h"
#include "variables/variablewrapper.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace {

// HEXFRAME, possibly in several arguments: octets as pairs of hexadecimal digits, blanks and
// colons between them allowed, "0x" before them too.
bool parseFrame(const QStringList &pieces, QByteArray *frame, QString *error)
{
    QString text = pieces.join(QString());
    text.remove(QRegularExpression(QStringLiteral("[\\s:]")));
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        text = text.mid(2);
    }
    const QString given = pieces.join(' ');
    const QRegularExpressionMatch bad =
        QRegularExpression(QStringLiteral("[^0-9A-Fa-f]")).match(text);
    if (text.isEmpty()) {
        *error = QStringLiteral("HEXFRAME \"%1\" holds no octets").arg(given);
    } else if (bad.hasMatch()) {
        *error = QStringLiteral("HEXFRAME \"%1\": \"%2\" is no hexadecimal digit")
                     .arg(given, bad.captured());
    } else if (text.size() % 2 != 0) {
        *error = QStringLiteral("HEXFRAME \"%1\" has an odd number of digits (%2): every octet "
                                "takes two")
                     .arg(given)
                     .arg(text.size());
    } else {
        *frame = QByteArray::fromHex(text.toLatin1());
        return true;
    }
    return false;
}

// The octets the input of a process data takes: its bit length rounded up to whole octets.
quint32 inputOctets(const ProcessDataWrapper *processData, quint32 *bitLength)
{
    for (const ProcessDataItemWrapper *item : processData->getItems()) {
        if (!item->isOutput()) {
            *bitLength = item->getBitLength();
            return (item->getBitLength() + 7) / 8;
        }
    }
    return 0;
}

} // namespace

int runDecode(QStringList args, CommandLine::Failure *failure)
{
    const QStringList settings = CommandLine::takeRepeatedOption(args, "set", failure);
    const QString language = CommandLine::takeLanguage(args, failure);
    if (failure->code != CommandLine::Success) {
        return failure->code;
    }
    for (const QString &arg : qAsConst(args)) {
        if (arg.startsWith(QLatin1String("--"))) {
            *failure = {CommandLine::UsageError, "unknown option \"" + arg + '"'};
            return failure->code;
        }
    }
    if (args.isEmpty()) {
        *failure = {CommandLine::UsageError, "expects FILE and HEXFRAME; FILE is missing"};
        return failure->code;
    }
    if (args.size() < 2) {
        *failure = {CommandLine::UsageError,
                    "expects HEXFRAME (octets in hexadecimal) after FILE \"" + args.first() + '"'};
        return failure->code;
    }
    QByteArray frame;
    QString frameError;
    if (!parseFrame(args.mid(1), &frame, &frameError)) {
        *failure = {CommandLine::UsageError, frameError};
        return failure->code;
    }

    const QuietLog quiet;
    const std::unique_ptr<IOLinkWrapper> model =
        loadDeviceModel(args.first(), language, settings, failure);
    if (!model) {
        return failure->code;
    }

    // A frame of another length would be cut or shifted into made-up values.
    for (const ProcessDataWrapper *wrapper : model->getProcessDataWrappers()) {
        const ConditionWrapper *condition = wrapper->getCondition();
        quint32 bitLength = 0;
        const quint32 octets = inputOctets(wrapper, &bitLength);
        if ((!condition || condition->applies()) && octets > 0 && octets != quint32(frame.size())) {
            *failure = {CommandLine::UnreadableInput,
                        QStringLiteral("the frame has %1 octets; the input of %2 takes %3 "
                                       "(%4 bits)")
                            .arg(frame.size())
                            .arg(wrapper->getProcessData()->id.value)
                            .arg(octets)
                            .arg(bitLength)};
            return failure->code;
        }
    }

    QJsonArray processData;
    for (ProcessDataWrapper *wrapper : model->getProcessDataWrappers()) {
        wrapper->setData(frame, 0);
        processData.append(processDataJson(wrapper, *model));
    }
    CommandLine::printJson(QJsonDocument(QJsonObject{{"frame", QString(frame.toHex(' '))},
                                                     {"language", language},
                                                     {"processData", processData}}),
                           QJsonDocument::Indented);
    return CommandLine::Success;
}
