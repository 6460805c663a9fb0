// Fuzz target for the simulated adapter's side: the input is the byte stream of requests, cut
// into telegrams and answered by a fresh adapter with the built-in sensor.

#include "mavrosim/adapter.h"
#include "mavrosim/telegram.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const mavrosim::SensorConfig sensor = mavrosim::defaultSensorConfig();
    mavrosim::AdapterOptions options;
    options.portDelayMs = 3;
    options.isduBusyMs = 2;
    options.pdOutDelayMs = 2;
    mavrosim::Adapter adapter(options, &sensor);
    mavrosim::RequestAssembler assembler;

    // The first byte cuts the stream into chunks, as reads from the terminal would.
    const size_t chunk = size > 0 ? data[0] % 16 + 1 : 1;
    int64_t now = 0;
    for (size_t offset = size > 0 ? 1 : 0; offset < size; offset += chunk) {
        assembler.feed(data + offset, std::min(chunk, size - offset));
        mavrosim::Request request;
        mavrosim::Bytes dropped;
        for (;;) {
            const auto outcome = assembler.next(request, dropped);
            if (outcome == mavrosim::RequestAssembler::Outcome::NeedMore) {
                break;
            }
            if (outcome != mavrosim::RequestAssembler::Outcome::Complete) {
                continue;
            }
            const mavrosim::Reply reply = adapter.handle(request, now);
            now += 1;
            // Every answer must fit a telegram: its length byte carries payload + 2.
            if (reply.payload.size() > 253 || (reply.code & 0x80) == 0) {
                std::abort();
            }
            const mavrosim::Bytes telegram =
                mavrosim::frameTelegram(reply.channel, reply.code, reply.payload);
            if (telegram[0] != reply.payload.size() + 2) {
                std::abort();
            }
        }
    }
    return 0;
}
