/*
 * Turns the outcomes of a job into the counts, status words and JSON that messages and views are
 * made from. toJson() writes one object per outcome, puts its state into words with statusName()
 * and adds the fields that belong to the kind of job. parametersNotInFile() starts from the scope
 * instead of the file, and so finds what a walk over the file's entries cannot show.
 */
#include "parametersets/parametersetreport.h"

#include "parametersets/parameterscope.h"
#include "parametersets/parameterset.h"
#include "parametersets/parametervalues.h"

#include <QJsonArray>

#include <algorithm>

// The words are not translated, so a reader of the JSON can compare them. There is no default
// branch, which lets a compiler warn of a status without a word; the empty string is for values
// outside the enum.
QString ParameterOutcome::statusName(Status status)
{
    switch (status) {
    case Written:
        return QStringLiteral("written");
    case Unchanged:
        return QStringLiteral("unchanged");
    case WouldWrite:
        return QStringLiteral("would write");
    case Refused:
        return QStringLiteral("refused");
    case NotWritten:
        return QStringLiteral("not written");
    case DiffersAfter:
        return QStringLiteral("differs after writing");
    case NotInIodd:
        return QStringLiteral("not in IODD");
    case Invalid:
        return QStringLiteral("invalid");
    case Unreadable:
        return QStringLiteral("unreadable");
    case ReadOnly:
        return QStringLiteral("read-only");
    case NotInFile:
        return QStringLiteral("not in file");
    case Differs:
        return QStringLiteral("differs");
    }
    return QString();
}

QList<ParameterOutcome> parametersNotInFile(const ParameterScope &scope, const ParameterSet &file,
                                            const ParameterValues &values)
{
    QList<ParameterOutcome> missing;
    for (const ParameterTarget &target : scope.getTargets()) {
        // The presence of an entry is what counts: a parameter that could not be read at the
        // backup still has one and is not missing.
        if (!file.find(target.index, target.subindex)) {
            missing.append({target.index, target.subindex, target.id,
                            values.name(target, target.subindex), ParameterOutcome::NotInFile});
        }
    }
    return missing;
}

int ParameterSetReport::count(ParameterOutcome::Status status) const
{
    return int(std::count_if(outcomes.begin(), outcomes.end(),
                             [status](const ParameterOutcome &o) { return o.status == status; }));
}

QJsonObject ParameterSetReport::toJson() const
{
    // Indexed by kind, so the words must stay in the order of the Kind enum.
    static const char *const kinds[] = {"backup", "restore", "compare"};
    QJsonArray parameters;
    for (const ParameterOutcome &outcome : outcomes) {
        QJsonObject object{{"index", outcome.index},
                           {"subindex", outcome.subindex},
                           {"id", outcome.id},
                           {"name", outcome.name},
                           {"status", ParameterOutcome::statusName(outcome.status)}};
        // Empty texts are left out, so a reader must expect each of these four keys to be absent
        // at times.
        const auto add = [&object](const char *key, const QString &text) {
            if (!text.isEmpty()) {
                object.insert(key, text);
            }
        };
        add("expected", outcome.expected);
        add("sensor", outcome.sensor);
        add("readBack", outcome.readBack);
        add("reason", outcome.reason);
        parameters.append(object);
    }
    QJsonObject report{
        {"operation", kinds[kind]}, {"port", port},       {"file", file},
        {"complete", complete},     {"message", message}, {"parameters", parameters}};
    if (kind == Compare) {
        report.insert("against", against);
    }
    if (kind == Restore) {
        report.insert("dryRun", dryRun);
        report.insert("blockParameterisation", blockParameterisation);
        // The key is there for each restore, with null when no set was kept.
        report.insert("keptSet", keptSet.isEmpty() ? QJsonValue() : QJsonValue(keptSet));
        report.insert("sensorUnchanged", sensorUnchanged);
    }
    return report;
}
