#include "iodd/standardvariableids.h"

namespace {

struct Renamed
{
    const char *schema101;
    const char *schema11;
};

// Index 24, 40 and 41 in both schemas; only the names changed.
constexpr Renamed renamedStandardVariables[] = {
    {"V_ApplicationSpecificName", "V_ApplicationSpecificTag"},
    {"V_ProcessDataIn", "V_ProcessDataInput"},
    {"V_ProcessDataOut", "V_ProcessDataOutput"},
};

} // namespace

QString currentStandardVariableId(const QString &id)
{
    for (const Renamed &renamed : renamedStandardVariables) {
        if (id == QLatin1String(renamed.schema101)) {
            return QLatin1String(renamed.schema11);
        }
    }
    return id;
}
