#pragma once

// Sensors for the parameter set tests (see simulatedioddsensor.h) and what the tests change on
// them.

#include "../devices/simulatedioddsensor.h"

#include "parametersets/parameterset.h"

#include <QString>
#include <QtTest>

namespace ParameterSetTest {

inline QString demoIodd()
{
    return QStringLiteral(PARVELLA_BINARY_DIR "/demo/Norvane-SmartSensor-20261222-IODD1.1.xml");
}

inline QString corpusIodd(const QString &relative)
{
    return QStringLiteral(PARVELLA_SHARED_DIR "/iodd-corpus/") + relative;
}

// Changes up to wanted parameters of the set on the sensor's side, each to a value the sensor
// takes: a bit of its last octet turned over (an empty string gets a letter). Device Access Locks
// stays as it is, and so does a parameter whose value the sensor would not take back (a default
// outside the range its IODD gives). Returns the entries changed.
inline QList<const ParameterSetEntry *> changeParameters(SimulatedIoddSensor &sensor,
                                                         const ParameterSet &set, int wanted)
{
    QList<const ParameterSetEntry *> changed;
    for (const ParameterSetEntry &entry : set.entries) {
        if (changed.size() == wanted) {
            break;
        }
        if (!entry.isRestorable() || entry.index == 12 ||
            sensor.change(entry.index, entry.subindex, entry.octets) != 0) {
            continue;
        }
        // An empty string gets a letter.
        QList<QByteArray> candidates{QByteArray("X")};
        if (!entry.octets.isEmpty()) {
            candidates.clear();
            for (int bit = 0; bit < 8; ++bit) {
                QByteArray octets = entry.octets;
                octets[octets.size() - 1] = char(octets.at(octets.size() - 1) ^ (1 << bit));
                candidates << octets;
            }
        }
        for (const QByteArray &octets : candidates) {
            if (sensor.change(entry.index, entry.subindex, octets) == 0) {
                changed.append(&entry);
                break;
            }
        }
    }
    return changed;
}

// Runs a job of the parameter sets to its end.
template<class Job>
bool runJob(Job &job, int timeoutMs = 120000)
{
    bool done = false;
    QObject::connect(&job, &Job::finished, [&done] { done = true; });
    job.start();
    return QTest::qWaitFor([&done] { return done; }, timeoutMs);
}

// The octets (or the error) of every entry, by index and subindex: what two sets must share.
inline QMap<QPair<int, int>, QByteArray> octetsOf(const ParameterSet &set)
{
    QMap<QPair<int, int>, QByteArray> octets;
    for (const ParameterSetEntry &entry : set.entries) {
        octets.insert({entry.index, entry.subindex},
                      entry.error.isEmpty() ? entry.octets : "error: " + entry.error.toUtf8());
    }
    return octets;
}

} // namespace ParameterSetTest
