#pragma once
// CamSimCamera: one simulated camera's link side. It answers handshakes,
// runs each session's control requests, streams live or recorded video and
// microphone audio while a session wants them, hears talk-back, and plays
// the faults the control socket sets (loss, delay, a cut link, busy, a
// wrong password, sleep, a picture held at one time, days the card fails
// to list, answers held until let go).
//
// Thread-safety: everything runs on camsim's loop thread, except signal()
// (the MQTT library's thread), which reads only atomics and the profile.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <span>

#include <netinet/in.h>

#include "platform/foundation/Value.h"
#include "tools/camsim/CamSimAudio.h"
#include "tools/camsim/CamSimClassicPoints.h"
#include "tools/camsim/CamSimDetection.h"
#include "tools/camsim/CamSimHeldRequests.h"
#include "tools/camsim/CamSimProfile.h"
#include "tools/camsim/CamSimPtz.h"
#include "tools/camsim/CamSimScene.h"
#include "tools/camsim/CamSimSdCard.h"
#include "tools/camsim/CamSimSdPoints.h"
#include "tools/camsim/CamSimStationSiren.h"
#include "tools/camsim/CamSimVideoEncoder.h"
#include "tools/camsim/CamSimWire.h"

struct CamSimEndpoint {
    int tcpFd { -1 }; // -1: UDP from `address`
    std::uint32_t host { 0 };
    std::uint16_t port { 0 };
    auto operator<=>(const CamSimEndpoint&) const = default;
};

class CamSimCamera {
public:
    using Sender = std::function<void(const CamSimEndpoint&, const Bytes&)>;
    using Reporter = std::function<void(Value)>;

    CamSimCamera(CamSimProfile profile, int index, std::int64_t nowMs, Sender sender, Reporter reporter);
    ~CamSimCamera();

    const CamSimProfile& profile() const { return m_profile; }
    // The motor and the points it answers (PTZ, zoom, memory points, cruise, privacy).
    CamSimPtz& ptz() { return m_ptz; }
    // Motion and sound detection, the schedule and the watched area.
    CamSimDetection& detection() { return m_detection; }
    // The SD card's state, capacity, format and recording points.
    CamSimSdPoints& sdPoints() { return m_sdPoints; }
    // A station's own storage (its kinds, state, capacity, format), only on a station.
    CamSimSdPoints* stationStorage() { return m_stationStorage ? &*m_stationStorage : nullptr; }
    // A base station's siren; nullptr on a camera.
    CamSimStationSiren* stationSiren() { return m_stationSiren ? &*m_stationSiren : nullptr; }
    // The classic settings' points, when the profile asks for them.
    CamSimClassicPoints* classicPoints() { return m_classic ? &*m_classic : nullptr; }
    // Where it listens (set by the server once bound).
    void setAddresses(std::uint16_t udpPort, std::uint16_t tcpPort);
    std::uint16_t udpPort() const { return m_udpPort; }
    std::uint16_t tcpPort() const { return m_tcpPort; }
    // "udp:127.0.0.1:N" and "tcp:127.0.0.1:M", as the profile allows.
    Value candidates() const;

    void receive(const CamSimEndpoint& from, std::span<const std::uint8_t> bytes, std::int64_t nowMs);
    void endpointClosed(const CamSimEndpoint& endpoint);
    // Whether a session whose client passed its Proof runs over it (a TCP
    // connection without one is closed after a while, and gives way to a
    // new connection).
    bool hasProvenSessionOn(const CamSimEndpoint& endpoint) const;
    // Sessions still waiting for their Proof: one source address holds
    // this many, whatever its ports or connections, the camera this many.
    // A further Hello takes the place of the oldest waiting one of its own
    // address, else of the address that holds the most; a client's resent
    // Hello keeps its session fresh. So strangers who never prove anything
    // cannot crowd out a viewer during its round trip.
    static constexpr std::size_t kMaxPendingPerSource = 2;
    static constexpr std::size_t kMaxPending = 8;
    void tick(std::int64_t nowMs);

    // A command of the control socket for this camera; the answer.
    Value control(const Value& command, std::int64_t nowMs);
    // A P2P signalling message (protocol 302); the answer to publish.
    std::optional<Value> signal(const Value& body);

private:
    struct Session;
    void send(const CamSimEndpoint& to, Bytes bytes, std::int64_t nowMs);
    // The camera's refusal of a Hello with that client nonce, tagged with
    // the credential it believes in.
    void refuse(const CamSimEndpoint& to, std::uint32_t session, const Bytes& clientNonce, std::int32_t code,
        const std::string& reason, std::int64_t nowMs);
    void handleHello(const CamSimEndpoint& from, const camsim::WirePacket& packet, std::int64_t nowMs);
    void makeRoomForWaiting(const CamSimEndpoint& from);
    std::string believedCredential() const;
    void handleProof(Session& session, const camsim::WirePacket& packet, std::int64_t nowMs);
    // A proven session let up: its Accept, and the session's report.
    void accept(Session& session, std::int64_t nowMs);
    void handleSealed(Session& session, const camsim::WirePacket& packet, std::int64_t nowMs);
    Value runRequest(Session& session, const Value& request, std::int64_t nowMs);
    // Sends to a session's client and notes when (KeepAlive fills silence).
    void sendToSession(Session& session, Bytes bytes, std::int64_t nowMs);
    void sendControl(Session& session, std::uint16_t id, std::uint8_t kind, const Value& message, std::int64_t nowMs);
    void streamVideo(Session& session, std::int64_t nowMs);
    void sendUnit(Session& session, const CamSimVideoEncoder::Unit& unit, std::uint64_t timeMs, bool playback,
        std::int64_t nowMs);
    void drop(std::uint32_t session, const char* why);
    // Answers what was held: as usual, or refused with a non-zero integer.
    void releaseHeld(const Value& how, std::int64_t nowMs);
    // An object moving through the picture: true when it raises a motion alarm.
    bool movingObject(const Value& box, const std::string& at, std::int64_t nowMs);

    CamSimProfile m_profile;
    int m_index;
    Sender m_sender;
    Reporter m_reporter;
    // One card per channel (index 0 for a plain camera); channel n's
    // spans lie (n - 1) × kChannelShift later than the first's (today's,
    // on a card that records until now, as much earlier).
    static constexpr std::int64_t kChannelShift = 120;
    std::vector<CamSimSdCard> m_cards;
    // The start of the local day the cards were written for, and whether a
    // control pinned it.
    std::int64_t m_cardsDay { 0 };
    bool m_cardsPinned { false };
    void writeCards(std::int64_t todaySeconds);
    // A camera running past midnight records the new day too.
    void followTheCalendar(std::int64_t nowMs);
    // "yyyyMMdd" of m_cardsDay.
    std::string cardsDay() const;
    const CamSimSdCard& cardOf(int channel) const;
    std::uint16_t m_udpPort { 0 };
    std::uint16_t m_tcpPort { 0 };
    std::map<std::uint32_t, std::unique_ptr<Session>> m_sessions;

    // Faults.
    double m_loss { 0 };
    double m_delayMs { 0 };
    std::atomic<bool> m_busy { false };
    std::atomic<bool> m_asleep { false };
    bool m_offline { false };
    std::string m_wrongPassword; // non-empty: the camera believes this one
    std::optional<std::uint64_t> m_holdMs;
    // Playback frames keep showing the time the playback started at.
    bool m_holdPlayback { false };
    // A camera of one definition: it streams that clarity whatever is asked
    // and refuses to change it.
    std::optional<int> m_fixedClarity;
    // A clarity the camera tells when asked, whatever it streams: firmware
    // reports values (0, 1) the app never sets.
    std::optional<int> m_reportedClarity;
    // "yyyyMMdd": days whose recordings the card fails to list.
    std::set<std::string> m_unreadableDays;
    // Requests of one op answered only when the control socket says.
    CamSimHeldRequests m_heldRequests;
    // Requests the camera refuses (-7) by their "op", for the app's failure paths.
    std::set<std::string> m_refusedOps;
    CamSimPtz m_ptz; // pan, tilt and zoom the scene is filmed at
    CamSimDetection m_detection;
    CamSimSdPoints m_sdPoints;
    std::optional<CamSimSdPoints> m_stationStorage;
    std::optional<CamSimStationSiren> m_stationSiren;
    std::optional<CamSimClassicPoints> m_classic;
    std::mt19937 m_random { 12345 };
    struct Delayed {
        std::int64_t dueMs;
        CamSimEndpoint to;
        Bytes bytes;
    };
    std::deque<Delayed> m_delayed;
    CamSimAudio m_audio;
};
