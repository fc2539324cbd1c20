// Decoded reports handed to the channel's listeners per second, in
// process: the session's message callback (decode, replay check) and the
// main-queue hand-over to every delegate, with no broker in between.

#include <benchmark/benchmark.h>

#include "platform/foundation/Dispatch.h"
#include "sdk/base/core/JVCoreMQModel.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"

namespace {

constexpr const char* kDevId = "bf0123456789abcdef";
constexpr const char* kLocalKey = "0123456789abcdef";
constexpr int kBatch = 1000;

// A session that is connected at once and answers every subscribe.
class LoopSession : public JVMQTTClientSession {
public:
    LoopSession(Options options, std::shared_ptr<DispatchQueue> queue) : m_options(std::move(options)), m_queue(std::move(queue)) {}
    void setDelegate(std::weak_ptr<JVMQTTClientSessionDelegate> delegate) override { m_delegate = std::move(delegate); }
    void connect() override
    {
        m_status = Status::Connected;
        m_queue->async([this] {
            if (auto d = m_delegate.lock())
                d->handleEvent(*this, 0, std::nullopt);
        });
    }
    void close() override { m_status = Status::Closed; }
    Status status() const override { return m_status; }
    const Options& options() const override { return m_options; }
    void subscribe(const std::string&, int, Completion completion) override
    {
        m_queue->async([completion] { completion(std::nullopt); });
    }
    void unsubscribe(const std::string&, Completion completion) override
    {
        m_queue->async([completion] { completion(std::nullopt); });
    }
    std::uint16_t publish(const Bytes&, const std::string&, int, bool, Completion completion) override
    {
        m_queue->async([completion] { completion(std::nullopt); });
        return 1;
    }
    // Hands a message to the channel as the library's thread would.
    void deliver(const Bytes& payload, const std::string& topic)
    {
        if (auto d = m_delegate.lock())
            d->newMessage(*this, payload, topic, 1, false, 1);
    }

private:
    Options m_options;
    std::shared_ptr<DispatchQueue> m_queue;
    std::weak_ptr<JVMQTTClientSessionDelegate> m_delegate;
    std::atomic<Status> m_status { Status::Created };
};

class CountingDelegate : public JarvoSmartMQTTChannelDelegate {
public:
    bool respondsTo_mqttChannel_didReceiveMessage_topic() const override { return true; }
    void mqttChannel_didReceiveMessage_topic(JarvoSmartMQTTChannel&, JarvoSmartResponseMessageModel& message,
        const std::string&) override
    {
        if (message.message()["dps"].isDictionary())
            ++received;
    }
    std::size_t received { 0 };
};

Bytes sealedReport(std::int64_t s)
{
    JVCoreMQModel::Envelope envelope;
    envelope.direction = JVCoreMQModel::Direction::ToApp;
    envelope.meta = Value::dict({ { "devId", kDevId }, { "protocol", 4 }, { "pv", "2.2" }, { "t", 1'700'000'000 },
        { "s", s } });
    envelope.body = Value::dict({ { "devId", kDevId },
        { "dps", Value::dict({ { "1", s % 2 == 0 }, { "2", s % 1000 } }) } });
    return *JVCoreMQModel::seal(envelope, kDevId, kLocalKey);
}

void BM_ReportToListeners(benchmark::State& state)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    const int listeners = int(state.range(0));
    std::shared_ptr<LoopSession> session;
    auto channel = JarvoSmartMQTTChannel::create();
    channel->setHostResolver({ [](const std::string&) -> std::optional<std::string> { return "127.0.0.1"; },
        [](const std::string&) {} });
    channel->setSessionFactory([&](JVMQTTClientSession::Options options, std::shared_ptr<DispatchQueue> queue) {
        session = std::make_shared<LoopSession>(std::move(options), std::move(queue));
        return session;
    });
    std::vector<std::shared_ptr<CountingDelegate>> delegates;
    for (int i = 0; i < listeners; ++i) {
        delegates.push_back(std::make_shared<CountingDelegate>());
        channel->addDelegate(delegates.back());
    }
    JarvoSmartMQTTConfigModel config;
    config.setClientId("iOS_bench_client");
    config.setMbHost("mqtt.bench.local");
    config.setPort(8883);
    channel->startConnectToHostWithMqttConfig(config);
    if (!NSRunLoop::runUntil([&] { return channel->isConnected(); }, 30)) {
        state.SkipWithError("the channel did not connect");
        return;
    }
    const std::string topic = std::string("smart/mb/in/") + kDevId;
    std::optional<bool> subscribed;
    channel->subscribeToTopic(topic, Value::dict({ { "gwId", kDevId }, { "localKey", kLocalKey }, { "pv", 2.2 } }),
        [&] { subscribed = true; }, [&](const NSError&) { subscribed = false; });
    if (!NSRunLoop::runUntil([&] { return subscribed.has_value(); }, 30) || !*subscribed) {
        state.SkipWithError("the report topic could not be subscribed");
        return;
    }
    std::int64_t counter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every report has its own IV, so none of them is a replay.
        std::vector<Bytes> reports;
        for (int i = 0; i < kBatch; ++i)
            reports.push_back(sealedReport(++counter));
        std::size_t target = delegates.front()->received + kBatch;
        state.ResumeTiming();
        for (const auto& report : reports)
            session->deliver(report, topic);
        NSRunLoop::runUntil([&] { return delegates.front()->received >= target; }, 30);
        if (delegates.front()->received < target) {
            state.SkipWithError("reports went missing on the way");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    channel->close();
}
BENCHMARK(BM_ReportToListeners)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
