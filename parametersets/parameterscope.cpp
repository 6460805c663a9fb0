#include "parametersets/parameterscope.h"

#include "devicemodel/iolinkwrapper.h"
#include "iodd/iodevicet.h"
#include "iodd/variable.h"
#include "variables/variablewrapper.h"

#include <QCoreApplication>
#include <QHash>

namespace {

constexpr quint16 DirectParameterPageIndex = 0;

bool isTrue(const QString &text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString BlockCommand::name(quint8 command)
{
    switch (command) {
    case ParamDownloadStart:
        return QStringLiteral("ParamDownloadStart");
    case ParamDownloadEnd:
        return QStringLiteral("ParamDownloadEnd");
    case ParamDownloadStore:
        return QStringLiteral("ParamDownloadStore");
    case ParamBreak:
        return QStringLiteral("ParamBreak");
    default:
        return QString();
    }
}

ParameterScope::ParameterScope(const IOLinkWrapper &model)
{
    // The model keeps the last variable of an index; so does the set.
    QHash<quint16, VariableWrapper *> lastOfIndex;
    for (VariableWrapper *wrapper : model.getVariableWrappers()) {
        lastOfIndex.insert(wrapper->getIndex(), wrapper);
    }
    for (VariableWrapper *wrapper : model.getVariableWrappers()) {
        if (lastOfIndex.value(wrapper->getIndex()) == wrapper) {
            addVariable(wrapper);
        }
    }
    m_accessLocks = lastOfIndex.contains(AccessLocksIndex);
    findBlockParameterisation(model);
}

void ParameterScope::addVariable(VariableWrapper *wrapper)
{
    const quint16 index = wrapper->getIndex();
    if (index == DirectParameterPageIndex || index == BlockCommand::SystemCommandIndex ||
        !wrapper->isReadable() || !wrapper->isWritable()) {
        return;
    }
    const Variable *variable = wrapper->getVariable();
    const ParameterTarget whole{wrapper, index, 0, wrapper->getId(), QString()};
    if (variable->value->code != OtherCode) {
        m_targets.append(whole);
        return;
    }
    bool allReadable = true;
    bool anyWritable = false;
    for (const myRecordItem *item : variable->recordItems) {
        const QString access = item->accessRights.toLower();
        allReadable = allReadable && access != QLatin1String("wo");
        anyWritable = anyWritable || access != QLatin1String("ro");
    }
    if (!anyWritable) {
        return;
    }
    if (allReadable) {
        m_targets.append(whole);
        return;
    }
    if (!wrapper->hasSubindexAccess()) {
        ParameterTarget unreadable = whole;
        unreadable.unreadable = QCoreApplication::translate(
            "ParameterScope", "a write-only item keeps the record from being read whole");
        m_targets.append(unreadable);
        return;
    }
    for (const myRecordItem *item : variable->recordItems) {
        if (item->accessRights.toLower() == QLatin1String("rw")) {
            m_targets.append({wrapper, index, quint8(item->subindex), wrapper->getId(), QString()});
        }
    }
}

void ParameterScope::findBlockParameterisation(const IOLinkWrapper &model)
{
    VariableWrapper *command = nullptr;
    for (VariableWrapper *wrapper : model.getVariableWrappers()) {
        if (wrapper->getIndex() == BlockCommand::SystemCommandIndex && wrapper->isWritable()) {
            command = wrapper;
        }
    }
    if (!command) {
        return;
    }
    QList<quint32> offered;
    for (const SingleValueEntry *single : command->getVariable()->datatype.singleValues) {
        offered.append(quint32(single->value.value.uinteger));
    }
    const FeaturesT *features = model.getDocument()->deviceFunction()->features.last();
    const bool offersDownload = offered.contains(BlockCommand::ParamDownloadStart) &&
                                offered.contains(BlockCommand::ParamBreak) &&
                                (offered.contains(BlockCommand::ParamDownloadEnd) ||
                                 offered.contains(BlockCommand::ParamDownloadStore));
    m_block = offersDownload || isTrue(features->blockParameter.value);
    if (offered.contains(BlockCommand::ParamDownloadStore)) {
        m_blockEnd = BlockCommand::ParamDownloadStore;
    } else if (!offered.contains(BlockCommand::ParamDownloadEnd) &&
               isTrue(features->dataStorage.value)) {
        m_blockEnd = BlockCommand::ParamDownloadStore;
    }
}

const ParameterTarget *ParameterScope::find(quint16 index, quint8 subindex) const
{
    for (const ParameterTarget &target : m_targets) {
        if (target.index == index && target.subindex == subindex) {
            return &target;
        }
    }
    return nullptr;
}

bool ParameterScope::isParameterAccessLocked(const QByteArray &locks)
{
    return !locks.isEmpty() && (quint8(locks.back()) & 0x01);
}
