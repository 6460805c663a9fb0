#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class IOLinkWrapper;
class VariableWrapper;

// The IO-Link system command variable and the commands of block parameterisation.
namespace BlockCommand {
constexpr quint16 SystemCommandIndex = 2;
constexpr quint8 ParamDownloadStart = 0x03;
constexpr quint8 ParamDownloadEnd = 0x04;
constexpr quint8 ParamDownloadStore = 0x05;
constexpr quint8 ParamBreak = 0x06;
// "ParamDownloadStart" and so on; empty for another command.
QString name(quint8 command);
} // namespace BlockCommand

// One parameter of a set: a variable of the device model, whole (subindex 0) or one item.
struct ParameterTarget
{
    // Guarded: the device model goes when the sensor is disconnected.
    QPointer<VariableWrapper> variable;
    quint16 index = 0;
    quint8 subindex = 0;
    QString id;
    // Why the parameter cannot be read; empty when it can.
    QString unreadable;
};

// What of a sensor its parameter set holds, by its IODD: every variable that can be read and
// written back, in the IODD's order (not the system command, not the direct parameter page
// with the communication parameters and the ids); a record whole where all its items can be
// read, else its writable items one by one. It also tells how the IODD lets a set be written:
// inside block parameterisation or one write after another, and whether the sensor has access
// locks.
class ParameterScope
{
public:
    static constexpr quint16 AccessLocksIndex = 12;

    explicit ParameterScope(const IOLinkWrapper &model);

    const QList<ParameterTarget> &getTargets() const { return m_targets; }
    const ParameterTarget *find(quint16 index, quint8 subindex) const;

    // The IODD declares block parameterisation: its Features say blockParameter, or its
    // V_SystemCommand offers ParamDownloadStart, ParamBreak and an end of the download.
    bool hasBlockParameterisation() const { return m_block; }
    // ParamDownloadStore where the IODD offers it or the sensor keeps a data storage, else
    // ParamDownloadEnd.
    quint8 getBlockEndCommand() const { return m_blockEnd; }

    // The IODD has Device Access Locks; the parameter set writes it after everything else.
    bool hasAccessLocks() const { return m_accessLocks; }
    // Device Access Locks with these octets lock the parameters against writes (its
    // "Parameter access" flag, bit 0).
    static bool isParameterAccessLocked(const QByteArray &locks);

private:
    void findBlockParameterisation(const IOLinkWrapper &model);
    void addVariable(VariableWrapper *wrapper);

    QList<ParameterTarget> m_targets;
    bool m_block = false;
    quint8 m_blockEnd = BlockCommand::ParamDownloadEnd;
    bool m_accessLocks = false;
};
