#include "base/wholefile.h"
#include "commands.h"
#include "devicemodelloading.h"

#include "devicemodel/iolinkwrapper.h"
#include "iodd/iodevicet.h"
#include "iodd/variable.h"
#include "processdata/processdataitemwrapper.h"
#include "processdata/processdatawrapper.h"
#include "variables/bitfieldcodec.h"
#include "variables/recorditemwrapper.h"
#include "variables/variablewrapper.h"

#include <QFileInfo>
#include <QMap>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The simulator's limits: ISDU data and process data lengths of IO-Link.
constexpr int maxIsduLength = 232;
constexpr int maxProcessDataLength = 32;

// Identity strings the IODD cannot give; a simulated sensor still answers them.
const char *const fallbackSerialNumber = "SIM0000001";
const char *const fallbackHardwareRevision = "HW 1.0";
const char *const fallbackFirmwareRevision = "FW 1.0";

QString translated(const IODeviceT &document, const QString &textId)
{
    if (textId.isEmpty()) {
        return QString();
    }
    const QString text = document.translate(textId);
    return text == QLatin1String("failed") ? QString() : text;
}

// A variable of one value; the others are records and arrays.
bool isSimple(const Variable &variable)
{
    return variable.value->code != OtherCode;
}

void storeDefaults(VariableWrapper *wrapper)
{
    const Variable *variable = wrapper->getVariable();
    if (isSimple(*variable)) {
        const QVariant value = wrapper->getDefault(0);
        if (value.isValid()) {
            wrapper->setValue(value, 0);
        }
        return;
    }
    for (const myRecordItem *item : variable->recordItems) {
        const QVariant value = wrapper->getDefault(item->subindex);
        if (value.isValid()) {
            wrapper->setValue(value, item->subindex);
        }
    }
}

// One line of the sensor file per ISDU entry, composed from the wrapper's payloads.
class IsduLines
{
public:
    explicit IsduLines(QTextStream &out)
        : m_out(out)
    {
    }

    void addVariable(const VariableWrapper &wrapper)
    {
        const QString access = accessOf(wrapper);
        const Variable *variable = wrapper.getVariable();
        if (isSimple(*variable)) {
            const VariableWrapper::Record &main = *wrapper.findBySubindex(0);
            addEntry(wrapper.getIndex(), 0, access, main, wrapper.toByteArray(0),
                     rangeOf(variable->datatype), true);
            return;
        }
        const QByteArray whole = wrapper.toWholePayload();
        QList<const myRecordItem *> items;
        QByteArray joined;
        for (const myRecordItem *item : variable->recordItems) {
            if (wrapper.findBySubindex(item->subindex)) {
                items.append(item);
            }
        }
        std::sort(items.begin(), items.end(),
                  [](const auto *a, const auto *b) { return a->subindex < b->subindex; });
        for (const myRecordItem *item : items) {
            joined += wrapper.toByteArray(item->subindex);
        }
        // The simulator reads subindex 0 as its subindexes one after the other; where that is
        // not the record's own layout (bit fields, gaps, another order), or the record is only
        // read whole, subindex 0 carries the whole record itself.
        if (!wrapper.hasSubindexAccess() || joined != whole) {
            addOctets(wrapper.getIndex(), 0, access, whole);
        }
        if (!wrapper.hasSubindexAccess()) {
            return;
        }
        for (const myRecordItem *item : items) {
            addEntry(wrapper.getIndex(), item->subindex, access,
                     *wrapper.findBySubindex(item->subindex), wrapper.toByteArray(item->subindex),
                     rangeOf(item->datatype), false);
        }
    }

    // A standard string the IODD does not declare.
    void addString(quint16 index, const QString &value)
    {
        m_out << "isdu " << index << " 0 ro string " << quoted(value.toUtf8()) << " max "
              << qMax(64, value.toUtf8().size()) << '\n';
    }

private:
    static QString accessOf(const VariableWrapper &wrapper)
    {
        if (!wrapper.isReadable()) {
            return QStringLiteral("wo");
        }
        return wrapper.isWritable() ? QStringLiteral("rw") : QStringLiteral("ro");
    }

    // The one value range of a number without single values, which is what a device checks
    // a write against; nothing where the IODD allows more than one span.
    static QString rangeOf(const DatatypeInfo &datatype)
    {
        if (datatype.valueRanges.size() != 1 || !datatype.singleValues.isEmpty()) {
            return QString();
        }
        const ValueRangeEntry *range = datatype.valueRanges.first();
        if (range->lower.code != range->upper.code ||
            (range->lower.code != UIntegerCode && range->lower.code != IntegerCode)) {
            return QString();
        }
        return QStringLiteral(" range %1 %2")
            .arg(datatypeValueToVariant(range->lower).toString(),
                 datatypeValueToVariant(range->upper).toString());
    }

    static QByteArray quoted(const QByteArray &text)
    {
        QByteArray escaped = text;
        escaped.replace('\\', "\\\\").replace('"', "\\\"");
        return '"' + escaped + '"';
    }

    static bool isPlainText(const QByteArray &text)
    {
        return std::all_of(text.begin(), text.end(),
                           [](char c) { return static_cast<unsigned char>(c) >= 0x20; });
    }

    void addEntry(quint16 index, quint32 subindex, const QString &access,
                  const VariableWrapper::Record &record, const QByteArray &payload,
                  const QString &range, bool topLevel)
    {
        if (!fits(index, payload.size())) {
            return;
        }
        const int width = payload.size();
        const bool whole = record.bitLength == quint32(width) * 8;
        if (record.type == StringCode && topLevel) {
            // A device sends a string up to its end, not padded to the longest it may hold.
            const int zero = payload.indexOf('\0');
            const QByteArray text = zero < 0 ? payload : payload.left(zero);
            if (isPlainText(text)) {
                m_out << "isdu " << index << ' ' << subindex << ' ' << access << " string "
                      << quoted(text) << " max " << qMax<quint32>(record.byteLength, text.size())
                      << '\n';
                return;
            }
        } else if (whole && (record.type == UIntegerCode || record.type == IntegerCode) &&
                   (width == 1 || width == 2 || width == 4 ||
                    (width == 3 && record.type == UIntegerCode))) {
            m_out << "isdu " << index << ' ' << subindex << ' ' << access << ' '
                  << (record.type == UIntegerCode ? 'u' : 'i') << width * 8 << " 0x"
                  << payload.toHex().toUpper() << range << '\n';
            return;
        }
        addOctets(index, subindex, access, payload);
    }

    void addOctets(quint16 index, quint32 subindex, const QString &access,
                   const QByteArray &payload)
    {
        if (!fits(index, payload.size())) {
            return;
        }
        m_out << "isdu " << index << ' ' << subindex << ' ' << access << " octets "
              << (payload.isEmpty() ? QByteArray("-") : payload.toHex().toUpper()) << '\n';
    }

    bool fits(quint16 index, int length)
    {
        if (length <= maxIsduLength) {
            return true;
        }
        m_out << "# index " << index << " left out: " << length << " octets, more than an ISDU"
              << " carries\n";
        return false;
    }

    QTextStream &m_out;
};

// The range a simulated Float32 swings over: the IODD's value range, or a modest one where
// the IODD leaves the whole of the type (a sine over ±3.4e38 would show nothing useful).
QString floatField(const RecordItemWrapper &item, bool sine)
{
    const bool typeRange = std::fabs(item.getLow()) >= 1e37 || std::fabs(item.getHigh()) >= 1e37;
    const double low = typeRange ? -100.0 : item.getLow();
    const double high = typeRange ? 100.0 : item.getHigh();
    return QStringLiteral("%1:%2:%3")
        .arg(sine ? QStringLiteral("fsine") : QStringLiteral("framp"))
        .arg(low, 0, 'g', 9)
        .arg(high, 0, 'g', 9);
}

// ":LOW:HIGH" for a number of whole octets that the simulator's bounded fields can carry: its
// value range, or the span of its single values where it has only these; empty otherwise.
QString integerBounds(const RecordItemWrapper &item)
{
    const quint32 type = item.getType();
    const quint32 bits = item.getBitLength();
    if ((type != RecordItemWrapper::UInteger && type != RecordItemWrapper::Integer) ||
        item.getBitOffset() % 8 != 0 || bits % 8 != 0 || bits == 0 || bits > 32) {
        return QString();
    }
    double low = item.getLow();
    double high = item.getHigh();
    if (!item.hasValueRange()) {
        if (item.getSingleValues().isEmpty()) {
            return QString();
        }
        low = std::numeric_limits<double>::infinity();
        high = -low;
        for (const auto &single : item.getSingleValues()) {
            const double value = single.first.toDouble();
            low = qMin(low, value);
            high = qMax(high, value);
        }
    }
    // The simulator reads a span with a negative end as signed numbers of the field's bits.
    const IntegerRange range = integerRange(bits, low < 0);
    if (!(low <= high) || low < double(range.lowest) || high > double(range.highest)) {
        return QString();
    }
    return QStringLiteral(":%1:%2").arg(qint64(low)).arg(qint64(high));
}

// The process data input as the simulator's fields, first octet first: the octets of a number
// move (a ramp or a sine over the octets the number spans), a Float32 swings within its range,
// a string counts up in decimal digits, the other octets are constant zero. Booleans stay
// still. A number with a value range or single values moves within them, so that the views
// show its values.
QString waveLayout(const ProcessDataItemWrapper &input, QString *error)
{
    const int length = int((input.getBitLength() + 7) / 8);
    if (length > maxProcessDataLength) {
        *error = QStringLiteral("process data input of %1 octets, more than %2")
                     .arg(length)
                     .arg(maxProcessDataLength);
        return QString();
    }
    // The octets each value spans, first octet first; values that share an octet move as
    // one number.
    struct Span
    {
        int first;
        int last;
        // The one value of the span; null where values share octets.
        const RecordItemWrapper *item;
        // The bounds of the span's number, see integerBounds().
        QString bounds;
    };
    QList<Span> spans;
    for (const RecordItemWrapper *item : input.getRecordItems()) {
        const quint32 type = item->getType();
        const quint32 top = item->getBitOffset() + item->getBitLength() - 1;
        const bool octetAligned = item->getBitOffset() % 8 == 0;
        const bool moves =
            type == RecordItemWrapper::UInteger || type == RecordItemWrapper::Integer ||
            ((type == RecordItemWrapper::Float32 || type == RecordItemWrapper::String ||
              type == RecordItemWrapper::OctetString) &&
             octetAligned);
        if (!moves || item->getBitLength() == 0 || top >= quint32(length) * 8) {
            continue;
        }
        spans.append({length - 1 - int(top / 8), length - 1 - int(item->getBitOffset() / 8), item,
                      integerBounds(*item)});
    }
    std::sort(spans.begin(), spans.end(),
              [](const Span &a, const Span &b) { return a.first < b.first; });
    QList<Span> moving;
    for (const Span &span : spans) {
        if (!moving.isEmpty() && span.first <= moving.last().last) {
            moving.last().last = qMax(moving.last().last, span.last);
            moving.last().item = nullptr;
            moving.last().bounds.clear();
        } else {
            moving.append(span);
        }
    }
    // A number whose valid range ends below its width moves in as many low octets as stay
    // within the range (at least one), the octets above stay zero: the views then show it.
    for (Span &span : moving) {
        if (!span.item || !span.bounds.isEmpty() ||
            (span.item->getType() != RecordItemWrapper::UInteger &&
             span.item->getType() != RecordItemWrapper::Integer) ||
            span.item->getBitOffset() % 8 != 0 || span.item->getLow() > 0) {
            continue;
        }
        int octets = 1;
        while (octets < span.last - span.first + 1 &&
               double(integerRange(quint32(8 * (octets + 1)), false).highest) <=
                   span.item->getHigh()) {
            ++octets;
        }
        span.first = span.last - octets + 1;
    }
    // The simulator's number fields hold one to four octets.
    QStringList fields;
    const auto addFields = [&fields](int octets, const QString &kind) {
        for (; octets > 0; octets -= 4) {
            fields.append(kind.arg(qMin(octets, 4) * 8));
        }
    };
    bool ramp = true;
    int next = 0;
    for (const Span &span : moving) {
        addFields(span.first - next, QStringLiteral("const:%1=0"));
        const int octets = span.last - span.first + 1;
        const quint32 type =
            span.item ? span.item->getType() : quint32(RecordItemWrapper::UInteger);
        if (type == RecordItemWrapper::Float32) {
            fields.append(floatField(*span.item, !ramp));
        } else if (type == RecordItemWrapper::String) {
            fields.append(QStringLiteral("text:%1").arg(octets));
        } else {
            addFields(octets,
                      (ramp ? QStringLiteral("ramp:%1") : QStringLiteral("sine:%1")) + span.bounds);
        }
        ramp = !ramp;
        next = span.last + 1;
    }
    addFields(length - next, QStringLiteral("const:%1=0"));
    return fields.join(',');
}

// The process data the sensor sends with its defaults: the first whose condition holds.
const ProcessDataItemWrapper *processDataItem(const IOLinkWrapper &model, bool output)
{
    const ProcessDataItemWrapper *first = nullptr;
    for (const ProcessDataWrapper *processData : model.getProcessDataWrappers()) {
        for (const ProcessDataItemWrapper *item : processData->getItems()) {
            if (item->isOutput() != output) {
                continue;
            }
            if (item->conditionApplies()) {
                return item;
            }
            first = first ? first : item;
        }
    }
    return first;
}

// What a sensor of this IODD would answer about itself, where the IODD leaves it open.
QMap<quint16, QString> identity(const IODeviceT &document)
{
    const DeviceIdentityT *device = document.profileBody.last()->deviceIdentity.last();
    const Slot<DeviceVariantT> &variants = device->deviceVariantCollection.last()->deviceVariant;
    const DeviceVariantT *variant =
        variants.isEmpty() ? Slot<DeviceVariantT>::prototype() : variants.at(0);
    QString productName = translated(document, variant->productName.last()->textId.value);
    if (productName.isEmpty()) {
        productName = translated(document, variant->name.last()->textId.value);
    }
    return {
        {16, device->vendorName.value},
        {17, translated(document, device->vendorText.last()->textId.value)},
        {18, productName},
        {19, variant->productId.value},
        {20, translated(document, variant->productText.last()->textId.value)},
        {21, QString::fromLatin1(fallbackSerialNumber)},
        {22, QString::fromLatin1(fallbackHardwareRevision)},
        {23, QString::fromLatin1(fallbackFirmwareRevision)},
    };
}

// Vendor and device id in the direct parameter page, as the sensor reports them at start-up.
void storeDirectParameterIds(const IODeviceT &document, VariableWrapper *page)
{
    const DeviceIdentityT *device = document.profileBody.last()->deviceIdentity.last();
    const uint vendorId = device->vendorId.value.toUInt();
    const uint deviceId = device->deviceId.value.toUInt();
    // Subindex n holds the page's octet n - 1: vendor id at octets 7 and 8, device id at 9-11.
    const QList<QPair<quint32, uint>> octets{{8, vendorId >> 8},
                                             {9, vendorId & 0xFF},
                                             {10, deviceId >> 16},
                                             {11, (deviceId >> 8) & 0xFF},
                                             {12, deviceId & 0xFF}};
    for (const auto &octet : octets) {
        const VariableWrapper::Record *record = page->findBySubindex(octet.first);
        if (record && record->type == UIntegerCode && record->bitLength == 8) {
            page->setValue(octet.second, octet.first);
        }
    }
}

// The single values of the system command variable: the commands the sensor accepts.
QStringList systemCommands(const VariableWrapper *command)
{
    QStringList codes;
    if (!command) {
        return codes;
    }
    for (const SingleValueEntry *single : command->getVariable()->datatype.singleValues) {
        codes.append(QStringLiteral("0x%1").arg(single->value.value.uinteger, 2, 16, QChar('0')));
    }
    return codes;
}

bool writeSensorFile(IOLinkWrapper &model, const QString &ioddPath, QTextStream &out,
                     QString *error)
{
    const IODeviceT &document = *model.getDocument();
    constexpr quint16 systemCommandIndex = 2;
    constexpr quint16 directParameterIndex = 0;

    // The last variable of an index is the one the device model keeps.
    QMap<quint16, VariableWrapper *> byIndex;
    for (VariableWrapper *wrapper : model.getVariableWrappers()) {
        byIndex.insert(wrapper->getIndex(), wrapper);
    }
    for (VariableWrapper *wrapper : byIndex) {
        storeDefaults(wrapper);
    }
    const QMap<quint16, QString> strings = identity(document);
    for (auto it = strings.begin(); it != strings.end(); ++it) {
        VariableWrapper *wrapper = byIndex.value(it.key());
        const bool given = wrapper && !wrapper->getValue(0).toString().trimmed().isEmpty();
        // Vendor name and product id name the IODD in the catalogue: they always come from its
        // identity; the other strings keep a default of the IODD.
        if (wrapper && (!given || it.key() == 16 || it.key() == 19) && !it.value().isEmpty()) {
            wrapper->setValue(it.value(), 0);
        }
    }
    if (VariableWrapper *page = byIndex.value(directParameterIndex)) {
        storeDirectParameterIds(document, page);
    }

    const ProcessDataItemWrapper *input = processDataItem(model, false);
    const ProcessDataItemWrapper *output = processDataItem(model, true);
    const QString layout = input ? waveLayout(*input, error) : QString();
    if (!error->isEmpty()) {
        return false;
    }
    const int outputLength = output ? int((output->getBitLength() + 7) / 8) : 0;
    if (outputLength > maxProcessDataLength) {
        *error = QStringLiteral("process data output of %1 octets, more than %2")
                     .arg(outputLength)
                     .arg(maxProcessDataLength);
        return false;
    }

    out << "# " << strings.value(16).simplified() << ' ' << strings.value(18).simplified()
        << ", simulated from " << QFileInfo(ioddPath).fileName().simplified() << '\n'
        << "# Written by parvella-iodd sensorfile; mavrosim --sensor FILE plays it.\n\n"
        << "pd-in " << layout << '\n'
        << "pd-out " << outputLength << '\n'
        << "pd-period 10000\n";
    QStringList commands = systemCommands(byIndex.value(systemCommandIndex));
    // A device that declares block parameterisation takes its download commands, which IODDs
    // seldom list among the system command's values.
    const QString blockParameter =
        document.deviceFunction()->features.last()->blockParameter.value.toLower();
    if (byIndex.contains(systemCommandIndex) && blockParameter == QLatin1String("true")) {
        for (const char *block : {"0x03", "0x04", "0x05", "0x06"}) {
            if (!commands.contains(block)) {
                commands.append(block);
            }
        }
    }
    if (!commands.isEmpty()) {
        out << "syscmd " << commands.join(' ') << '\n';
    }
    out << '\n';

    IsduLines lines(out);
    for (auto it = byIndex.begin(); it != byIndex.end(); ++it) {
        if (it.key() == systemCommandIndex && !commands.isEmpty()) {
            continue;
        }
        lines.addVariable(*it.value());
    }
    for (auto it = strings.begin(); it != strings.end(); ++it) {
        if (!byIndex.contains(it.key())) {
            lines.addString(it.key(), it.value());
        }
    }
    return true;
}

} // namespace

int runSensorFile(QStringList args, CommandLine::Failure *failure)
{
    const QString outPath = CommandLine::takeOption(args, "out", QString(), failure);
    if (failure->code != CommandLine::Success) {
        return failure->code;
    }
    if (args.size() != 1) {
        *failure = {CommandLine::UsageError,
                    args.isEmpty() ? QStringLiteral("expects IODD")
                                   : "expects one IODD, not \"" + args.join("\" \"") + '"'};
        return failure->code;
    }

    const CommandLine::QuietLog quiet;
    QString error;
    const std::unique_ptr<IOLinkWrapper> model =
        loadDeviceModel(args.first(), QStringLiteral("en"), &error);
    if (!model) {
        *failure = {CommandLine::UnreadableInput, error};
        return failure->code;
    }
    QString text;
    QTextStream out(&text);
    if (!writeSensorFile(*model, args.first(), out, &error)) {
        *failure = {CommandLine::UnreadableInput, args.first() + ": " + error};
        return failure->code;
    }
    out.flush();
    if (outPath.isEmpty()) {
        CommandLine::printLine(text.chopped(1));
        return CommandLine::Success;
    }
    if (WholeFile::write(outPath, text.toUtf8(), &error) != WholeFile::Written) {
        *failure = {CommandLine::UnreadableInput,
                    outPath + QStringLiteral(": cannot be written: ") + error};
        return failure->code;
    }
    return CommandLine::Success;
}
