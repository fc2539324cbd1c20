/*
 * Answers a camera's cloud recording questions by chaining service requests, and plays ranges
 * through one video player. The replies leave days, key and authority in members, which the later
 * steps read: loadCloudData() fetches days and key, timeLineWithCloudDay() the authority, and
 * playCloudVideoWithStartTime() uses the last two. Request callbacks hold a shared reference where
 * they need the manager, so it outlives a chain in flight. Player frames take the opposite way,
 * through the manager to its weakly held delegate.
 */
#include "sdk/camera/kit/cloud/JarvoSmartCloudManager.h"

#include "sdk/camera/kit/image/JVImageRequestHeaders.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

namespace {

std::shared_ptr<JarvoSmartDeviceModel> modelOf(const std::string& devId)
{
    // Null when the device is not known; callers must check.
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    return device ? device->deviceModel() : nullptr;
}

void onMain(std::function<void()> task) { DispatchQueue::main()->async(std::move(task)); }

} // namespace

std::shared_ptr<JarvoSmartCloudManager> JarvoSmartCloudManager::initWithDeviceId(const std::string& devId)
{
    if (devId.empty())
        return nullptr;
    // The private constructor rules out make_shared. The delegate is set after construction
    // because the player needs a shared pointer to the manager, which does not exist inside the
    // constructor.
    auto manager = std::shared_ptr<JarvoSmartCloudManager>(new JarvoSmartCloudManager(devId));
    manager->m_videoPlayer->setDelegate(manager);
    manager->m_videoPlayer->setAutoPlay(true);
    return manager;
}

// The player is built from m_devId, not from the moved-out parameter, so m_devId must stay
// declared before m_videoPlayer.
JarvoSmartCloudManager::JarvoSmartCloudManager(std::string devId)
    : m_devId(std::move(devId))
    , m_videoPlayer(JarvoSmartCloudVideoPlayer::initWithDeviceId(m_devId))
{
}

JarvoSmartCloudManager::~JarvoSmartCloudManager()
{
    if (m_videoPlayer)
        m_videoPlayer->destroy();
}

std::shared_ptr<JarvoSmartCloudService> JarvoSmartCloudManager::cloudService()
{
    // Created on first use without a lock, which relies on the main-queue rule.
    if (!m_cloudService)
        m_cloudService = std::make_shared<JarvoSmartCloudService>();
    return m_cloudService;
}

// Any other text, the empty one included, counts as no plan. States 2 and 4 never come from here;
// raised() derives them once the days are known.
JarvoSmartCameraCloudState JarvoSmartCloudManager::stateOf(const std::string& servedStatus)
{
    if (servedStatus == "running")
        return 1;
    if (servedStatus == "expire")
        return 3;
    return 0;
}

JarvoSmartCameraCloudState JarvoSmartCloudManager::raised(JarvoSmartCameraCloudState state, bool hasDays)
{
    // Relies on each "with days" state being one above its "without days" state: 1 becomes 2 and 3
    // becomes 4 when there are days, while 0 and 5 pass through unchanged.
    return (state == 1 || state == 3) && hasDays ? state + 1 : state;
}

void JarvoSmartCloudManager::requestCloudState(std::function<void(JarvoSmartCameraCloudState)> completion)
{
    std::string productId, uuid;
    // Without a model both ids stay empty and the request is still sent. Product id and uuid are
    // replaced as a pair, so they name the same device; a parent that is unknown or of another
    // category leaves the camera's own.
    if (auto model = modelOf(m_devId)) {
        productId = model->productId();
        uuid = model->uuid();
        // A recorder holds the plan of its cameras.
        if (!model->parentId().empty())
            if (auto parent = modelOf(model->parentId()); parent && (parent->category() == "nvr" || parent->category() == "dvr")) {
                productId = parent->productId();
                uuid = parent->uuid();
            }
    }
    cloudService()->requestCloudStorageStateWithParams(Value::dict({ { "clientId", productId }, { "instanceId", uuid } }),
        [completion](const Value& status) {
            if (completion)
                completion(stateOf(status.stringValue()));
        },
        [completion](const NSError& error) {
            // This error code is an answer, no plan, and not a failed check; every other error
            // reports 5.
            if (completion)
                completion(error.stringCode() == "SERVED_NOT_EXISTED" ? 0 : 5);
        });
}

void JarvoSmartCloudManager::loadCloudData(std::function<void(JarvoSmartCameraCloudState)> completion)
{
    // Keeps the manager alive until the replies are in, even if the page lets go of it.
    auto self = shared_from_this();
    requestCloudState([self, completion](JarvoSmartCameraCloudState state) {
        // Without a plan, or with a failed check, days and key are not requested, and those held
        // from earlier stay as they are.
        if (state == 0 || state == 5) {
            if (completion)
                completion(state);
            return;
        }
        // Days and key together; the completion waits for both.
        struct Group {
            int waiting { 2 };
            bool failed { false };
        };
        // Shared by all four callbacks. The counter is a plain int, so the replies must arrive on
        // one queue.
        auto group = std::make_shared<Group>();
        // Each request must call this exactly once, on success or failure: a missed call would
        // leave the completion waiting forever. The first call takes waiting from 2 to 1 and
        // returns, the second reaches 0 and posts the result.
        auto leave = [self, group, state, completion] {
            if (--group->waiting > 0)
                return;
            onMain([self, group, state, completion] {
                // One failed request is enough for 5, though whatever the other one brought stays
                // stored. Otherwise the days decide: an expired plan (3) with a non-empty list
                // reports 4, with an empty list 3.
                if (completion)
                    completion(group->failed ? 5 : raised(state, self->m_cloudDays && !self->m_cloudDays->empty()));
            });
        };
        self->cloudService()->requestCloudStorageCountWithDeviceId(self->m_devId,
            [self, leave](const Value& days) {
                self->m_cloudDays = JarvoSmartCloudDayModel::modelsWithDictArray(days);
                leave();
            },
            [group, leave](const NSError&) {
                // Must be set before leave(), since this may be the last reply and leave() then
                // posts the result.
                group->failed = true;
                leave();
            });
        self->cloudService()->requestCloudStorageSecretWithDeviceId(self->m_devId,
            [self, leave](const Value& key) {
                self->m_encryptKey = key.stringValue();
                leave();
            },
            [group, leave](const NSError&) {
                group->failed = true;
                leave();
            });
    });
}

void JarvoSmartCloudManager::reLoadCloudDays(
    std::function<void(std::optional<std::vector<JarvoSmartCloudDayModel>>)> completion)
{
    auto self = shared_from_this();
    cloudService()->requestCloudStorageCountWithDeviceId(m_devId,
        [self, completion](const Value& days) {
            // Replaces the whole list, so pointers into the old cloudDays() no longer hold.
            self->m_cloudDays = JarvoSmartCloudDayModel::modelsWithDictArray(days);
            if (completion)
                completion(self->m_cloudDays);
        },
        [completion](const NSError&) {
            if (completion)
                completion(std::nullopt);
        });
}

void JarvoSmartCloudManager::timeLineWithCloudDay(const JarvoSmartCloudDayModel* day,
    std::function<void(std::vector<JarvoSmartCloudTimePieceModel>)> success, Failure failure)
{
    // A missing day is answered as an empty one, before this method returns and without a request.
    if (!day) {
        if (success)
            success({});
        return;
    }
    auto self = shared_from_this();
    // Copied because the replies come later, when the caller's day may be gone.
    std::int64_t dayStart = day->startTime, dayEnd = day->endTime;
    cloudService()->requestCloudStorageTimelineWithParams(
        Value::dict({ { "devId", m_devId }, { "timeGT", dayStart }, { "timeLT", dayEnd } }),
        [self, dayStart, dayEnd, success, failure](const Value& reply) {
            if (reply.arrayValue().empty()) {
                if (success)
                    success({});
                return;
            }
            Value prefixes = Value::array();
            std::vector<JarvoSmartCloudTimePieceModel> pieces;
            for (const auto& element : reply.arrayValue()) {
                // Prefixes are collected from every element, including those whose period is
                // dropped below.
                if (element.contains("prefix"))
                    prefixes.append(element["prefix"]);
                auto piece = JarvoSmartCloudTimePieceModel::initWithDict(element);
                // Keeps periods of positive length that lie wholly within the day, both ends
                // included. For a day of 0 to 86399, 100 to 200 stays, while 86390 to 86405 is
                // dropped, not cut.
                if (dayStart <= piece.startTime && piece.startTime < piece.endTime && piece.endTime <= dayEnd)
                    pieces.push_back(std::move(piece));
            }
            self->cloudService()->requestCloudStoragePrefixsWithParams(
                Value::dict({ { "devId", self->m_devId }, { "prefixs", prefixes } }),
                [self, pieces, success, failure](const Value& prefixReply) {
                    std::string text = prefixReply.toJSON();
                    if (text.empty()) {
                        if (failure)
                            failure(NSError::errorWithDomain(JarvoSmartCameraCloudErrorDomain, -1, jv_localized("fail")));
                        return;
                    }
                    // The player takes in the prefixes and returns the buckets to request
                    // authority for. This must precede the authority request, which is built from
                    // that text; text that does not parse becomes an empty list.
                    std::string buckets = self->m_videoPlayer->configCloudDataTagsV2(text);
                    auto parsed = Value::fromJSON(buckets);
                    self->cloudService()->requestCloudStorageAuthorityWithDeviceId_bukets(self->m_devId,
                        parsed ? *parsed : Value::array(),
                        [self, pieces, success](const Value& authority) {
                            std::string json = authority.toJSON();
                            // An empty text does not overwrite the authority held so far. The
                            // member is set before success runs, so the caller can start playing
                            // from inside its block.
                            if (!json.empty())
                                self->m_authJson = json;
                            self->useAuthorityForPictures(authority);
                            if (success)
                                success(pieces);
                        },
                        failure);
                },
                failure);
        },
        failure);
}

void JarvoSmartCloudManager::timeEventsWithCloudDay(const JarvoSmartCloudDayModel* day, std::int32_t offset,
    std::int32_t limit, std::function<void(std::vector<JarvoSmartCloudTimeEventModel>)> success, Failure failure)
{
    // As in timeLineWithCloudDay(), no day gives an empty success at once.
    if (!day) {
        if (success)
            success({});
        return;
    }
    auto self = shared_from_this();
    cloudService()->requestCloudStorageEventWithParams(
        Value::dict({ { "devId", m_devId }, { "timeGT", day->startTime }, { "timeLT", day->endTime },
            { "offset", std::int64_t(offset) }, { "limit", std::int64_t(limit) } }),
        [self, success, failure](const Value& datas) {
            auto events = JarvoSmartCloudTimeEventModel::modelsWithDictArray(datas);
            // The events' pictures open only with a read authority: one is
            // asked for before they are handed on.
            self->cloudService()->requestCloudStorageAuthorityWithDeviceId(self->m_devId,
                [self, events, success](const Value& authority) {
                    self->useAuthorityForPictures(authority);
                    if (success)
                        success(events);
                },
                [events, success](const NSError&) {
                    // A refused authority costs at most the pictures, so the events are still
                    // delivered as a success.
                    if (success)
                        success(events);
                });
        },
        std::move(failure));
}

void JarvoSmartCloudManager::playCloudVideoWithStartTime(std::int64_t start, std::int64_t end, bool isEvent,
    Block onResponse, Block onFinished)
{
    // Uses whatever authority and key the members hold at this moment; before a time line has
    // stored an authority the play is refused.
    playCloudVideoWithStartTime_authJson_encryptKey(start, end, isEvent, m_authJson, m_encryptKey,
        std::move(onResponse), std::move(onFinished));
}

void JarvoSmartCloudManager::playCloudVideoWithStartTime_authJson_encryptKey(std::int64_t start, std::int64_t end,
    bool isEvent, const std::string& authJson, const std::string& encryptKey, Block onResponse, Block onFinished)
{
    // Wraps a block so that its code is delivered on the main queue, whichever thread reports it.
    // An empty block is accepted and ignored there.
    auto post = [](Block block) {
        return [block](int code) {
            onMain([block, code] {
                if (block)
                    block(code);
            });
        };
    };
    // Without a read authority nothing plays: the cloud would refuse every
    // object, and a stale key would only fail later.
    if (authJson.empty()) {
        // The refusal is posted like a player's answer, so onResponse does not run inside this
        // call; onFinished is not called.
        post(std::move(onResponse))(kNoAuthority);
        return;
    }
    m_videoPlayer->playCloudDataWithStartTime(start, end, isEvent, authJson, encryptKey, post(std::move(onResponse)),
        post(std::move(onFinished)));
}

void JarvoSmartCloudManager::cloudVideoPlayer_didReceivedFrame_videoFrameInfo(JarvoSmartCloudVideoPlayer&,
    const SampleBufferRef& frame, const JarvoSmartVideoFrameInfo& info)
{
    // Locking keeps the delegate alive for the length of the call; frames without a delegate are
    // dropped.
    if (auto d = m_delegate.lock())
        d->cloudManager_didReceivedFrame_videoFrameInfo(*this, frame, info);
}

void JarvoSmartCloudManager::cloudVideoPlayer_didReceivedAudioFrameInfo(JarvoSmartCloudVideoPlayer&,
    const JarvoSmartAudioFrameInfo& info)
{
    if (auto d = m_delegate.lock())
        d->cloudManager_didReceivedAudioFrameInfo(*this, info);
}

void JarvoSmartCloudManager::useAuthorityForPictures(const Value& authority)
{
    std::string token = authority["token"].stringValue();
    std::string host = authority["host"].stringValue();
    // An incomplete authority leaves the headers set earlier in place.
    if (token.empty() || host.empty())
        return;
    // Avoids a missing or doubled slash: "host" and "host/" both give
    // "host/ipc/snapshot/<devId>/". The path includes the device id, so each camera's token is
    // registered under its own prefix.
    if (!host.ends_with("/"))
        host += "/";
    JVImageRequestHeaders::set(host + "ipc/snapshot/" + m_devId + "/", { { "X-Storage-Authority", token } });
}
