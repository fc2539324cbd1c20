#pragma once
// A channel delegate that records what it hears, answering the methods the
// test chooses. Called on the main thread only, like the tests that read it.

#include <optional>
#include <string>
#include <vector>

#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"

class MqttRecordingDelegate : public JarvoSmartMQTTChannelDelegate {
public:
    struct Message {
        JarvoSmartResponseMessageModel model;
        std::string topic;
    };

    bool answersState { true };
    bool answersMessages { true };
    // Changes the model it is handed, to show that others get their own.
    std::optional<std::string> overwriteDevId;

    std::vector<std::int64_t> states;
    std::vector<std::optional<NSError>> errors;
    std::vector<Message> messages;

    bool respondsTo_mqttChannel_connectState_error() const override { return answersState; }
    void mqttChannel_connectState_error(JarvoSmartMQTTChannel&, std::int64_t state,
        const std::optional<NSError>& error) override
    {
        states.push_back(state);
        errors.push_back(error);
    }

    bool respondsTo_mqttChannel_didReceiveMessage_topic() const override { return answersMessages; }
    void mqttChannel_didReceiveMessage_topic(JarvoSmartMQTTChannel&, JarvoSmartResponseMessageModel& message,
        const std::string& topic) override
    {
        messages.push_back({ message, topic });
        if (overwriteDevId)
            message.setDevId(*overwriteDevId);
    }

    std::size_t count(std::int64_t state) const
    {
        std::size_t n = 0;
        for (auto s : states)
            n += s == state;
        return n;
    }
};
