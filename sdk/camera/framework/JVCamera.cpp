/*
 * Runs one camera's session over a link client: it connects, sends requests, decodes and plays
 * what arrives, carries talk sound back, records to MP4 and shows cloud clips through the same
 * decoders, speaker and delegate. Work on the link runs on the serial queue m_queue, and public
 * calls post blocks there that hold the camera weakly, so a queued block does not keep it alive.
 * Connecting and starting or stopping a recording block the caller until the queue has answered,
 * and so refuse to run on that queue. The mode flags are changed when the camera accepts a
 * request, when a stream ends or when the link is lost.
 */
#include "sdk/camera/framework/JVCamera.h"

#include "sdk/camera/framework/JVCloudPlayback.h"

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/audio/AudioPlayback.h"
#include "platform/audio/JVAudioSource.h"
#include "platform/foundation/WorkerActivity.h"
#include "platform/media/H264Decoder.h"
#include "platform/media/MP4Writer.h"
#include "platform/media/OpusCodec.h"
#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/camera/framework/JVCameraSdk.h"
#include "sdk/camera/framework/JVLinkClient.h"

namespace {
// At 16 kHz this is 320 samples. sendTalkPcm encodes in steps of exactly this size.
constexpr int kTalkFrame = JVCamera::kAudioRate / 50; // 20 ms

std::string hexOf(std::uint32_t value)
{
    // Eight digits and the terminating zero. The padding keeps the id at a fixed width: 0x1a2b
    // becomes "00001a2b".
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}
} // namespace

// The camera must be owned by a shared_ptr from the start, because the other methods take
// weak_from_this() to post their work.
std::shared_ptr<JVCamera> JVCamera::initWithDID(const std::string& did, const std::string& productId)
{
    auto camera = std::shared_ptr<JVCamera>(new JVCamera(did, productId));
    camera->m_cameraId = did;
    return camera;
}

// A subdevice is reached through its station: m_did holds the station's id, which offers and
// traces use, while the link target is named "station#node".
std::shared_ptr<JVCamera> JVCamera::initWithSubdeviceNodeId(const std::string& nodeId, const std::string& stationDid,
    const std::string& productId)
{
    auto camera = std::shared_ptr<JVCamera>(new JVCamera(stationDid, productId));
    camera->m_cameraId = stationDid + "#" + nodeId;
    return camera;
}

JVCamera::JVCamera(std::string did, std::string productId)
    : m_did(std::move(did)), m_productId(std::move(productId)), m_queue(DispatchQueue::serial("jv.camera.link"))
{
}

// No weak pointer to this object can be locked any more here, so the closing block takes the
// client and the writer themselves. Blocks already queued find their weak pointer empty and end
// early.
JVCamera::~JVCamera()
{
    stopMicrophone();
    if (!m_offerSession.empty())
        JVCameraSdk::withdrawOffer(m_offerSession);
    auto client = std::move(m_client);
    auto writer = std::move(m_writer);
    // The writer moves into a shared_ptr because a lambda holding a unique_ptr could not be
    // copied. Closing on the queue keeps it in order behind work that was posted earlier.
    if (client || writer)
        m_queue->async([client, w = std::shared_ptr<MP4Writer>(std::move(writer))] {
            if (client)
                client->close();
            if (w)
                (void)w->close();
        });
}

std::string JVCamera::username() const
{
    std::lock_guard lock(m_lock);
    return m_username;
}
void JVCamera::setUsername(const std::string& value)
{
    std::lock_guard lock(m_lock);
    m_username = value;
}
std::string JVCamera::password() const
{
    std::lock_guard lock(m_lock);
    return m_password;
}
void JVCamera::setPassword(const std::string& value)
{
    std::lock_guard lock(m_lock);
    m_password = value;
}
std::string JVCamera::p2pToken() const
{
    std::lock_guard lock(m_lock);
    return m_token;
}
void JVCamera::setP2pToken(const std::string& value)
{
    std::lock_guard lock(m_lock);
    m_token = value;
}
void JVCamera::setDelegate(std::weak_ptr<JVCameraDelegate> delegate)
{
    std::lock_guard lock(m_lock);
    m_delegate = std::move(delegate);
}
// Hands out a strong reference, or null once the delegate is gone. Callers keep it for the length
// of their call, so the delegate cannot vanish halfway, and m_lock is already released when the
// delegate runs.
std::shared_ptr<JVCameraDelegate> JVCamera::delegate() const
{
    std::lock_guard lock(m_lock);
    return m_delegate.lock();
}

// Settled by the last connect that ended: true only if it succeeded and its client reports TCP.
bool JVCamera::usesTcp() const { return m_usesTcp; }

// The credentials are stored first because connect() reads the password back from the member. An
// empty token is allowed and leads to signalling or the module's server.
int JVCamera::connectWithUserName(const std::string& user, const std::string& password, const std::string& token,
    const std::string& traceId)
{
    setUsername(user);
    setPassword(password);
    return tracedConnect(traceId, [&] { return connect(token, {}, false); });
}

// The final true makes connect() parse the string as a server and skip both candidates and
// signalling.
int JVCamera::connectWithUserNameServerString(const std::string& user, const std::string& password,
    const std::string& serverString, const std::string& traceId)
{
    setUsername(user);
    setPassword(password);
    return tracedConnect(traceId, [&] { return connect({}, serverString, true); });
}

// Brackets the blocking connect with two trace records under one traceId, so the closing record
// can carry the result code.
int JVCamera::tracedConnect(const std::string& traceId, const std::function<int()>& connectNow)
{
    Value attribute = Value::dict({ { "did", m_did } });
    JVCameraSdk::fullLink("track", attribute, Value::dict({ { "step", "p2p_connect" } }), traceId);
    int result = connectNow();
    // The link is up, or it will not come: the connection's trace ends here.
    JVCameraSdk::fullLink("end", attribute,
        Value::dict({ { "step", "p2p_connect_result" }, { "code", Value(std::int64_t(result)) } }), traceId);
    return result;
}

// Posts the attempt to the queue and sleeps until a code arrives. There are three ways to a link:
// a given server, candidates from the token or from a signalling answer, and the module's server
// as the last resort.
int JVCamera::connect(const std::string& token, const std::string& serverString, bool serverForm)
{
    // Waiting here on the queue itself would block the very thread that has to produce the code.
    if (m_queue->isCurrent())
        return JVLinkCode::kFailed;
    // Shared between the caller and the callbacks, since a late callback may still run finish
    // after connect() has returned and its stack is gone.
    struct Wait {
        std::mutex lock;
        std::condition_variable done;
        std::optional<int> code;
        WorkerActivity::Wakeup wakeup;
    };
    auto wait = std::make_shared<Wait>();
    // The first code wins and later ones are ignored, so a timeout followed by a late answer still
    // returns the timeout.
    auto finish = [wait](int code) {
        std::lock_guard lock(wait->lock);
        if (!wait->code) {
            wait->code = code;
            wait->wakeup.wake();
            wait->done.notify_all();
        }
    };
    std::weak_ptr<JVCamera> weak = weak_from_this();
    // Copied on the caller's side, so a setPassword that comes while the block is queued does not
    // change this attempt.
    std::string credential = password();
    m_queue->async([weak, token, serverString, serverForm, credential, finish] {
        auto self = weak.lock();
        if (!self) {
            finish(JVLinkCode::kClosed);
            return;
        }
        // One link at a time: the previous client is closed before the new one is made.
        if (self->m_client) {
            self->m_client->close();
            self->m_client.reset();
        }
        // A live stream's size is the camera's: the decoder's caps hold it.
        self->m_decoder = std::make_unique<H264Decoder>();
        // No clip has this size, so the next cloud picture fails the comparison in onCloudVideo
        // and gets a decoder bounded by its own clip.
        self->m_cloudDecoderSize = { -1, -1 };
        // The handlers hold the camera weakly. The camera owns the client and the client is given
        // the handlers, so strong references would form a cycle and neither would be freed.
        JVLinkClient::Handlers handlers;
        handlers.video = [weak](JVLinkReassembler::Frame&& frame) {
            if (auto s = weak.lock())
                s->onVideo(std::move(frame));
        };
        handlers.audio = [weak](const JVLinkAudioPacket& packet) {
            if (auto s = weak.lock())
                s->onAudio(packet);
        };
        handlers.event = [weak](const Value& event) {
            if (auto s = weak.lock())
                s->onEvent(event);
        };
        handlers.lost = [weak](int code) {
            if (auto s = weak.lock())
                s->onLost(code);
        };
        handlers.discontinuity = [weak] {
            if (auto s = weak.lock(); s && s->m_decoder)
                s->m_decoder->markDiscontinuity();
        };
        auto client = JVLinkClient::create(self->m_queue, handlers);
        self->m_client = client;
        JVLinkClient::Target target;
        target.cameraId = self->m_cameraId;
        target.credential = credential;
        // The common end of the attempts below: it records the transport, reports the result and
        // then releases the waiting caller. finish also runs if the camera is gone, as otherwise
        // the caller would wait for good.
        auto done = [weak, finish](int code) {
            if (auto s = weak.lock()) {
                s->m_usesTcp = code == 0 && s->m_client && s->m_client->usesTcp();
                JVCameraSdk::apm("jv_link_connect", Value::dict({ { "code", code },
                    { "transport", code != 0 ? "" : s->m_usesTcp ? "tcp" : "udp" } }));
                if (code != 0)
                    JVCameraSdk::log(2, "connect ended with code " + std::to_string(code));
            }
            finish(code);
        };
        if (serverForm) {
            // A string that does not parse ends the attempt at once. There is no fallback to
            // another way of connecting.
            target.server = JVLinkServer::parse(serverString);
            if (!target.server) {
                done(JVLinkCode::kNotFound);
                return;
            }
            client->connect(std::move(target), done);
            return;
        }
        target.candidates = JVLinkCandidate::fromToken(token);
        if (target.candidates.empty() && self->m_mqttSignalling && JVCameraSdk::isP2pModuleV2Up()) {
            // Signalling over MQTT: the answer names the candidates.
            std::uint32_t session = 0;
            // Zero is drawn again, so a session number is never 0.
            while (session == 0) {
                Bytes r = JVCoreCrypto::randomBytes(4);
                // Joined with the highest byte first: 12 34 56 78 gives 0x12345678 and the offer
                // id "12345678".
                session = (std::uint32_t(r[0]) << 24) | (std::uint32_t(r[1]) << 16) | (std::uint32_t(r[2]) << 8) | r[3];
            }
            target.session = session;
            std::string sid = hexOf(session);
            // Kept so that disconnect() and the destructor can withdraw the offer.
            self->m_offerSession = sid;
            // The target has to outlive this block, because its candidates are filled in when the
            // answer comes.
            auto shared = std::make_shared<JVLinkClient::Target>(std::move(target));
            // Bounds the wait for the answer. The timer is given the same serial queue the answer
            // is moved to, so the two cannot run at once.
            auto deadline = NSTimer::scheduledTimer(JVLinkClient::kConnectSeconds, false, self->m_queue,
                [sid, done] {
                    JVCameraSdk::withdrawOffer(sid);
                    done(JVLinkCode::kTimeout);
                });
            std::weak_ptr<JVLinkClient> weakClient = client;
            bool sent = JVCameraSdk::offer(self->m_did, sid,
                [queue = self->m_queue, weakClient, shared, deadline, done](int code, const Value& candidates) {
                    auto list = JVLinkCandidate::fromList(candidates);
                    // The answer is moved to m_queue before it touches the client or the timer.
                    queue->async([weakClient, shared, deadline, done, code, list] {
                        // The deadline decides the race: if it is no longer valid, the attempt has
                        // already ended and the answer is dropped.
                        if (!deadline->isValid())
                            return;
                        deadline->invalidate();
                        auto c = weakClient.lock();
                        if (!c) {
                            done(JVLinkCode::kClosed);
                            return;
                        }
                        // A negative code is passed on as it is. A good code without candidates
                        // becomes kNotFound, since there is nothing to connect to.
                        if (code < 0 || list.empty()) {
                            done(code < 0 ? code : JVLinkCode::kNotFound);
                            return;
                        }
                        shared->candidates = list;
                        c->connect(*shared, done);
                    });
                });
            // No answer will come for an offer that was not sent, so the caller is released now
            // instead of at the deadline.
            if (!sent) {
                deadline->invalidate();
                done(JVLinkCode::kNotFound);
            }
            return;
        }
        // Neither the token nor signalling is of use here, so the target falls back on the server
        // of the module.
        if (target.candidates.empty())
            target.server = JVCameraSdk::moduleServer();
        client->connect(std::move(target), done);
    });
    std::unique_lock lock(wait->lock);
    WorkerActivity::Waiting waiting(wait->wakeup);
    // The predicate covers a code that was set before the wait began, as well as spurious wakeups.
    wait->done.wait(lock, [&] { return wait->code.has_value(); });
    return *wait->code;
}

// Returns before the link is closed. The microphone stops at once, while the rest follows on the
// queue behind requests posted earlier.
void JVCamera::disconnect()
{
    stopMicrophone();
    std::weak_ptr<JVCamera> weak = weak_from_this();
    m_queue->async([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        if (!self->m_offerSession.empty())
            JVCameraSdk::withdrawOffer(self->m_offerSession);
        if (self->m_client)
            self->m_client->close();
        self->m_client.reset();
        self->m_living = self->m_talking = self->m_playbacking = false;
    });
}

// The common path for commands to the camera. done gets kClosed if the camera object is gone and
// kNotConnected without a client; otherwise the client takes over both the message and done.
void JVCamera::request(Value message, std::function<void(int code, const Value& answer)> done)
{
    std::weak_ptr<JVCamera> weak = weak_from_this();
    m_queue->async([weak, message = std::move(message), done = std::move(done)]() mutable {
        auto self = weak.lock();
        if (!self) {
            done(JVLinkCode::kClosed, Value());
            return;
        }
        if (!self->m_client) {
            done(JVLinkCode::kNotConnected, Value());
            return;
        }
        self->m_client->request(std::move(message), std::move(done));
    });
}

// Switches from playback to live only after the camera has accepted; a refused start leaves the
// flags and the decoder alone. The camera is told up front whether to send sound, by the mute flag
// of this moment.
void JVCamera::startPreviewWithClarityMode(int clarity, Response response)
{
    std::weak_ptr<JVCamera> weak = weak_from_this();
    request(Value::dict({ { "op", "preview.start" }, { "clarity", clarity }, { "audio", !m_mute.load() } }),
        [weak, response](int code, const Value&) {
            if (auto self = weak.lock(); self && code == 0) {
                self->m_living = true;
                self->m_playbacking = false;
                // Drops the state built from the earlier stream, whose pictures the new one does
                // not continue.
                if (self->m_decoder)
                    self->m_decoder->reset();
            }
            response(code);
        });
}

// The live flag falls whatever the camera answers, even without a link, and the response carries
// no code.
void JVCamera::stopPreview(std::function<void()> response)
{
    std::weak_ptr<JVCamera> weak = weak_from_this();
    request(Value::dict({ { "op", "preview.stop" } }), [weak, response](int, const Value&) {
        if (auto self = weak.lock())
            self->m_living = false;
        response();
    });
}

// During a cloud play the change is local and always answers 0. Otherwise the camera is asked to
// switch its sound, and m_mute follows only if it agrees.
void JVCamera::setMute(bool mute, Response response)
{
    std::weak_ptr<JVCamera> weak = weak_from_this();
    if (hasCloudPlay()) {
        // The cloud's sound plays here, not on the camera: nothing to ask
        // it, also while the play is paused.
        m_queue->async([weak, mute, response] {
            if (auto self = weak.lock()) {
                self->m_mute = mute;
                if (mute && self->m_speaker) {
                    self->m_speaker->stop();
                    self->m_speaker.reset();
                }
            }
            response(0);
        });
        return;
    }
    request(Value::dict({ { "op", "audio" }, { "on", !mute } }), [weak, mute, response](int code, const Value&) {
        if (auto self = weak.lock(); self && code == 0) {
            self->m_mute = mute;
            // Dropping the speaker ends the sound that is still playing. decodeAndPlay makes a new
            // one at the first packet after unmuting.
            if (mute && self->m_speaker) {
                self->m_speaker->stop();
                self->m_speaker.reset();
            }
        }
        response(code);
    });
}

void JVCamera::startAudioTalk(Response response)
{
    std::weak_ptr<JVCamera> weak = weak_from_this();
    // Numbers this start so that the answer can tell whether it is still wanted. If the start
    // takes number 5 and stopAudioTalk raises the counter to 6, the answer sees 5 against 6 and
    // does not open the microphone.
    const std::uint64_t ask = ++m_talkAsks;
    request(Value::dict({ { "op", "talk.start" } }), [weak, response, ask](int code, const Value&) {
        auto self = weak.lock();
        if (self && code == 0 && ask == self->m_talkAsks) {
            // A new session number makes sendTalkPcm begin a fresh clock and drop samples left
            // over from the last talk.
            ++self->m_talkSession;
            self->m_talking = true;
            self->startMicrophone();
        } else if (self && code == 0) {
            // Stopped before the camera answered: the camera stops again,
            // after the start it ran last.
            self->request(Value::dict({ { "op", "talk.stop" } }), [](int, const Value&) { });
        }
        response(code);
    });
}

// The counter goes first, so that a start still waiting for its answer is void. Clearing m_talking
// then makes microphone batches already queued fall through before the camera is told.
void JVCamera::stopAudioTalk()
{
    ++m_talkAsks;
    m_talking = false;
    stopMicrophone();
    request(Value::dict({ { "op", "talk.stop" } }), [](int, const Value&) { });
}

// Does nothing if a microphone is already running. Without one, talking stays on and sound can
// still come in through sendAudioDataWithPCM.
void JVCamera::startMicrophone()
{
    if (m_microphone || !JVAudioSources::hasMicrophone())
        return;
    m_microphone = JVAudioSources::makeMicrophone(kAudioRate, 1);
    if (!m_microphone)
        return;
    std::weak_ptr<JVCamera> weak = weak_from_this();
    m_microphone->start(
        [weak](const JVAudioBuffer& buffer) {
            if (buffer.channels.empty())
                return;
            // Takes the first channel and turns floats into 16-bit samples. The clamp keeps loud
            // input from overflowing: 0.5 becomes 16383, and 1.5 becomes 32767, the same as 1.0.
            std::vector<std::int16_t> pcm(buffer.frames);
            for (std::size_t i = 0; i < buffer.frames; ++i)
                pcm[i] = std::int16_t(std::clamp(buffer.channels[0][i], -1.0f, 1.0f) * 32767.0f);
            if (auto self = weak.lock())
                self->m_queue->async([weak, pcm = std::move(pcm)] {
                    auto s = weak.lock();
                    // Checked again because talking may have stopped while this batch was queued.
                    if (!s || !s->m_talking)
                        return;
                    // The delegate hears the samples before they are encoded. The length is in
                    // bytes, two for each sample, so 320 samples are announced as 640.
                    if (auto d = s->delegate())
                        d->device_didAudioRecordDataReceiveWithPCM(*s, reinterpret_cast<const std::uint8_t*>(pcm.data()),
                            int(pcm.size() * 2), kAudioRate);
                    s->sendTalkPcm(pcm.data(), pcm.size());
                });
        },
        [](const NSError&) { });
}

// The member is emptied before stop() is called, so a second call finds nothing to stop.
void JVCamera::stopMicrophone()
{
    std::shared_ptr<JVAudioSource> microphone;
    std::swap(microphone, m_microphone);
    if (microphone)
        microphone->stop();
}

// Cuts a run of samples of any length into 20 ms packets and sends each with its own time. The
// remainder waits in m_talkPending for the next batch: 500 samples give one packet of 320 and
// leave 180.
void JVCamera::sendTalkPcm(const std::int16_t* samples, std::size_t count)
{
    if (!m_client || !m_talking)
        return;
    if (!m_talkEncoder)
        m_talkEncoder = std::make_unique<OpusPacketEncoder>(kAudioRate, 1);
    // The first batch of a new talk session starts over, so that neither the old start time nor
    // old samples leak into it.
    if (unsigned session = m_talkSession.load(); session != m_talkSessionStamped) {
        m_talkSessionStamped = session;
        m_talkStart.reset();
        m_talkSamplesStamped = 0;
        m_talkPending.clear();
    }
    // The session's first sample came as long before this batch's arrival
    // as the batch is long.
    if (!m_talkStart)
        m_talkStart = Clock::current().wallNow() - double(m_talkPending.size() + count) / kAudioRate;
    m_talkPending.insert(m_talkPending.end(), samples, samples + count);
    // Times are counted in samples from the start, so uneven arrival of later batches does not
    // shift them. If a first batch of 800 samples arrives at 100.000 s, the start is 99.950 s; two
    // packets leave, stamped 99950 and 99970 ms, and 160 samples stay.
    std::size_t used = 0;
    while (m_talkPending.size() - used >= std::size_t(kTalkFrame)) {
        auto packet = m_talkEncoder->encode(m_talkPending.data() + used, kTalkFrame);
        used += kTalkFrame;
        // The time of the packet's first sample, by the samples before it.
        double at = *m_talkStart + double(m_talkSamplesStamped) / kAudioRate;
        // Advanced before the check for a packet, so a frame that failed to encode leaves a gap
        // and does not pull later packets forward.
        m_talkSamplesStamped += std::uint64_t(kTalkFrame);
        if (!packet)
            continue;
        // Adding 0.5 rounds to the nearest millisecond, where the cast alone would cut off.
        auto timeMs = std::uint64_t(at * 1000.0 + 0.5);
        m_client->sendTalk(timeMs, Bytes(packet->begin(), packet->end()));
    }
    // Removed in one go after the loop, which avoids moving the rest of the buffer once per
    // packet.
    m_talkPending.erase(m_talkPending.begin(), m_talkPending.begin() + std::ptrdiff_t(used));
}

// Feeds talk sound that the caller supplies. The length is in bytes and must be even, as a sample
// takes two. A result of 0 means the samples were queued, not that they were sent.
int JVCamera::sendAudioDataWithPCM(const std::uint8_t* pcm, int length, int sampleRate)
{
    if (!pcm || length <= 0 || length % 2)
        return JVLinkCode::kBadData;
    if (sampleRate <= 0)
        return JVLinkCode::kBadData;
    if (!m_talking)
        return JVLinkCode::kNotConnected;
    std::vector<std::int16_t> samples(std::size_t(length) / 2);
    // Copied because the caller's buffer may be gone when the block runs, and by memcpy because a
    // byte pointer need not be aligned for 16-bit reads.
    std::memcpy(samples.data(), pcm, samples.size() * 2);
    std::weak_ptr<JVCamera> weak = weak_from_this();
    // Microphones run at their own rates; the camera hears 16 kHz.
    m_queue->async([weak, samples = std::move(samples), sampleRate] {
        auto self = weak.lock();
        if (!self)
            return;
        auto talk = self->m_talkResampler.push(samples.data(), samples.size(), sampleRate);
        self->sendTalkPcm(talk.data(), talk.size());
    });
    return 0;
}

// The response repeats the clarity that was asked for, also on failure, so the code must be
// checked.
void JVCamera::setVideoClarity(int clarity, std::function<void(int clarity, int code)> response)
{
    request(Value::dict({ { "op", "clarity.set" }, { "clarity", clarity } }),
        [clarity, response](int code, const Value&) { response(clarity, code); });
}

// Reports clarity 0 on failure; the middle value is always 0.
void JVCamera::getVideoClarity(std::function<void(int clarity, int reserved, int code)> response)
{
    request(Value::dict({ { "op", "clarity.get" } }), [response](int code, const Value& answer) {
        response(code == 0 ? int(answer["clarity"].intValue()) : 0, 0, code);
    });
}

void JVCamera::startPlayBackWithStartTime(std::int64_t start, std::int64_t stop, std::int64_t play, Response response,
    std::function<void(int status)> finish)
{
    std::weak_ptr<JVCamera> weak = weak_from_this();
    // Held through a shared_ptr so that the answer's lambda, whose own captures are const, can
    // still move the callback out of it.
    auto finishShared = std::make_shared<std::function<void(int)>>(std::move(finish));
    request(Value::dict({ { "op", "playback.start" }, { "start", start }, { "stop", stop }, { "play", play },
                { "audio", !m_mute.load() } }),
        [weak, response, finishShared](int code, const Value&) {
            // finish is kept only once the camera accepts the playback. If the start fails, the
            // response alone reports it and finish is not called.
            auto self = weak.lock();
            if (self && code == 0) {
                // A finish still pending from an earlier playback ends now.
                if (auto earlier = std::move(self->m_playbackFinish))
                    earlier(JVLinkCode::kClosed);
                self->m_playbackFinish = std::move(*finishShared);
                self->m_playbacking = true;
                self->m_living = false;
                if (self->m_decoder)
                    self->m_decoder->reset();
            }
            response(code);
        });
}

// m_playbacking is left as it is during a pause, since the playback still exists.
void JVCamera::pausePlayBackWithResponse(Response response)
{
    request(Value::dict({ { "op", "playback.pause" } }), [response](int code, const Value&) { response(code); });
}

void JVCamera::resumePlayBackWithResponse(Response response)
{
    request(Value::dict({ { "op", "playback.resume" } }), [response](int code, const Value&) { response(code); });
}

// The pending finish is dropped without being called: a playback stopped by the caller is answered
// through response alone.
void JVCamera::stopPlayBackWithResponse(std::function<void()> response)
{
    std::weak_ptr<JVCamera> weak = weak_from_this();
    request(Value::dict({ { "op", "playback.stop" } }), [weak, response](int, const Value&) {
        if (auto self = weak.lock()) {
            self->m_playbacking = false;
            self->m_playbackFinish = nullptr;
        }
        response();
    });
}

// The mask is 0 on failure, so only the code tells that apart from a month without recordings.
void JVCamera::getSDRecordDaysWithMonth(const std::string& month,
    std::function<void(std::uint32_t mask, int code)> response)
{
    request(Value::dict({ { "op", "sd.days" }, { "month", month } }), [response](int code, const Value& answer) {
        response(code == 0 ? std::uint32_t(answer["mask"].intValue()) : 0, code);
    });
}

// On failure the response gets an empty list together with the code.
void JVCamera::getSDRecordFragmentsWithDay(const std::string& day,
    std::function<void(const std::vector<RecordFragment>& fragments, int code)> response)
{
    request(Value::dict({ { "op", "sd.fragments" }, { "day", day } }), [response](int code, const Value& answer) {
        std::vector<RecordFragment> fragments;
        if (code == 0)
            for (const auto& item : answer["fragments"].arrayValue())
                fragments.push_back({ std::int32_t(item["startTime"].intValue()), std::int32_t(item["endTime"].intValue()) });
        response(fragments, code);
    });
}

// Opens the writer on the queue and waits for the outcome. It needs a live link or a running cloud
// play and gives kNotConnected without either; a second start during a recording gives kFailed.
int JVCamera::startRecordWithFolderPath(const std::string& folder, const std::string& fileName)
{
    // The name must be a single path component, so "a/b.mp4" and ".." are turned down and the file
    // stays directly in the folder.
    if (folder.empty() || fileName.empty() || fileName.find('/') != std::string::npos || fileName == ".."
        || fileName == ".")
        return JVLinkCode::kBadData;
    std::error_code error;
    // The overload with an error code reports failure without throwing.
    std::filesystem::create_directories(folder, error);
    std::string path = (std::filesystem::path(folder) / fileName).string();
    std::weak_ptr<JVCamera> weak = weak_from_this();
    struct Wait {
        std::mutex lock;
        std::condition_variable done;
        std::optional<int> code;
        WorkerActivity::Wakeup wakeup;
    };
    if (m_queue->isCurrent())
        return JVLinkCode::kFailed;
    auto wait = std::make_shared<Wait>();
    m_queue->async([weak, path, wait] {
        int code = 0;
        auto self = weak.lock();
        bool live = self && self->m_client && self->m_client->isUp();
        // A cloud play records too: its objects bring a key frame every two seconds.
        bool cloud = self && self->isCloudPlaying();
        if (!live && !cloud)
            code = JVLinkCode::kNotConnected;
        else if (self->m_writer)
            code = JVLinkCode::kFailed;
        else {
            self->m_writer = std::make_unique<MP4Writer>(path, MP4Writer::Options { .audioSampleRate = kAudioRate });
            self->m_recording = true;
            // A cloud recording usually starts between key frames. The pictures kept since the
            // last one are written first, because those that follow cannot be decoded without
            // them.
            if (!live)
                for (const auto& picture : self->m_cloudSinceKey)
                    (void)self->m_writer->writeVideo(picture.data.data(), picture.data.size(), picture.timeMs);
            // On a live link the camera is asked for a key frame, so the recording need not wait
            // for the next regular one.
            if (live)
                self->m_client->request(Value::dict({ { "op", "video.idr" } }), [](int, const Value&) { });
        }
        std::lock_guard lock(wait->lock);
        wait->code = code;
        wait->wakeup.wake();
        wait->done.notify_all();
    });
    std::unique_lock lock(wait->lock);
    WorkerActivity::Waiting waiting(wait->wakeup);
    wait->done.wait(lock, [&] { return wait->code.has_value(); });
    return *wait->code;
}

// Closes the recording on the queue and waits. The result is 0 only if the writer had started and
// closed properly; without a recording it is kFailed.
int JVCamera::stopRecord()
{
    if (m_queue->isCurrent())
        return JVLinkCode::kFailed;
    struct Wait {
        std::mutex lock;
        std::condition_variable done;
        std::optional<int> code;
        WorkerActivity::Wakeup wakeup;
    };
    auto wait = std::make_shared<Wait>();
    std::weak_ptr<JVCamera> weak = weak_from_this();
    m_queue->async([weak, wait] {
        int code = JVLinkCode::kFailed;
        if (auto self = weak.lock(); self && self->m_writer) {
            // Read before close(), as the result and the removal below both depend on whether
            // anything had begun.
            bool started = self->m_writer->started();
            // The close time lies 100 ms past the last picture: 5000 ms gives 5100.
            auto closed = self->m_writer->close(self->m_lastFrameMs + 100);
            code = started && closed ? 0 : JVLinkCode::kFailed;
            // A writer that never started leaves no usable recording, so its file is removed. This
            // has to come before the reset, which takes the path away with the writer.
            if (!started)
                std::filesystem::remove(self->m_writer->path());
            self->m_writer.reset();
            self->m_recording = false;
        }
        std::lock_guard lock(wait->lock);
        wait->code = code;
        wait->wakeup.wake();
        wait->done.notify_all();
    });
    std::unique_lock lock(wait->lock);
    WorkerActivity::Waiting waiting(wait->wakeup);
    wait->done.wait(lock, [&] { return wait->code.has_value(); });
    return *wait->code;
}

// Does not wait for the camera: 0 says only that the request was posted.
int JVCamera::enableIVA(bool enable)
{
    request(Value::dict({ { "op", "iva" }, { "on", enable } }), [](int, const Value&) { });
    return 0;
}

int JVCamera::enableAudioProcess(bool enable)
{
    (void)enable; // the link's sound needs no echo processing of its own
    return 0;
}

// Takes one frame from the link to the recorder, the decoder and the delegate. The recorder gets
// the encoded bytes first, so recording does not depend on the decoder giving a picture.
void JVCamera::onVideo(JVLinkReassembler::Frame&& frame)
{
    // stopRecord derives the closing time from this value.
    m_lastFrameMs = std::int64_t(frame.timeMs);
    if (m_writer)
        (void)m_writer->writeVideo(frame.data.data(), frame.data.size(), std::int64_t(frame.timeMs));
    if (!m_decoder)
        return;
    auto picture = m_decoder->decode(frame.data.data(), frame.data.size(), std::int64_t(frame.timeMs));
    // Decoding can fail, or succeed without having a picture yet; in both cases the delegate hears
    // nothing.
    if (!picture || !*picture)
        return;
    tagJarvoVideoFrameInfo info;
    info.width = (*picture)->width();
    info.height = (*picture)->height();
    info.keyFrame = frame.keyFrame ? 1 : 0;
    info.playback = frame.playback ? 1 : 0;
    // Points into the frame itself, so a delegate that wants the bytes after its call returns must
    // copy them.
    info.data = frame.data.data();
    info.length = std::int32_t(frame.data.size());
    info.timeSeconds = frame.timeMs / 1000;
    info.timeMs = frame.timeMs;
    info.frameNumber = frame.number;
    auto sample = SampleBuffer::make(*picture, std::int64_t(frame.timeMs));
    if (auto d = delegate())
        d->device_didVideoFrameRecvedWithSampleBuffer(*this, sample, &info);
}

// Sound goes into a recording only after the writer has started, and it does so while muted too.
// Muted packets are then neither decoded nor reported.
void JVCamera::onAudio(const JVLinkAudioPacket& packet)
{
    if (m_writer && m_writer->started())
        (void)m_writer->writeAudio(packet.opus.data(), packet.opus.size(), std::int64_t(packet.timeMs));
    if (m_mute)
        return;
    auto pcm = decodeAndPlay(packet.opus.data(), packet.opus.size());
    if (!pcm)
        return;
    tellAudio(*pcm, audioInfo(pcm->size(), packet.timeMs, m_playbacking));
}

// Shared by link and cloud sound. A packet that cannot be decoded gives nullopt; otherwise the
// samples are returned even if muted or if no speaker could be made, as playing is a side effect
// here.
std::optional<std::vector<int16_t>> JVCamera::decodeAndPlay(const std::uint8_t* data, std::size_t size)
{
    if (!m_audioDecoder)
        m_audioDecoder = std::make_unique<OpusPacketDecoder>(kAudioRate, 1);
    auto pcm = m_audioDecoder->decode(data, size);
    if (!pcm)
        return std::nullopt;
    if (!m_mute) {
        if (!m_speaker)
            m_speaker = AudioPlayback::make(kAudioRate, 1);
        if (m_speaker)
            (void)m_speaker->play(pcm->data(), pcm->size());
    }
    return std::move(*pcm);
}

// The packet number counts on across link and cloud sound, since both draw from m_audioPackets.
tagJarvoAudioFrameInfo JVCamera::audioInfo(std::size_t samples, std::uint64_t timeMs, bool playback)
{
    tagJarvoAudioFrameInfo info;
    info.sampleRate = kAudioRate;
    info.channels = 1;
    info.samples = int(samples);
    info.timeSeconds = timeMs / 1000;
    info.timeMs = timeMs;
    info.packetNumber = ++m_audioPackets;
    info.playback = playback;
    return info;
}

// Tells the delegate of the data first and of the playing second. The data length is in bytes,
// twice the number of samples.
void JVCamera::tellAudio(const std::vector<int16_t>& pcm, const tagJarvoAudioFrameInfo& info)
{
    if (auto d = delegate()) {
        d->device_didAudioDataRecvedWithPCM(*this, reinterpret_cast<const std::uint8_t*>(pcm.data()), int(pcm.size() * 2),
            info);
        d->device_didAudioPlayWithAudioInfo(*this, info);
    }
}

// Reacts to the end of a playback and ignores other events.
void JVCamera::onEvent(const Value& event)
{
    if (event["event"].stringValue() == "playback.finish") {
        m_playbacking = false;
        if (auto finish = std::move(m_playbackFinish)) {
            // A moved-from function has no defined content, so it is emptied explicitly. This
            // happens before the call, so a finish that sets up another playback does not have its
            // work undone.
            m_playbackFinish = nullptr;
            finish(int(event["status"].intValue()));
        }
    }
}

// Clears the modes and ends a pending playback before the delegate is told, so the delegate
// already sees the camera as idle.
void JVCamera::onLost(int code)
{
    m_living = m_talking = m_playbacking = false;
    stopMicrophone();
    if (auto finish = std::move(m_playbackFinish)) {
        m_playbackFinish = nullptr;
        finish(code);
    }
    if (auto d = delegate())
        d->device_didSessionStatusChangedWithStatus(*this, code);
}

// Made on first use under m_lock, so callers on different threads share one object. Its units
// arrive through a weak reference and are split into sound and pictures.
std::shared_ptr<JVCloudPlayback> JVCamera::cloudPlayback()
{
    std::lock_guard guard(m_lock);
    if (!m_cloudPlayback) {
        std::weak_ptr<JVCamera> weak = weak_from_this();
        m_cloudPlayback = JVCloudPlayback::make(m_queue, [weak](const JVCloudClip::Unit& unit, bool show) {
            if (auto self = weak.lock()) {
                if (unit.audio)
                    self->onCloudAudio(unit, show);
                else
                    self->onCloudVideo(unit, show);
            }
        });
    }
    return m_cloudPlayback;
}

// Handles one stored picture. With show false it is decoded for the sake of later pictures that
// refer to it, but is neither recorded nor handed to the delegate.
void JVCamera::onCloudVideo(const JVCloudClip::Unit& unit, bool show)
{
    // A stored clip's stream may be no larger than its header says.
    std::pair<int, int> size { unit.width, unit.height };
    if (!m_decoder || size != m_cloudDecoderSize) {
        m_decoder = std::make_unique<H264Decoder>(H264Decoder::Options { .maxWidth = unit.width, .maxHeight = unit.height });
        m_cloudDecoderSize = size;
    }
    // Keeps the run of pictures since the last key frame for startRecordWithFolderPath. A time
    // that does not advance also ends the run: after 1000 and 1040, a plain picture at 1040
    // empties it, and nothing is kept until the next key frame.
    if (unit.keyFrame || (!m_cloudSinceKey.empty() && std::int64_t(unit.timeMs) <= m_cloudSinceKey.back().timeMs))
        m_cloudSinceKey.clear();
    if (unit.keyFrame || !m_cloudSinceKey.empty())
        m_cloudSinceKey.push_back({ unit.data, std::int64_t(unit.timeMs) });
    if (m_writer && show)
        (void)m_writer->writeVideo(unit.data.data(), unit.data.size(), std::int64_t(unit.timeMs));
    auto picture = m_decoder->decode(unit.data.data(), unit.data.size(), std::int64_t(unit.timeMs));
    if (!show || !picture || !*picture)
        return;
    // Moved on only by pictures that are shown, so a recording's closing time follows what was
    // seen.
    m_lastFrameMs = std::int64_t(unit.timeMs);
    tagJarvoVideoFrameInfo info;
    info.width = (*picture)->width();
    info.height = (*picture)->height();
    info.keyFrame = unit.keyFrame ? 1 : 0;
    info.playback = 1;
    info.data = unit.data.data();
    info.length = std::int32_t(unit.data.size());
    info.timeSeconds = unit.timeMs / 1000;
    info.timeMs = unit.timeMs;
    info.frameNumber = ++m_cloudFrames;
    // A message clip tells its length and where it is, both in ms, in place
    // of the time and the count.
    if (auto span = cloudPlayback()->clipSpan()) {
        info.timeMs = span->durationMs;
        // With a clip that begins at 1000 ms, a picture at 3500 gives 2500. One at or before the
        // beginning gives 0 instead of a distance below zero.
        info.frameNumber = unit.timeMs > span->firstMs ? unit.timeMs - span->firstMs : 0;
    }
    auto sample = SampleBuffer::make(*picture, std::int64_t(unit.timeMs));
    if (auto d = delegate())
        d->device_didVideoFrameRecvedWithSampleBuffer(*this, sample, &info);
}

// An empty string from configure means the tags were not accepted; the V2 form returns that string
// itself.
int JVCamera::configCloudDataTags(const std::string& tags)
{
    return cloudPlayback()->configure(tags).empty() ? JVLinkCode::kBadData : 0;
}

std::string JVCamera::configCloudDataTagsV2(const std::string& tags) { return cloudPlayback()->configure(tags); }

// The reset is posted before play() is called, so on the serial queue it runs ahead of work that
// play() posts there.
void JVCamera::playCloudDataWithStartTime(std::int64_t start, std::int64_t end, bool isEvent,
    const std::string& authParams, const std::string& encryptKey, Response response,
    std::function<void(int status)> finish)
{
    m_cloudEventPlay = isEvent;
    // A new play takes a fresh decoder: the last one may hang on another clip's frames.
    m_queue->async([weak = weak_from_this()] {
        if (auto self = weak.lock()) {
            self->m_decoder.reset();
            // Otherwise a recording started early in the new play could begin with pictures of the
            // old one.
            self->m_cloudSinceKey.clear();
        }
    });
    cloudPlayback()->play(start, end, authParams, encryptKey, std::move(response), std::move(finish));
}

// Plays a single clip from a URL, with the same reset ahead of it as for a timed cloud play.
void JVCamera::playVideoMessageWithUrl(const std::string& url, std::int64_t startTime, const std::string& encryptKey,
    Response response, std::function<void(int status)> finish)
{
    m_queue->async([weak = weak_from_this()] {
        if (auto self = weak.lock()) {
            self->m_decoder.reset();
            self->m_cloudSinceKey.clear();
        }
    });
    cloudPlayback()->playClip(url, startTime, encryptKey, std::move(response), std::move(finish));
}

// Uses the same clip player as a video message, but renews the sound decoder and leaves the
// picture decoder in place.
void JVCamera::startPlayAudioMessageWithUrl(const std::string& url, std::int64_t startTime, const std::string& encryptKey,
    Response response, std::function<void(int status)> finish)
{
    // A fresh sound decoder: the last one's state belongs to another clip.
    m_queue->async([weak = weak_from_this()] {
        if (auto self = weak.lock())
            self->m_audioDecoder.reset();
    });
    cloudPlayback()->playClip(url, startTime, encryptKey, std::move(response), std::move(finish));
}

// Unlike link sound, shown cloud sound is decoded and reported to the delegate while muted as
// well; only the speaker stays silent.
void JVCamera::onCloudAudio(const JVCloudClip::Unit& unit, bool show)
{
    if (!show) {
        // Decoded all the same: the decoder's state runs on into the packets shown.
        if (!m_audioDecoder)
            m_audioDecoder = std::make_unique<OpusPacketDecoder>(kAudioRate, 1);
        (void)m_audioDecoder->decode(unit.data.data(), unit.data.size());
        return;
    }
    auto pcm = decodeAndPlay(unit.data.data(), unit.data.size());
    if (!pcm)
        return;
    auto info = audioInfo(pcm->size(), unit.timeMs, true);
    // As for pictures: a message clip tells its length and where it is.
    if (auto span = cloudPlayback()->clipSpan()) {
        info.timeMs = span->durationMs;
        // The position in the clip replaces the running count, again held at 0 up to the clip's
        // beginning.
        info.packetNumber = unit.timeMs > span->firstMs ? unit.timeMs - span->firstMs : 0;
    }
    tellAudio(*pcm, info);
}

// These three go through cloudPlayback(), which makes the player if there is none yet, so they can
// be called before any play.
int JVCamera::pausePlayCloudData() { return cloudPlayback()->pause(); }
int JVCamera::resumePlayCloudData() { return cloudPlayback()->resume(); }
int JVCamera::stopPlayCloudData() { return cloudPlayback()->stop(); }
// Looks at the member directly, so that asking does not create a player. False if no cloud play
// was ever set up.
bool JVCamera::isCloudPlaying() const
{
    std::lock_guard guard(m_lock);
    return m_cloudPlayback && m_cloudPlayback->isPlaying();
}

// Broader than isCloudPlaying(): a paused play still counts, which is why setMute asks this one.
bool JVCamera::hasCloudPlay() const
{
    std::lock_guard guard(m_lock);
    return m_cloudPlayback && m_cloudPlayback->isActive();
}
