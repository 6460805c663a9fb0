#include "devices/sensoridentification.h"

#include "communication/librarycallwatch.h"
#include "devices/logcategory.h"
#include "mavrocomm.h"

#include <QDebug>

#include <optional>

namespace {

// Adapters with this maker's USB bridge sometimes miss the first search after being plugged.
const QString retriedManufacturer = QStringLiteral("FTDI");

QString textOf(const char *errorText)
{
    return QString::fromLocal8Bit(errorText);
}

// Marks one library call in the watch, when there is one.
class WatchedCall
{
public:
    WatchedCall(LibraryCallWatch *watch, int budgetMs)
    {
        if (watch) {
            m_call.emplace(*watch, budgetMs);
        }
    }

private:
    std::optional<LibraryCallWatch::Call> m_call;
};

} // namespace

SensorIdentity SensorIdentification::identify(int portNumber, const QString &manufacturer,
                                              LibraryCallWatch *watch)
{
    SensorIdentity identity;
    if (portNumber < 0 || portNumber > MAVROCOMM_MAX_COM_PORT) {
        return identity;
    }
    char errorText[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    const auto port = static_cast<uint8_t>(portNumber);
    int16_t link = -1;
    {
        const WatchedCall call(watch, LibraryCallWatch::SearchBudgetMs);
        link = mst_Connect(port, port, errorText);
    }
    if (link < 0 && manufacturer == retriedManufacturer) {
        const WatchedCall call(watch, LibraryCallWatch::SearchBudgetMs);
        link = mst_Connect(port, port, errorText);
    }
    if (link < 0) {
        qCDebug(lcDevices) << Q_FUNC_INFO << "No adapter on port" << portNumber
                           << textOf(errorText);
        return identity;
    }
    identity.adapterAnswered = true;
    const auto linkNumber = static_cast<uint16_t>(link);

    MstConfig config = {};
    int16_t result = 0;
    {
        const WatchedCall call(watch, LibraryCallWatch::ConfigBudgetMs);
        result = mst_GetConfig(linkNumber, &config, errorText);
    }
    if (result != 0) {
        qCDebug(lcDevices) << Q_FUNC_INFO << textOf(errorText);
        mst_Disconnect(linkNumber, errorText);
        return identity;
    }
    qCInfo(lcDevices) << "IOLink config:"
                      << "vendor id" << config.vendorId << "device id" << config.deviceId
                      << "revision id" << static_cast<int>(config.revisionId);

    uint8_t state = 0;
    {
        const WatchedCall call(watch, LibraryCallWatch::OperatingModeBudgetMs);
        result = mst_SetOperatingMode(linkNumber, 5, 5, &state, errorText);
    }
    if (result != 0) {
        qCDebug(lcDevices) << Q_FUNC_INFO << textOf(errorText);
        mst_Disconnect(linkNumber, errorText);
        return identity;
    }

    identity.identified = true;
    const struct
    {
        quint16 index;
        QString SensorIdentity::*field;
        const char *label;
    } reads[] = {
        {16, &SensorIdentity::vendorName, "- Vendor name:"},
        {19, &SensorIdentity::productId, "- Product id:"},
        {18, &SensorIdentity::productName, "- Product name:"},
        {21, &SensorIdentity::serialNumber, "- Serial number:"},
        {22, &SensorIdentity::hardwareRevision, "- Hardware revision:"},
        {23, &SensorIdentity::firmwareRevision, "- Firmware revision:"},
    };
    for (const auto &read : reads) {
        QString failure;
        identity.*read.field = readIdString(linkNumber, read.index, 0, watch, &failure);
        qCInfo(lcDevices) << read.label << identity.*read.field;
        if (!failure.isEmpty()) {
            identity.failedReads << QStringLiteral("%1: %2").arg(read.index).arg(failure);
        }
    }

    {
        const WatchedCall call(watch, LibraryCallWatch::OperatingModeBudgetMs);
        mst_SetOperatingMode(linkNumber, 0, 0, &state, errorText);
    }
    const WatchedCall call(watch, LibraryCallWatch::OperatingModeBudgetMs);
    mst_Disconnect(linkNumber, errorText);
    return identity;
}

QString SensorIdentification::readIdString(quint16 link, quint16 index, quint8 subindex,
                                           LibraryCallWatch *watch, QString *failure)
{
    char errorText[MAVROCOMM_ERROR_TEXT_SIZE] = {};
    uint8_t buffer[256] = {};
    uint16_t isduError = 0;
    for (int attempt = 1; attempt <= IdReadAttempts; ++attempt) {
        isduError = 0;
        int16_t result = 0;
        {
            const WatchedCall call(watch, LibraryCallWatch::IsduBudgetMs);
            result =
                mst_ReadOD(link, index, subindex, buffer, sizeof buffer, &isduError, errorText);
        }
        if (result >= 0) {
            if (lcDevices().isDebugEnabled()) {
                qCDebug(lcDevices) << "Reading ID:" << index << subindex << "successfully";
            }
            const auto *data = reinterpret_cast<const char *>(buffer);
            return QString::fromLatin1(data, static_cast<int>(qstrnlen(data, result)));
        }
        qCCritical(lcDevices) << "Can't read ID " << index << subindex << ":" << result
                              << textOf(errorText);
        qCCritical(lcDevices) << "Failed" << attempt << " times, retrying to read ID " << index
                              << subindex;
    }
    if (failure && isduError == 0) {
        *failure = textOf(errorText);
    }
    return QString();
}
