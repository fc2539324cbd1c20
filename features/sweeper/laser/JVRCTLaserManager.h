#pragma once
// JVRCTLaserManager: the native module laser-map panels call, reached by
// scripts as NativeModules.JVRCTLaserManager. It passes the robot's 601
// notices to the panel as "laserMqttEventData" (the notice with "gwId",
// twice: as an app event of the panel, then on the module's own channel),
// loads the robot's storage credentials and signs download addresses, names
// the current map and route files, turns Base64 LZ4 blocks into hex text
// or a Uint8Array for the script, lists the robot's cleaning runs (its history), offers
// and orders its voice packs ("voicePackState" tells the load, and
// getVoicePackState the last one the cloud kept), and
// forwards map-editing commands to the map-state registry.
//
// Only the panel's own device is served: credentials for another device
// are refused with 1501, and notices of another device are dropped.
//
// Thread rule: methods on the main queue; the kit answers there too.

#include <memory>
#include <optional>
#include <utility>
#include <string>

#include "features/panel/bridges/JVRCTBridgeModule.h"
#include "sdk/sweeper/JarvoSmartFileDownload.h"
#include "sdk/sweeper/JarvoSmartSweeper.h"

class JVRCTLaserManager : public JVRCTBridgeModule {
    JV_CLASS(JVRCTLaserManager, JVRCTBridgeModule)
public:
    static constexpr const char* kEvent = "laserMqttEventData";
    // A voice pack's load on the robot: {"status": 1, "progress"} while
    // loading, {"status": 2} loaded, {"status": 3} failed.
    static constexpr const char* kVoiceEvent = "voicePackState";

    JVRCTLaserManager();
    std::vector<std::string> supportedEvents() const override { return { kEvent, kVoiceEvent }; }

    // The notice of a 601 message (the facade's delegate).
    void noticeReceived(const std::string& devId, const Value& message);
    // The module's own road of a notice (the panel's app-wide event is the other).
    void sendEvent_laserMqttEventData(const Value& body);
    // laserDecompressLZ4's work: lower-case hex of the block's bytes, or
    // nullopt for text that is no Base64, a damaged block or a length below 1.
    static std::optional<std::string> decompressToHex(const std::string& base64, std::int64_t length);
    // laserDecompressLZ4Bytes's work: the same, as the bytes themselves,
    // and how many bytes hold each value (256 counts).
    static std::optional<Bytes> decompress(const std::string& base64, std::int64_t length);
    static Value valueCounts(const Bytes& bytes);

    std::shared_ptr<JarvoSmartSweeper> sweeper() const { return m_sweeper; }

private:
    std::string panelDevId() const;
    void allowStoreFetches();
    void listen();
    // The panel device's voice packs, made on first use.
    std::shared_ptr<JarvoSmartFileDownload> voicePacks(const std::string& devId);
    // getSweeperHistoryData and its form with a time range.
    void historyCall(const ScriptCall& call, const ScriptCallback& success, const ScriptCallback& failure,
        std::optional<std::pair<std::int64_t, std::int64_t>> range);

    std::shared_ptr<JarvoSmartSweeper> m_sweeper;
    std::shared_ptr<JarvoSmartSweeperDelegate> m_listener;
    std::shared_ptr<JarvoSmartFileDownload> m_packs;
    std::shared_ptr<JarvoSmartFileDownloadDelegate> m_packListener;
};
