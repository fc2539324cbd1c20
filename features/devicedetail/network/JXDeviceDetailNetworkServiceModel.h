#pragma once
// JXDeviceDetailNetworkServiceModel: the network check of one device, in
// three steps 1.5 s apart on the platform clock: connection (is the device
// reachable at all), signal (the device is asked for its Wi-Fi signal over
// MQTT), network; then the verdict and the device's facts (signal, IP and
// MAC from the cloud) or, when the device cannot be reached, a card with
// the reason and a suggestion.
//
// Verdicts: good when the reported signal is at or above the cloud's
// threshold (-70 until it answers); weak when below; unreachable when the
// connection step failed; silent when the device did not answer the signal
// query during the check (a device that says nothing is never "good").
//
//   model->setDataDidChanged([weak] { ... reload ... });
//   model->setDeviceId(devId);
//   model->startDetecting();
//
// Thread-safety: main queue only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"

class JarvoSmartDevice;
class JVDeviceInfoService;

class JXDeviceDetailNetworkServiceModel : public JarvoSmartDeviceDelegate,
                                          public std::enable_shared_from_this<JXDeviceDetailNetworkServiceModel> {
public:
    enum class Verdict { Detecting = 0, Good = 1, Weak = 2, Unreachable = 3, Silent = 4 };
    enum Target : std::uint64_t { None = 0, Connection = 1, Signal = 2, Network = 3, Finished = 5 };
    static constexpr double kStepDelay = 1.5;
    static constexpr std::int64_t kDefaultThreshold = -70;

    struct Step {
        std::string titleKey;
        // 0 waiting, 1 done, 2 running.
        int state { 0 };
    };
    struct Card {
        std::string titleKey;
        std::string subTitleKey;
        bool isNormal { false };
        int resultState { 0 };
    };
    struct Fact {
        std::string titleKey;
        std::string value;
        bool operator==(const Fact&) const = default;
    };

    JXDeviceDetailNetworkServiceModel();
    ~JXDeviceDetailNetworkServiceModel() override;

    void setDeviceId(const std::string& devId);
    void setDataDidChanged(std::function<void()> block) { m_changed = std::move(block); }
    void startDetecting();

    std::uint64_t detectingTarget() const { return m_target; }
    Verdict stateForHeader() const;
    std::vector<Step> steps() const;
    const std::vector<Card>& cards() const { return m_cards; }
    const std::vector<Fact>& facts() const { return m_facts; }
    bool notInSameWifi() const { return m_unreachable; }
    std::int64_t threshold() const { return m_threshold; }
    const std::string& signalString() const { return m_signal; }

    // The verdict for a finished check: pure, for the table of cases.
    static Verdict verdict(bool unreachable, bool answered, const std::string& signal, std::int64_t threshold);

    void device_signal(JarvoSmartDevice&, const std::string& signal) override;

private:
    void reset();
    void go(std::uint64_t target);
    void act(std::uint64_t target);
    void finish();
    void card(int kind);
    void changed();

    std::string m_devId;
    std::shared_ptr<JarvoSmartDevice> m_device;
    std::shared_ptr<JVDeviceInfoService> m_request;
    std::function<void()> m_changed;
    std::int64_t m_threshold { kDefaultThreshold };
    bool m_rssiReady { false };
    bool m_inProgress { false };
    std::uint64_t m_target { None };
    bool m_unreachable { false };
    bool m_waitingSignal { false };
    bool m_answered { false };
    std::string m_signal;
    std::string m_cachedMac;
    std::vector<Card> m_cards;
    std::vector<Fact> m_facts;
    // Bumped by each start: steps of an earlier check are dropped.
    std::uint64_t m_run { 0 };
};
