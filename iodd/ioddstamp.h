#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

// What the Stamp of an IODD file says about the file. The checker that released the file wrote
// into the Stamp's crc attribute the CRC-32 (the zip polynomial) of the file's bytes with that
// attribute's value left empty. The same sum today means the file is the one released; the
// same sum after undoing a line-end conversion means only its line ends were changed on the
// way (an archive tool or a version control system converted them).
class IoddStamp
{
    Q_GADGET
    Q_PROPERTY(QString state READ getStateName CONSTANT)
    Q_PROPERTY(bool hasStoredCrc READ hasStoredCrc CONSTANT)
    Q_PROPERTY(quint32 storedCrc READ getStoredCrc CONSTANT)
    Q_PROPERTY(bool hasComputedCrc READ hasComputedCrc CONSTANT)
    Q_PROPERTY(quint32 computedCrc READ getComputedCrc CONSTANT)
    Q_PROPERTY(QString checkerName READ getCheckerName CONSTANT)
    Q_PROPERTY(QString checkerVersion READ getCheckerVersion CONSTANT)

public:
    enum class State
    {
        // No Stamp element with a crc attribute (or the file could not be read).
        None,
        Intact,
        LineEndsChanged,
        // The sum agrees in no way, or the stored value is no 32-bit number.
        Modified,
    };

    // The check of a file's bytes, as they are on disk. Handles UTF-8 and other encodings that
    // keep ASCII as single bytes, and UTF-16 in either byte order.
    static IoddStamp check(const QByteArray &bytes);
    // The same for a file; an unreadable file has no stamp, getReadError() says why.
    static IoddStamp checkFile(const QString &path);

    // "intact", "line-ends-changed", "modified" or "none".
    static QString stateName(State state);

    State getState() const { return m_state; }
    QString getStateName() const { return stateName(m_state); }
    // The value the crc attribute holds, when it is a 32-bit number.
    bool hasStoredCrc() const { return m_hasStoredCrc; }
    quint32 getStoredCrc() const { return m_storedCrc; }
    // The sum of the bytes as they are, the attribute's value left empty; there is none
    // without a crc attribute.
    bool hasComputedCrc() const { return m_hasComputedCrc; }
    quint32 getComputedCrc() const { return m_computedCrc; }
    // The name and version attributes of the Stamp's Checker element; empty without one.
    QString getCheckerName() const { return m_checkerName; }
    QString getCheckerVersion() const { return m_checkerVersion; }
    QString getReadError() const { return m_readError; }

    // The CRC-32 of the zip format, as zlib computes it.
    static quint32 crc32(const QByteArray &bytes);

private:
    State m_state = State::None;
    bool m_hasStoredCrc = false;
    quint32 m_storedCrc = 0;
    bool m_hasComputedCrc = false;
    quint32 m_computedCrc = 0;
    QString m_checkerName;
    QString m_checkerVersion;
    QString m_readError;
};

Q_DECLARE_METATYPE(IoddStamp)
