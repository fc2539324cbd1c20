// MQTT payloads from the broker: the envelope decoders take any bytes, and
// what opens must seal and open again to the same envelope.

#include "sdk/base/core/JVCoreMQModel.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

int mqttEnvelope(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        JarvoSmartCore::setAppKey_imageData("fuzzkey", "fuzzsecret", Bytes());
        return true;
    }();
    (void)ready;
    Bytes payload(data, data + size);
    for (const char* topic : { "smart/mb/in/dev1", "m/dg/g1", "m/ug/42", "m/m/i/dev1" }) {
        for (const char* key : { "0123456789abcdef", "" }) {
            (void)JVCoreMQModel::decode(payload, topic, key, 2.2);
            (void)JVCoreMQModel::decodeDataChannel(payload, topic, key);
            auto channel = JVCoreMQModel::channelOfTopic(topic);
            auto opened = JVCoreMQModel::open(payload, channel, key);
            if (!opened)
                continue;
            auto again = JVCoreMQModel::seal(*opened, channel, key);
            if (!again)
                continue;
            auto reopened = JVCoreMQModel::open(*again, channel, key);
            JV_FUZZ_CHECK(reopened && reopened->meta == opened->meta && reopened->body == opened->body);
        }
    }
    return 0;
}

} // namespace jvfuzz
