#include "commands.h"
#include "processdatasession.h"

#include "iodd/iodevicet.h"
#include "iodd/variable.h"
#include "menus/displayscaling.h"
#include "processdata/processdataitemwrapper.h"
#include "processdata/processdatarecorditeminfowrapper.h"
#include "processdata/processdatarefwrapper.h"
#include "processdata/processdatawrapper.h"
#include "variables/conditionwrapper.h"
#include "variables/recorditemwrapper.h"
#include "variables/variablewrapper.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace {

QJsonValue rawJson(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return double(value.toULongLong());
    case QMetaType::Int:
    case QMetaType::LongLong:
        return double(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        return std::isfinite(number) ? QJsonValue(number) : QJsonValue(QJsonValue::Null);
    }
    default:
        return QJsonValue::Null;
    }
}

// Display scaling of a process data reference: a missing or zero gradient is 1.
double gradientOf(const QString &text)
{
    bool ok = false;
    const double gradient = text.toDouble(&ok);
    return ok && gradient != 0.0 ? gradient : 1.0;
}

QJsonObject recordItemJson(const RecordItemWrapper *item, const ProcessDataRecordItemInfoT *info,
                           const IODeviceT &document)
{
    QJsonObject object{{"subindex", qint64(item->getSubindex())},
                       {"nameTextId", item->getNameTextId()},
                       {"name", document.translate(item->getNameTextId())},
                       {"type", qint64(item->getType())},
                       {"raw", rawJson(item->getValue())},
                       {"singleValue", item->getSingleValueText()},
                       {"outOfRange", item->isOutOfRange()}};
    if (info) {
        const double gradient = gradientOf(info->gradient.value);
        int digits = 0;
        if (!DisplayScaling::digitsFromFormat(info->displayFormat.value, &digits)) {
            digits = DisplayScaling::digitsFromGradient(gradient);
        }
        QJsonValue value = rawJson(item->getValue());
        if (value.isDouble()) {
            const double scale = std::pow(10.0, digits);
            value = std::round(value.toDouble() * gradient * scale) / scale;
        }
        object.insert("value", value);
        object.insert("unitCode", info->unitCode.value);
        object.insert("unit", document.translateUnit(info->unitCode.value));
        object.insert("digits", digits);
    }
    return object;
}

QJsonObject processDataJson(const ProcessDataWrapper *processData,
                            const ProcessDataSession &session)
{
    const ConditionWrapper *condition = processData->getCondition();
    const bool applies = !condition || condition->applies();
    QJsonObject object{{"id", processData->getProcessData()->id.value}, {"applies", applies}};
    if (!applies) {
        return object;
    }
    QJsonArray items;
    for (const ProcessDataItemWrapper *item : processData->getItems()) {
        if (item->isOutput()) {
            continue;
        }
        const ProcessDataRefWrapper *ref = session.findRef(item);
        for (const RecordItemWrapper *recordItem : item->getRecordItems()) {
            const ProcessDataRecordItemInfoT *info = nullptr;
            if (ref) {
                for (const ProcessDataRecordItemInfoWrapper *shown : ref->getInfos()) {
                    if (shown->getRecordItem() == recordItem) {
                        info = shown->getInfo();
                        break;
                    }
                }
            }
            items.append(recordItemJson(recordItem, info, *session.document()));
        }
    }
    object.insert("recordItems", items);
    return object;
}

bool parseFrame(const QStringList &pieces, QByteArray *frame)
{
    QString text = pieces.join(QString());
    text.remove(QRegularExpression(QStringLiteral("[\\s:]")));
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        text = text.mid(2);
    }
    if (text.isEmpty() || text.size() % 2 != 0 ||
        text.contains(QRegularExpression(QStringLiteral("[^0-9A-Fa-f]")))) {
        return false;
    }
    *frame = QByteArray::fromHex(text.toLatin1());
    return true;
}

} // namespace

int runDecode(QStringList args, CommandLine::Failure *failure)
{
    const QStringList settings = CommandLine::takeRepeatedOption(args, "set", failure);
    const QString language = CommandLine::takeOption(args, "lang", "en", failure);
    if (failure->code != CommandLine::Success) {
        return failure->code;
    }
    if (!QStringList({"en", "de", "fr"}).contains(language)) {
        *failure = {CommandLine::UsageError, "--lang takes en, de or fr"};
        return failure->code;
    }
    QByteArray frame;
    if (args.size() < 2 || !parseFrame(args.mid(1), &frame)) {
        *failure = {CommandLine::UsageError, "expects FILE and HEXFRAME (octets in hexadecimal)"};
        return failure->code;
    }

    const QuietLog quiet;
    ProcessDataSession session;
    QString error;
    if (!session.load(args.first(), language, &error)) {
        *failure = {CommandLine::UnreadableInput, error};
        return failure->code;
    }
    for (const QString &setting : settings) {
        if (!session.applySetting(setting, &error)) {
            *failure = {CommandLine::UsageError, error};
            return failure->code;
        }
    }

    QJsonArray processData;
    for (ProcessDataWrapper *wrapper : session.processData()) {
        wrapper->setData(frame, 0);
        processData.append(processDataJson(wrapper, session));
    }
    CommandLine::printJson(QJsonDocument(QJsonObject{{"frame", QString(frame.toHex(' '))},
                                                     {"language", language},
                                                     {"processData", processData}}),
                           QJsonDocument::Indented);
    return CommandLine::Success;
}
