#include "commands.h"
#include "devicemodelloading.h"

#include "devicemodel/iolinkwrapper.h"
#include "iodd/processdataelements.h"
#include "processdata/processdataitemwrapper.h"
#include "processdata/processdatawrapper.h"
#include "variables/bitfieldcodec.h"
#include "variables/recorditemwrapper.h"

#include <QRegularExpression>

namespace {

// The process data whose id, or whose output item's id, is id.
const ProcessDataWrapper *findProcessData(const IOLinkWrapper &model, const QString &id)
{
    for (const ProcessDataWrapper *processData : model.getProcessDataWrappers()) {
        if (processData->getProcessData()->id.value == id) {
            return processData;
        }
        for (const ProcessDataItemWrapper *item : processData->getItems()) {
            if (item->isOutput() && item->getItem()->id.value == id) {
                return processData;
            }
        }
    }
    return nullptr;
}

ProcessDataItemWrapper *outputItem(const ProcessDataWrapper *processData)
{
    for (ProcessDataItemWrapper *item : processData->getItems()) {
        if (item->isOutput()) {
            return item;
        }
    }
    return nullptr;
}

// Whether text is a value of the record item that fits its bits; value gets it converted.
bool readValue(const RecordItemWrapper *item, const QString &text, QVariant *value)
{
    bool ok = false;
    const quint32 bits = item->getBitLength();
    switch (item->getType()) {
    case RecordItemWrapper::Boolean:
        *value = text.toLower() == "true" || text == "1";
        return QStringList({"true", "false", "1", "0"}).contains(text.toLower());
    case RecordItemWrapper::UInteger: {
        const quint64 number = text.toULongLong(&ok, 0);
        *value = qulonglong(number);
        return ok && integerRange(bits, false).contains(number);
    }
    case RecordItemWrapper::Integer: {
        const qint64 number = text.toLongLong(&ok, 0);
        *value = qlonglong(number);
        return ok && integerRange(bits, true).contains(number);
    }
    case RecordItemWrapper::Float32:
        *value = text.toFloat(&ok);
        return ok;
    case RecordItemWrapper::String:
        *value = text;
        return quint32(text.toUtf8().size()) <= item->getByteLength();
    case RecordItemWrapper::OctetString: {
        // Hexadecimal octets, blanks and colons between them allowed.
        QString digits = text;
        digits.remove(QRegularExpression(QStringLiteral("[\\s:]")));
        *value = QByteArray::fromHex(digits.toLatin1());
        return digits.size() % 2 == 0 &&
               !digits.contains(QRegularExpression(QStringLiteral("[^0-9A-Fa-f]"))) &&
               quint32(digits.size() / 2) <= item->getByteLength();
    }
    default:
        return false;
    }
}

QString sizeOf(const RecordItemWrapper *item)
{
    const quint32 type = item->getType();
    return type == RecordItemWrapper::String || type == RecordItemWrapper::OctetString
               ? QStringLiteral("%1 octets").arg(item->getByteLength())
               : QStringLiteral("%1 bits").arg(item->getBitLength());
}

} // namespace

int runEncode(QStringList args, CommandLine::Failure *failure)
{
    const QStringList settings = CommandLine::takeRepeatedOption(args, "set", failure);
    if (failure->code != CommandLine::Success) {
        return failure->code;
    }
    if (args.isEmpty()) {
        *failure = {CommandLine::UsageError, "expects FILE"};
        return failure->code;
    }
    if (args.size() != 1 || args.first().startsWith("--")) {
        *failure = {CommandLine::UsageError, "expects one FILE, not \"" + args.join("\" \"") + '"'};
        return failure->code;
    }

    const QuietLog quiet;
    QString error;
    const std::unique_ptr<IOLinkWrapper> model =
        loadDeviceModel(args.first(), QStringLiteral("en"), &error);
    if (!model) {
        *failure = {CommandLine::UnreadableInput, error};
        return failure->code;
    }

    // Without settings the frame the program sends: that of the first process data with output.
    const ProcessDataWrapper *chosen = nullptr;
    for (const QString &setting : settings) {
        const int equals = setting.indexOf('=');
        const int colon = setting.lastIndexOf(':', equals);
        bool ok = false;
        const int subindex = colon > 0 ? setting.mid(colon + 1, equals - colon - 1).toInt(&ok) : 0;
        if (equals <= 0 || colon <= 0 || !ok) {
            *failure = {CommandLine::UsageError,
                        QStringLiteral("--set takes PROCESSDATA_ID:SUBINDEX=VALUE, not \"%1\"")
                            .arg(setting)};
            return failure->code;
        }
        const QString id = setting.left(colon);
        const ProcessDataWrapper *processData = findProcessData(*model, id);
        ProcessDataItemWrapper *item = processData ? outputItem(processData) : nullptr;
        if (!item) {
            *failure = {CommandLine::UsageError,
                        QStringLiteral("no process data output \"%1\" in the IODD").arg(id)};
            return failure->code;
        }
        if (chosen && chosen != processData) {
            *failure = {CommandLine::UsageError, "all --set options must name one process data"};
            return failure->code;
        }
        chosen = processData;
        RecordItemWrapper *recordItem = item->getRecordItem(subindex);
        QVariant value;
        if (!recordItem) {
            *failure = {CommandLine::UsageError,
                        QStringLiteral("%1 has no subindex %2").arg(id).arg(subindex)};
            return failure->code;
        }
        if (!readValue(recordItem, setting.mid(equals + 1), &value)) {
            *failure = {CommandLine::UsageError, QStringLiteral("\"%1\" is no value for %2:%3 (%4)")
                                                     .arg(setting.mid(equals + 1), id)
                                                     .arg(subindex)
                                                     .arg(sizeOf(recordItem))};
            return failure->code;
        }
        recordItem->setValue(value);
        // What the program would refuse to send.
        if (!recordItem->accepts(recordItem->getValue())) {
            *failure = {CommandLine::UsageError,
                        QStringLiteral("\"%1\" is outside the values the IODD allows for %2:%3")
                            .arg(setting.mid(equals + 1), id)
                            .arg(subindex)};
            return failure->code;
        }
    }
    if (!chosen) {
        for (const ProcessDataWrapper *processData : model->getProcessDataWrappers()) {
            if (outputItem(processData)) {
                chosen = processData;
                break;
            }
        }
    }
    QByteArray frame;
    if (!chosen || !chosen->getOutputData(frame)) {
        *failure = {CommandLine::UnreadableInput, args.first() + ": no process data output"};
        return failure->code;
    }
    CommandLine::printLine(QString(frame.toHex(' ')));
    return CommandLine::Success;
}
