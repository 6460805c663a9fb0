#pragma once

// A simulated adapter started in-process for one test, registered as a COM port of the library.

#include "mavrocomm.h"
#include "mavrosim/simulator.h"

#include <QByteArray>
#include <QString>
#include <QtTest>

#include <memory>
#include <string>

// Short delays keep the tests quick; the waits of the library itself stay as they are.
inline mavrosim::Options quickOptions()
{
    mavrosim::Options options;
    options.adapter.portDelayMs = 20;
    options.adapter.isduBusyMs = 5;
    options.adapter.pdOutDelayMs = 5;
    return options;
}

class SimulatedAdapter
{
public:
    explicit SimulatedAdapter(uint8_t port, mavrosim::Options options = quickOptions())
        : port(port)
        , simulator(std::make_unique<mavrosim::Simulator>(std::move(options)))
    {
        std::string error;
        started = simulator->start(error);
        if (!started) {
            qWarning("simulator did not start: %s", error.c_str());
            return;
        }
        char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
        started = comm_SetPortDevice(port, simulator->getDevicePath().c_str(), text) == 0;
    }

    ~SimulatedAdapter()
    {
        simulator->stop();
        char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
        // A test that failed half-way may have left the port open, and an open port keeps
        // its path; closing a port that is not open costs nothing.
        mst_Disconnect(port, text);
        comm_SetPortDevice(port, nullptr, text);
    }

    bool isStarted() const { return started; }
    mavrosim::Simulator &sim() { return *simulator; }
    QString devicePath() const { return QString::fromStdString(simulator->getDevicePath()); }

    void setFaults(const std::function<void(mavrosim::Faults &)> &change)
    {
        mavrosim::Faults faults = simulator->getFaults();
        change(faults);
        simulator->setFaults(faults);
    }

    QByteArray parameter(uint8_t id)
    {
        QByteArray value;
        simulator->withAdapter([&](mavrosim::Adapter &adapter) {
            const mavrosim::Bytes bytes = adapter.getParameter(id);
            value = QByteArray(reinterpret_cast<const char *>(bytes.data()),
                               static_cast<int>(bytes.size()));
        });
        return value;
    }

    QByteArray lastRequest() const { return lastOf(&mavrosim::Exchange::request); }
    QByteArray lastConfirmation() const { return lastOf(&mavrosim::Exchange::confirmation); }

    const uint8_t port;

private:
    QByteArray lastOf(mavrosim::Bytes mavrosim::Exchange::*part) const
    {
        const auto exchanges = simulator->getExchanges();
        if (exchanges.empty()) {
            return QByteArray();
        }
        const mavrosim::Bytes &bytes = exchanges.back().*part;
        return QByteArray(reinterpret_cast<const char *>(bytes.data()),
                          static_cast<int>(bytes.size()));
    }

    std::unique_ptr<mavrosim::Simulator> simulator;
    bool started = false;
};

inline QByteArray bytesOf(const mavrosim::Bytes &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<int>(bytes.size()));
}

// A simulated adapter connected with mst_Connect, its port in state 5 when asked to operate;
// disconnected again at the end of the test.
class ConnectedAdapter
{
public:
    ConnectedAdapter(uint8_t port, bool operate, mavrosim::Options options = quickOptions())
        : adapter(port, std::move(options))
    {
        if (!adapter.isStarted()) {
            return;
        }
        link = mst_Connect(port, port, text);
        uint8_t state = 0;
        ready = link == port && (!operate || mst_SetOperatingMode(link, 5, 5, &state, text) == 0);
    }
    ~ConnectedAdapter()
    {
        if (link >= 0) {
            mst_Disconnect(static_cast<uint16_t>(link), text);
        }
    }

    SimulatedAdapter adapter;
    int16_t link = -1;
    bool ready = false;
    char text[MAVROCOMM_ERROR_TEXT_SIZE] = {};
};
