/*
 * Takes the signed uploads of cameras, keeps them in the store and answers the app's calls and
 * downloads for them. An upload passes checkSignedUpload and checkSignedJsonUpload and then its
 * own handler; an event goes on through intake, which stores and prunes, files the clip and raises
 * the alarm, and from there to the home's automations and the face service. An event's message,
 * picture and clip share one random id, and an index entry keyed by camera and time is what
 * listing, pruning and forgetting walk. The home noted at the signature check travels with the
 * upload, and event and picture writes are tied to it, so a camera that moves or is removed midway
 * leaves nothing behind in the wrong home. registerInto must run before the lists are used, since
 * it first fills in missing index entries.
 */
#include "tools/cloud/CloudCameraMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include <openssl/sha.h>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSTimeZone.h"
#include "tools/cloud/CloudAlarms.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudCameraPoints.h"
#include "tools/cloud/CloudSceneActionCalls.h"
#include "tools/cloud/CloudSceneEngine.h"
#include "tools/cloud/CloudCameraStorage.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudErrorDomain.h"
#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudMemoryPointCalls.h"
#include "tools/cloud/CloudMessageCalls.h"
#include "tools/cloud/CloudPictures.h"
#include "tools/cloud/CloudSealedPictures.h"
#include "tools/cloud/LocalCloud.h"
#include "tools/cloud/face/CloudFaceService.h"

namespace {

constexpr const char* kMessageDomain = "JVLocalCloudErrorDomain";
// Both download prefixes end in a slash because the id follows directly: handle() cuts off exactly
// this many characters to get it.
constexpr const char* kPicturePrefix = "/ipc/pictures/";
constexpr const char* kClipPrefix = "/ipc/clips/";
constexpr const char* kUploadPath = "/ipc/device/event";
constexpr const char* kPointPicturePath = "/ipc/device/memory-point";
constexpr const char* kRingPicturePath = "/ipc/device/ring-picture";
// Extends the memory-point path, so the two must be compared whole and not by prefix.
constexpr const char* kPointForgetPath = "/ipc/device/memory-point/forget";
// Document kind of the signatures already taken; checkSignedUpload reads, writes and trims it.
constexpr const char* kUploadsSeen = "ipcUploadSeen";

// The hook and the mutex that guards it, kept together so that setting and copying it go through
// the same lock.
struct UploadCheckedHook {
    std::mutex lock;
    std::function<void(const std::string& devId)> hook;
};
UploadCheckedHook& uploadCheckedHook()
{
    // Allocated once and not destroyed, so a request still running while the program exits does
    // not meet a dead mutex.
    static auto& hook = *new UploadCheckedHook();
    return hook;
}

// One event type: "type" is what the camera sends, "describe" labels it in the filter list and in
// msgTypeContent, and "title" becomes the message's and the alarm's title.
struct Scheme {
    const char* type;
    const char* describe;
    const char* title;
};
// An entry here is enough for intake to accept the type and for the tag call to list it, in this
// order. tellAutomations takes its point code from CloudCameraPoints instead.
const Scheme kMessageSchemes[] = {
    { "motion", "Motion", "Motion detected" },
    { "sound", "Sound", "Sound detected" },
    { "doorbell", "Door bell", "Someone rang the door bell" },
};

// Null for an unknown type, which intake turns into an error; the pointer refers to the static
// table and needs no freeing.
const Scheme* messageScheme(const std::string& type)
{
    for (const auto& scheme : kMessageSchemes)
        if (type == scheme.type)
            return &scheme;
    return nullptr;
}

// True for an empty text as well, so callers test emptiness or length themselves. The unsigned
// char parameter matters: isalnum is undefined for negative values, which bytes above 127 would be
// where char is signed.
bool messageIdText(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// 24 characters, one for each random byte, all of them letters and digits: the id therefore passes
// messageIdText, fits in an address and holds no "/" that would upset the index key.
std::string messageRandomId()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string id;
    for (auto b : CloudCrypto::randomBytes(24))
        id += letters[b % 36];
    return id;
}

// Zero-padded to twelve digits so that comparing the texts compares the times: 1617233400 becomes
// "001617233400". Times outside the range are clamped, since a minus sign or a thirteenth digit
// would break that order.
std::string messageTimeKey(std::int64_t time)
{
    char text[16];
    std::snprintf(text, sizeof text, "%012lld", static_cast<long long>(std::clamp<std::int64_t>(time, 0, 999999999999)));
    return text;
}

// Camera, time, id, as in "cam1/001617233400/<id>": sorting by key sorts one camera's events by
// time, and the id at the end keeps two events of the same second apart. Readers get the id back
// as the text after the last slash.
std::string messageIndexId(const std::string& devId, std::int64_t time, const std::string& id)
{
    return devId + "/" + messageTimeKey(time) + "/" + id;
}

// The index key is rebuilt from the message's own camera and time, so the stored message must be
// passed and those two fields must not change after intake. Results are ignored because a part
// that is already gone is no failure here. The recording that CloudCameraStorage filed is not
// touched.
void removeMessage(CloudStore& store, const std::string& id, const Value& message)
{
    (void)store.removeDocument(CloudCameraMessages::kMessages, id);
    (void)store.removeDocument(CloudCameraMessages::kPictures, id);
    (void)store.removeDocument(CloudCameraMessages::kClips, id);
    (void)store.removeDocument(CloudCameraMessages::kIndex,
        messageIndexId(message["msgSrcId"].stringValue(), message["time"].intValue(), id));
}

// A camera keeps its newest messages, none older than the keeping time.
// Answers the ids of those that went.
std::set<std::string> pruneMessages(CloudStore& store, const std::string& devId, double now)
{
    std::set<std::string> gone;
    // The loop below stops at the first entry it may keep, so it relies on the ids coming in
    // ascending order, oldest first. The slash in the prefix keeps "cam1" from matching "cam10".
    auto entries = store.documentIdsWithPrefix(CloudCameraMessages::kIndex, devId + "/");
    // Has no id part, so an entry of exactly this second is longer, compares greater and is kept.
    std::string oldest = devId + "/" + messageTimeKey(std::int64_t(now) - CloudCameraMessages::kKeepSeconds);
    std::size_t left = entries.size();
    for (const auto& key : entries) {
        // Stops only when both limits hold. With two entries over the maximum, the two oldest go
        // whatever their age; after that, entries go only for being too old.
        if (left <= CloudCameraMessages::kMaxMessagesPerCamera && key >= oldest)
            break;
        std::string id = key.substr(key.rfind('/') + 1);
        if (auto message = store.document(CloudCameraMessages::kMessages, id))
            removeMessage(store, id, *message);
        (void)store.removeDocument(CloudCameraMessages::kIndex, key);
        gone.insert(id);
        --left;
    }
    return gone;
}

// The event as an alarm message of the message centre, for the accounts
// that see the camera: the same id, picture and clip as the camera's own
// message, so both lists tell of one event and a removal removes both.
void raiseAlarmMessage(LocalCloud& cloud, const CloudDevice& device, const Value& message)
{
    CloudAlarm alarm { .devId = device.devId, .homeId = device.homeId, .title = message["msgTitle"].stringValue(),
        .eventType = message["msgTitle"].stringValue(), .time = double(message["time"].intValue()),
        .link = "kalvorsmart://panel?devId=" + device.devId, .securityMessage = false,
        .pictures = message["attachPics"].stringValue(), .id = message["id"].stringValue() };
    // Only a ring gets the push link that opens a video call; the other types keep just the link
    // to the camera's panel.
    if (message["msgCode"].stringValue() == CloudCameraMessages::codeOf("doorbell"))
        alarm.pushLink = "kalvorsmart://videoCall?devId=" + device.devId;
    if (auto product = CloudHomeStore(cloud.store()).product(device.productId))
        alarm.icon = (*product)["iconUrl"].stringValue();
    // The list's card shows a plain picture; the event's own is sealed.
    if (alarm.icon.empty())
        alarm.icon = CloudPictures::url(cloud, "device_camera.png");
    for (const auto& url : message["attachVideos"].arrayValue())
        alarm.videos.push_back(url.stringValue());
    for (const auto& url : message["attachAudios"].arrayValue())
        alarm.audios.push_back(url.stringValue());
    CloudAlarms::raise(cloud, alarm);
}

// The account must belong to the camera's home as it is now, so access to the history moves with
// the camera.
bool messageMemberOf(LocalCloud& cloud, const std::string& devId, const std::string& uid)
{
    return CloudHomeStore(cloud.store()).memberDevice(devId, uid).has_value();
}

// The time in UTC, whatever zone the server runs in: 0 gives "1970-01-01 00:00:00".
std::string messageDateTime(std::int64_t seconds)
{
    std::time_t t = std::time_t(seconds);
    std::tm tm {};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// Accepts a number or a text that is a number to its end: "25" gives 25, while "" and "25x" give
// nothing. Callers can thus tell a missing value from 0.
std::optional<std::int64_t> messageInteger(const Value& value)
{
    if (value.isNumber())
        return value.intValue();
    if (value.isString()) {
        std::string text = value.stringValue();
        char* end = nullptr;
        long long n = std::strtoll(text.c_str(), &end, 10);
        if (!text.empty() && end && *end == 0)
            return n;
    }
    return std::nullopt;
}

// The "json" member: an object, or (from a form) its JSON text.
Value messageJson(const Value& params)
{
    // An object sent directly is used as it is. Text that does not parse, or parses to something
    // other than an object, ends in the empty Value below, and the callers' own field checks then
    // do the refusing.
    const Value& json = params["json"];
    if (json.isDictionary())
        return json;
    if (json.isString())
        if (auto parsed = Value::fromJSON(json.stringValue()); parsed && parsed->isDictionary())
            return *parsed;
    return Value();
}

// The check that the month and list calls make before reading anything: nothing means go on. A
// camera outside the account's homes gets the same answer as one that is not found, so the reply
// does not tell them apart.
std::optional<CloudReply> messageRefusal(CloudCallContext& call, const std::string& devId)
{
    if (devId.empty())
        return cloudParamError("\"msgSrcId\" names the camera");
    if (!messageMemberOf(call.cloud, devId, cloudUidOf(call)))
        return CloudReply::error("DEVICE_NOT_EXIST", "no such camera in the account's homes");
    return std::nullopt;
}

} // namespace

// The stored msgCode, "motion" giving "ipc_motion". Intake, the filter list and the doorbell test
// in raiseAlarmMessage all build it here, so they keep matching.
std::string CloudCameraMessages::codeOf(const std::string& type) { return "ipc_" + type; }

// Checks everything before the first write, stores the event, and only then files the recording
// and raises the alarm. Answers the new message's id, also when pruning dropped the event at once
// for its age.
Result<std::string> CloudCameraMessages::intake(LocalCloud& cloud, const Event& event)
{
    CloudStore& store = cloud.store();
    auto device = store.device(event.devId);
    if (!device || !store.document(CloudCameraDemo::kCameraRecords, event.devId))
        return makeError(kMessageDomain, 40, "no such camera: " + event.devId);
    // An event from an upload carries the home seen at the signature check; one without a home
    // takes the camera's present home.
    if (event.homeId && device->homeId != *event.homeId)
        return makeError(kLocalCloudErrorDomain, CloudStore::kDeviceGoneCode, "the camera left the upload's home");
    // Kept from this first look: the write and the last check below both compare against it, not
    // against a fresh reading.
    const std::int64_t homeId = device->homeId;
    const Scheme* scheme = messageScheme(event.type);
    if (!scheme)
        return makeError(kMessageDomain, 41, "no such event type: " + event.type);
    if (event.key.size() < 16 || event.key.size() > 64 || !messageIdText(event.key))
        return makeError(kMessageDomain, 42, "an event's key is 16 to 64 letters and digits");
    // 64 bytes and then at least one whole block of 16: 80 and 96 pass, 100 does not, since 36 is
    // no multiple of 16. Only the form is checked here; the content is stored as sent.
    if (event.picture.size() < 80 || (event.picture.size() - 64) % 16 != 0 || event.picture.size() > kMaxPicture)
        return makeError(kMessageDomain, 43, "the picture is not a sealed camera picture");
    // The length test comes first, so the comparison of the four leading bytes does not read past
    // a short clip. An end equal to the start is refused as well.
    bool clipOk = event.clip.size() > 4 && std::equal(event.clip.begin(), event.clip.begin() + 4, "JVCS")
        && event.clip.size() <= kMaxClip && event.clipEnd > event.clipStart;
    if (!clipOk)
        return makeError(kMessageDomain, 44, "the clip is not a camera clip");
    std::string id = messageRandomId();
    // The event's key follows the address after "@". A client has to cut it off before asking for
    // the object, because handle() answers 404 for an id that holds anything but letters and
    // digits.
    std::string at = "@" + event.key;
    // A clip of size 0 × 0 at 0 fps is sound alone: an audio attachment, and no recording.
    bool soundOnly = event.clip.size() >= 10 && std::all_of(event.clip.begin() + 5, event.clip.begin() + 10,
                                                    [](std::uint8_t b) { return b == 0; });
    Value message = Value::dict({ { "id", id }, { "msgSrcId", event.devId }, { "msgCode", codeOf(event.type) },
        { "msgTitle", scheme->title }, { "msgContent", device->name + ": " + scheme->title },
        { "msgTypeContent", scheme->describe }, { "dateTime", messageDateTime(event.time) }, { "time", event.time },
        { "attachPics", cloud.url(kPicturePrefix + id) + at },
        { soundOnly ? "attachAudios" : "attachVideos", Value::array({ cloud.url(kClipPrefix + id) + at }) } });
    // Checked a moment ago, but the camera may have been removed since (its
    // history already cleaned away): the event is written only while it is
    // still in its home, all at once.
    JV_TRY_STATUS(store.putDocumentsOfDevice(event.devId, homeId,
        { { kPictures, id, Value::dict({ { "blob", base64Encode(event.picture) } }) },
            { kClips, id, Value::dict({ { "clip", base64Encode(event.clip) }, { "key", event.key } }) },
            { kMessages, id, message }, { kIndex, messageIndexId(event.devId, event.time, id), Value::dict() } }));
    // Runs after the write so that the new event counts too; an event whose own time is already
    // past the keeping time goes again here.
    auto gone = pruneMessages(store, event.devId, cloud.now());
    if (!soundOnly)
        JV_TRY_STATUS(CloudCameraStorage::addClip(cloud, event.devId, event.type, event.clipStart, event.clipEnd, event.clip,
            id, homeId));
    // One the camera did not keep (older than it keeps) is no alarm either.
    if (!gone.count(id))
        raiseAlarmMessage(cloud, *device, message);
    // Removed while the alarm went out: its clean-up missed the alarm.
    if (auto now = store.device(event.devId); !now || now->homeId != homeId)
        gone.insert(id);
    // Takes the alarms of all dropped events out of the message centre, where they carry the same
    // ids. This has to follow raiseAlarmMessage, or an alarm raised for a camera removed meanwhile
    // would stay.
    cloud.messages().removeEverywhere(gone);
    return id;
}

// Answers which of the ids the account may not delete, without deleting any, so a caller can ask
// before it removes.
std::set<std::string> CloudCameraMessages::refusedFor(LocalCloud& cloud, const std::string& uid,
    const std::set<std::string>& ids)
{
    // The same rule as the removal's: a home's messages are its managers' to delete.
    std::set<std::string> refused;
    CloudHomeStore homes(cloud.store());
    for (const auto& id : ids) {
        auto message = cloud.store().document(kMessages, id);
        // An id without a camera message is not refused: it may belong to another kind of message,
        // or be gone already.
        if (!message)
            continue;
        auto device = homes.memberDevice((*message)["msgSrcId"].stringValue(), uid);
        // Both are needed: the account must see the camera through its home, and must manage that
        // home's history.
        if (!device || !homes.managesHistoryOf(*device, uid))
            refused.insert(id);
    }
    return refused;
}

// Reports the event as a value of the camera's own data point, so that a scene condition on that
// point fires. It needs the message id because the reported value is the address of the stored
// picture, here without the key.
void CloudCameraMessages::tellAutomations(LocalCloud& cloud, const Event& event, const std::string& messageId)
{
    std::string_view code = CloudCameraPoints::eventCode(event.type);
    auto device = cloud.store().device(event.devId);
    // The event is its home's: a camera handed to another home meanwhile
    // must not fire that home's automations with it.
    if (code.empty() || !device || (event.homeId && device->homeId != *event.homeId))
        return;
    CloudHomeStore homes(cloud.store());
    const Value schema = CloudSceneActionCalls::schemaOfDevice(homes, *device);
    for (const auto& point : schema.arrayValue())
        if (point["code"].stringValue() == code) {
            // The schema may hold the point's id as a number or as text; the report is keyed by
            // text, so 7 becomes "7".
            std::string dp = point["id"].isNumber() ? std::to_string(point["id"].intValue()) : point["id"].stringValue();
            cloud.scenes().onReport(event.devId, Value::dict({ { dp, cloud.url(kPicturePrefix + messageId) } }));
            // The first point with the code is enough; going on could report one event twice.
            return;
        }
}

// Checks the rights again for each id and passes over those it may not delete, so a list that
// mixes both kinds still has its allowed ones removed.
void CloudCameraMessages::removeFor(LocalCloud& cloud, const std::string& uid, const std::set<std::string>& ids)
{
    CloudStore& store = cloud.store();
    CloudHomeStore homes(store);
    for (const auto& id : ids) {
        auto message = store.document(kMessages, id);
        auto device = message ? homes.memberDevice((*message)["msgSrcId"].stringValue(), uid) : std::nullopt;
        // The home's members share the messages: only its managers delete them.
        if (!device || !homes.managesHistoryOf(*device, uid))
            continue;
        removeMessage(store, id, *message);
    }
}

// Finds the messages through the index, so a message without an index entry would be left;
// indexStored sees to those at registration. It does not look at the device record and so works
// after the device is gone.
void CloudCameraMessages::forgetDevice(CloudStore& store, const std::string& devId)
{
    for (const auto& message : messagesOf(store, devId))
        removeMessage(store, message["id"].stringValue(), message);
    (void)store.removeObjectsWithPrefix(ringPicturePrefix(devId));
    (void)store.removeDocument(kRingPictures, devId);
}

// An empty function switches the hook off. A request that has already copied the old one may still
// call it after this returns.
void CloudCameraMessages::setUploadCheckedHook(std::function<void(const std::string& devId)> hook)
{
    std::lock_guard guard(uploadCheckedHook().lock);
    uploadCheckedHook().hook = std::move(hook);
}

// The closing slash matters because whole prefixes are removed: without it, clearing "cam1" would
// also clear the pictures of "cam10".
std::string CloudCameraMessages::ringPicturePrefix(const std::string& devId)
{
    return "ipc-ring/" + devId + "/";
}

// In the order of the index keys. An entry whose message is missing is skipped, so a removal that
// is half done shows as a shorter list and not as an error.
std::vector<Value> CloudCameraMessages::messagesOf(const CloudStore& store, const std::string& devId)
{
    std::vector<Value> out;
    for (const auto& key : store.documentIdsWithPrefix(kIndex, devId + "/"))
        if (auto message = store.document(kMessages, key.substr(key.rfind('/') + 1)))
            out.push_back(std::move(*message));
    return out;
}

// Gives messages already in the store the index entry that the lists go by. Entries that exist are
// left alone, so running it again changes nothing.
void CloudCameraMessages::indexStored(CloudStore& store)
{
    for (const auto& [id, message] : store.documents(kMessages)) {
        std::string key = messageIndexId(message["msgSrcId"].stringValue(), message["time"].intValue(), id);
        if (!store.document(kIndex, key))
            (void)store.putDocument(kIndex, key, Value::dict());
    }
}

void CloudCameraMessages::registerInto(LocalCloud& cloud)
{
    indexStored(cloud.store());
    cloud.registerApi("jarvo.m.msg.days.by.json", CloudApiEntry { { "2.0" }, true, [](CloudCallContext& call) {
        Value json = messageJson(call.params);
        std::string devId = json["msgSrcId"].stringValue();
        if (auto refused = messageRefusal(call, devId))
            return *refused;
        int year = 0, month = 0;
        char tail = 0;
        std::string monthText = json["month"].stringValue();
        // The extra %c catches a tail: "2021-3" reads two items and passes, while "2021-3x" and
        // "2021-03-01" read three and are refused.
        if (std::sscanf(monthText.c_str(), "%d-%d%c", &year, &month, &tail) != 2 || month < 1 || month > 12)
            return cloudParamError("\"month\" is year-month, such as 2021-3");
        auto zone = NSTimeZone::timeZoneWithName(json["timeZone"].stringValue());
        if (!zone)
            return cloudParamError("\"timeZone\" names a time zone, such as Europe/Berlin");
        // A set, so a day with several events is listed once and the days come out in ascending
        // order.
        std::set<std::int64_t> days;
        for (const auto& message : messagesOf(call.cloud.store(), devId)) {
            std::int64_t t = message["time"].intValue();
            // The offset is taken at the event's own time, as summer time can begin within the
            // month. gmtime_r on the shifted time then gives the local date: 1617233400 is 23:30
            // UTC on 31 March 2021, but in Berlin, two hours ahead, it counts as 1 April.
            std::time_t local = std::time_t(t + zone->secondsFromGMTForDate(NSDate::dateWithTimeIntervalSince1970(double(t))));
            std::tm tm {};
            gmtime_r(&local, &tm);
            if (tm.tm_year + 1900 == year && tm.tm_mon + 1 == month)
                days.insert(tm.tm_mday);
        }
        Value list = Value::array();
        for (auto day : days)
            list.append(day);
        return CloudReply::ok(list);
    } });

    cloud.registerApi("jarvo.m.msg.list.by.json", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        Value json = messageJson(call.params);
        std::string devId = json["msgSrcId"].stringValue();
        if (auto refused = messageRefusal(call, devId))
            return *refused;
        // Both ends are required and both are inclusive; a start after the end simply matches
        // nothing.
        auto from = messageInteger(json["startTime"]), to = messageInteger(json["endTime"]);
        if (!from || !to)
            return cloudParamError("\"startTime\" and \"endTime\" are seconds since 1970");
        // A missing, unreadable or negative offset counts as 0. A missing limit becomes -1, which
        // means no limit, whereas a limit of 0 gives an empty page.
        std::int64_t offset = std::max<std::int64_t>(0, messageInteger(json["offset"]).value_or(0));
        std::int64_t limit = messageInteger(json["limit"]).value_or(-1);
        std::set<std::string> codes;
        for (const auto& code : json["msgCodes"].arrayValue())
            codes.insert(code.stringValue());
        std::vector<Value> found;
        for (const auto& message : messagesOf(call.cloud.store(), devId)) {
            std::int64_t t = message["time"].intValue();
            if (t >= *from && t <= *to
                && (codes.empty() || codes.count(message["msgCode"].stringValue())))
                found.push_back(message);
        }
        // Newest first. The id decides between events of the same second, so the order stays the
        // same from call to call and pages neither repeat nor lose an event while the store is
        // unchanged.
        std::sort(found.begin(), found.end(), [](const Value& a, const Value& b) {
            return a["time"].intValue() != b["time"].intValue() ? a["time"].intValue() > b["time"].intValue()
                                                                : a["id"].stringValue() < b["id"].stringValue();
        });
        Value datas = Value::array();
        // With 25 found, offset 20 and limit 10, the page holds the last 5 and totalCount still
        // says 25. An offset past the end gives an empty page.
        for (std::size_t i = std::size_t(offset); i < found.size() && (limit < 0 || std::int64_t(datas.count()) < limit); ++i)
            datas.append(found[i]);
        return CloudReply::ok(Value::dict({ { "datas", datas }, { "totalCount", std::int64_t(found.size()) } }));
    } });

    cloud.registerApi("jarvo.m.ipc.msg.sort.tag.get", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        std::string devId = call.params["devId"].stringValue();
        if (devId.empty())
            return cloudParamError("\"devId\" names the camera");
        if (!messageMemberOf(call.cloud, devId, cloudUidOf(call)))
            return CloudReply::error("DEVICE_NOT_EXIST", "no such camera in the account's homes");
        // First the way back to every type: no codes, no filter.
        Value list = Value::array({ Value::dict({ { "describe", "All types" }, { "msgCode", Value::array() } }) });
        // Each code stands in an array of its own, the form that "msgCodes" of the list call
        // takes, so the app can hand a tag's value back unchanged.
        for (const auto& scheme : kMessageSchemes)
            list.append(Value::dict({ { "describe", scheme.describe }, { "msgCode", Value::array({ codeOf(scheme.type) }) } }));
        return CloudReply::ok(list);
    } });
}

// handle() relies on this test: it treats a POST it does not recognise as an event and a GET that
// is no picture as a clip. A new path therefore has to be added in both places.
bool CloudCameraMessages::handles(const CloudHttpRequest& request)
{
    return (request.method == "POST"
               && (request.path == kUploadPath || request.path == kPointPicturePath || request.path == kRingPicturePath
                   || request.path == kPointForgetPath))
        || (request.method == "GET" && (request.path.starts_with(kPicturePrefix) || request.path.starts_with(kClipPrefix)));
}

CloudHttpReply CloudCameraMessages::handle(LocalCloud& cloud, const CloudHttpRequest& request)
{
    if (request.method == "POST" && request.path == kRingPicturePath)
        return handleRingPicture(cloud, request);
    if (request.method == "POST")
        return request.path == kPointPicturePath ? handlePointPicture(cloud, request)
            : request.path == kPointForgetPath   ? handlePointForget(cloud, request)
                                                 : handleUpload(cloud, request);
    bool picture = request.path.starts_with(kPicturePrefix);
    std::string id = request.path.substr(std::string_view(picture ? kPicturePrefix : kClipPrefix).size());
    // The check for letters and digits also refuses a further "/" or a trailing "@key" before the
    // store is asked.
    if (id.empty() || !messageIdText(id))
        return CloudHttpReply::text(404, "no such object");
    auto record = cloud.store().document(picture ? kPictures : kClips, id);
    if (!record)
        return CloudHttpReply::text(404, "no such object");
    CloudHttpReply reply;
    reply.contentType = "application/octet-stream";
    if (picture) {
        // Pictures are stored sealed, as the camera sent them, and go out unchanged.
        reply.body = stringFromBytes(base64Decode((*record)["blob"].stringValue()).value_or(Bytes()));
        return reply;
    }
    Bytes clip = base64Decode((*record)["clip"].stringValue()).value_or(Bytes());
    // A clip is stored as it came and sealed for each download with its event's key; the object's
    // id and the clip label go into the sealing, so the reader needs the same two to open it.
    reply.body = stringFromBytes(CloudCrypto::seal(bytesFromString((*record)["key"].stringValue()), bytesFromString(id),
        kClipLabel, Bytes(), clip));
    return reply;
}

// Tells which camera sent the request and which home it is in at that moment. The steps run from
// device to time to signature, since the signature needs the device's key, and a repeat is looked
// up only once the signature holds, so unsigned requests do not reach the list of seen ones.
std::variant<CloudCameraMessages::SignedUpload, CloudHttpReply> CloudCameraMessages::checkSignedUpload(LocalCloud& cloud,
    const CloudHttpRequest& request)
{
    auto header = [&](const char* name) {
        auto it = request.headers.find(name);
        return it == request.headers.end() ? std::string() : it->second;
    };
    std::string devId = header("x-device-id"), stamp = header("x-device-time"), sign = header("x-device-sign");
    auto device = cloud.store().device(devId);
    if (!device)
        return CloudHttpReply::text(401, "unknown device");
    auto time = messageInteger(Value(stamp));
    // The window reaches both ways, so a camera's clock may run somewhat ahead or behind.
    if (!time || std::fabs(double(*time) - cloud.now()) > double(kSignWindowSeconds))
        return CloudHttpReply::text(401, "the upload's time is not now");
    Bytes hash(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const unsigned char*>(request.body.data()), request.body.size(), hash.data());
    std::string digest = hexEncode(hash);
    // The signed text is the device id, the time exactly as sent and the hex SHA-256 of the raw
    // body, with line breaks between them. The body must therefore be hashed as it arrived, before
    // any parsing.
    std::string expected = hexEncode(CloudCrypto::hmac(bytesFromString(device->localKey),
        bytesFromString(devId + "\n" + stamp + "\n" + digest)));
    if (!CloudCrypto::equalConstantTime(expected, sign))
        return CloudHttpReply::text(401, "the upload's signature does not check");
    // A signed upload counts once: a repeat is no second event. The time is
    // signed, so a repeat has the same key; one outside the window is
    // refused above, so what is older than the window goes.
    std::string seen = messageTimeKey(*time) + "/" + sign;
    if (cloud.store().document(kUploadsSeen, seen))
        return CloudHttpReply::text(409, "this upload was taken already");
    (void)cloud.store().removeDocumentsBelow(kUploadsSeen,
        messageTimeKey(std::int64_t(cloud.now()) - 2 * kSignWindowSeconds));
    (void)cloud.store().putDocument(kUploadsSeen, seen, Value::dict({ { "time", *time } }));
    return SignedUpload { devId, device->homeId, Value() };
}

// The entry for all the upload handlers: signature first, then the body, which must be a JSON
// object. The answer is either the checked upload or the reply to send back as it is.
CloudCameraMessages::SignedUploadCheck CloudCameraMessages::checkSignedJsonUpload(LocalCloud& cloud,
    const CloudHttpRequest& request)
{
    auto checked = checkSignedUpload(cloud, request);
    if (auto* refused = std::get_if<CloudHttpReply>(&checked))
        return *refused;
    auto body = Value::fromJSON(request.body);
    if (!body || !body->isDictionary())
        return CloudHttpReply::text(400, "the body is not a JSON object");
    auto upload = std::get<SignedUpload>(std::move(checked));
    upload.body = std::move(*body);
    std::function<void(const std::string&)> hook;
    {
        std::lock_guard guard(uploadCheckedHook().lock);
        // Copied under the lock and called outside it, so the hook may take its time or even set
        // another hook without blocking. It runs between the check and the handler's writes, when
        // the home is already noted.
        hook = uploadCheckedHook().hook;
    }
    if (hook)
        hook(upload.devId);
    return upload;
}

CloudHttpReply CloudCameraMessages::handleUpload(LocalCloud& cloud, const CloudHttpRequest& request)
{
    auto checked = checkSignedJsonUpload(cloud, request);
    if (auto* refused = std::get_if<CloudHttpReply>(&checked))
        return *refused;
    const auto& [devId, homeId, body] = std::get<SignedUpload>(checked);
    Event event;
    event.devId = devId;
    event.homeId = homeId;
    event.type = body["type"].stringValue();
    event.time = body["time"].intValue();
    event.key = body["key"].stringValue();
    // Text that is not base64 becomes empty bytes, which intake's length checks then refuse; the
    // same holds for the clip.
    event.picture = base64Decode(body["picture"].stringValue()).value_or(Bytes());
    event.clip = base64Decode(body["clip"].stringValue()).value_or(Bytes());
    event.clipStart = body["clipStart"].intValue();
    event.clipEnd = body["clipEnd"].intValue();
    auto id = intake(cloud, event);
    if (!id)
        return CloudHttpReply::text(400, id.error().message());
    // After intake, since the automations get the address of the stored picture; an event that
    // intake refused sets nothing off.
    tellAutomations(cloud, event, *id);
    // The face service looks at every event picture, off this thread: what
    // it finds is its own business, and a busy service skips the picture.
    if (auto picture = CloudSealedPictures::open(event.picture, event.key))
        (void)cloud.faces().offer(devId, homeId, event.time, std::move(*picture));
    return CloudHttpReply::json(Value::dict({ { "id", *id } }).toJSON());
}

CloudHttpReply CloudCameraMessages::handlePointForget(LocalCloud& cloud, const CloudHttpRequest& request)
{
    auto checked = checkSignedJsonUpload(cloud, request);
    if (auto* refused = std::get_if<CloudHttpReply>(&checked))
        return *refused;
    const auto& [devId, homeId, body] = std::get<SignedUpload>(checked);
    if (!body["mpIds"].isArray())
        return CloudHttpReply::text(400, "the body names the forgotten points in \"mpIds\"");
    if (!cloud.store().document(CloudCameraDemo::kCameraRecords, devId))
        return CloudHttpReply::text(400, "no such camera: " + devId);
    // All ids are checked before the first point is forgotten, so one malformed id refuses the
    // request with nothing changed. An empty list passes and does nothing.
    for (const auto& mpId : body["mpIds"].arrayValue())
        if (!mpId.isString() || mpId.stringValue().empty() || mpId.stringValue().size() > 16 || !messageIdText(mpId.stringValue()))
            return CloudHttpReply::text(400, "\"mpIds\" names memory points");
    for (const auto& mpId : body["mpIds"].arrayValue())
        if (auto forgotten = CloudMemoryPointCalls::forgetPoint(cloud.store(), devId, mpId.stringValue()); !forgotten)
            return CloudHttpReply::text(500, forgotten.error().message());
    return CloudHttpReply::json("{}");
}

CloudHttpReply CloudCameraMessages::handlePointPicture(LocalCloud& cloud, const CloudHttpRequest& request)
{
    auto checked = checkSignedJsonUpload(cloud, request);
    if (auto* refused = std::get_if<CloudHttpReply>(&checked))
        return *refused;
    const auto& [devId, homeId, body] = std::get<SignedUpload>(checked);
    std::string mpId = body["mpId"].stringValue();
    std::string key = body["key"].stringValue();
    std::string name = body["name"].stringValue();
    Bytes picture = base64Decode(body["picture"].stringValue()).value_or(Bytes());
    if (!cloud.store().document(CloudCameraDemo::kCameraRecords, devId))
        return CloudHttpReply::text(400, "no such camera: " + devId);
    if (mpId.empty() || mpId.size() > 16 || !messageIdText(mpId))
        return CloudHttpReply::text(400, "\"mpId\" names the memory point");
    if (key.size() < 16 || key.size() > 64 || !messageIdText(key))
        return CloudHttpReply::text(400, "a picture's key is 16 to 64 letters and digits");
    // The size counts bytes, and one character of UTF-8 takes up to four, hence the factor.
    if (name.size() > 4 * CloudMemoryPointCalls::kNameLimit)
        return CloudHttpReply::text(400, "a memory point's name is too long");
    if (picture.size() < 80 || (picture.size() - 64) % 16 != 0 || picture.size() > kMaxPicture)
        return CloudHttpReply::text(400, "the picture is not a sealed camera picture");
    // The picture goes into the same kind of document as an event's and so is fetched at the same
    // address. There is no message or index entry for it, so pruning the events leaves it alone.
    std::string id = messageRandomId();
    // The picture and the point's record of it, written together while the
    // camera is still in the upload's home: a removal's clean-up has run
    // or will find them.
    auto refusedOrFailed = [](const NSError& error) {
        return error.code() == CloudStore::kDeviceGoneCode ? CloudHttpReply::text(400, "the camera left its home")
                                                          : CloudHttpReply::text(500, error.message());
    };
    // The picture document is handed over to be written together with the point's record, not put
    // here first, so a refusal leaves no picture that nothing refers to.
    if (auto kept = CloudMemoryPointCalls::attachPicture(cloud.store(), devId, mpId, cloud.url(kPicturePrefix + id), key, id,
            homeId, { { kPictures, id, Value::dict({ { "blob", base64Encode(picture) } }) } });
        !kept)
        return refusedOrFailed(kept.error());
    // With its name the upload lists the point at once: the camera's
    // answer, heard on the broker, may come after the app asks for the list.
    if (!name.empty())
        if (auto noted = CloudMemoryPointCalls::notePoint(cloud.store(), devId, mpId, name, homeId); !noted)
            return refusedOrFailed(noted.error());
    return CloudHttpReply::json(Value::dict({ { "id", id } }).toJSON());
}

CloudHttpReply CloudCameraMessages::handleRingPicture(LocalCloud& cloud, const CloudHttpRequest& request)
{
    auto checked = checkSignedJsonUpload(cloud, request);
    if (auto* refused = std::get_if<CloudHttpReply>(&checked))
        return *refused;
    const auto& [devId, homeId, body] = std::get<SignedUpload>(checked);
    if (!cloud.store().document(CloudCameraDemo::kCameraRecords, devId))
        return CloudHttpReply::text(400, "no such camera: " + devId);
    Bytes picture = base64Decode(body["picture"].stringValue()).value_or(Bytes());
    // A plain JPEG: the ring screen shows it as any picture of the web.
    if (picture.size() < 80 || picture.size() > kMaxPicture || picture[0] != 0xFF || picture[1] != 0xD8 || picture[2] != 0xFF)
        return CloudHttpReply::text(400, "the picture is not a JPEG");
    // Only the latest ring's visitor is kept; an unguessable name, since
    // the address alone opens it.
    std::string prefix = ringPicturePrefix(devId);
    (void)cloud.store().removeObjectsWithPrefix(prefix);
    std::string path = prefix + messageRandomId() + ".jpg";
    if (auto stored = cloud.store().putObject(path, picture, "image/jpeg", cloud.now()); !stored)
        return CloudHttpReply::text(500, stored.error().message());
    // Told only once stored, under the home check: a bell removed before
    // this does not keep it, one removed after has it cleaned away.
    if (auto noted = cloud.store().putDocumentsOfDevice(devId, homeId,
            { { kRingPictures, devId, Value::dict({ { "path", path } }) } });
        !noted) {
        (void)cloud.store().removeObjectsWithPrefix(prefix);
        return noted.error().code() == CloudStore::kDeviceGoneCode ? CloudHttpReply::text(400, "the bell left its home")
                                                                   : CloudHttpReply::text(500, noted.error().message());
    }
    return CloudHttpReply::json(Value::dict({ { "url", cloud.url("/storage/" + path) } }).toJSON());
}
