/*
 * Sorts the faces in camera pictures into numbered groups per home and keeps the resulting lists,
 * samples and records in the cloud's store. Pictures come through the queue or directly, are
 * decoded and boxed outside the lock, and meet in intakeDecoded, which matches and files the
 * faces, then tells the automations. A group's id ties its documents together: samples carry it as
 * "group", records as "faceId", and the list that holds the id says what the face is. The matchers
 * in memory are a cache of the stored samples, dropped when groups change.
 */
#include "tools/cloud/face/CloudFaceService.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/foundation/Base64.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudSceneActionCalls.h"
#include "tools/cloud/CloudSceneEngine.h"
#include "tools/cloud/CloudSealedPictures.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kDomain = "CloudFaceDomain";

// Callers tell refusals apart by the string code; the number is the same for each of them.
std::unexpected<NSError> refusal(const char* code, const std::string& message)
{
    return std::unexpected(NSError(kDomain, 1501, message, code));
}

// Record 42 of home 7 is stored as "7/42". The slash belongs to the prefix too, so a search for
// home 1 ("1/") does not pick up home 12 ("12/5").
std::string homeKey(std::int64_t homeId, std::int64_t id) { return std::to_string(homeId) + "/" + std::to_string(id); }
std::string homePrefix(std::int64_t homeId) { return std::to_string(homeId) + "/"; }

struct Sealed {
    std::string address;
    std::string key;
};

Sealed split(const std::string& text)
{
    // Searched from the end: the key is letters and digits only, so the last '@' is the separator
    // even if the address holds one. "a@b@K" gives "a@b" and "K"; text without '@' is taken as an
    // address with an empty key.
    auto at = text.rfind('@');
    if (at == std::string::npos)
        return { text, {} };
    return { text.substr(0, at), text.substr(at + 1) };
}

Value keyed(const std::string& key) { return Value::dict({ { "key", key } }); }

// A fresh key of 32 letters and digits.
std::string pictureKey()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    Bytes random = CloudCrypto::randomBytes(32);
    std::string key;
    // The remainder stays within 0 to 61, the indexes of the 62 characters, so the string's
    // closing null is never picked: byte 200 gives 14, the letter O.
    for (auto byte : random)
        key += kLetters[byte % 62];
    return key;
}

// A box of one picture's pixels in another's, `factor` times as large.
CloudFaceBox scaledBox(const CloudFaceBox& box, double factor)
{
    // Fractions are cut off, so scaling down and back can lose a pixel: 101 at 0.5 becomes 50, and
    // 50 at 2 becomes 100.
    return { int(box.x * factor), int(box.y * factor), int(box.width * factor), int(box.height * factor) };
}

// Times are whole seconds, so several faces of one picture share one. The higher id then goes
// first, which gives std::sort a fixed order and keeps entries from swapping between two pages.
bool newestFirst(const Value& a, const Value& b)
{
    if (a["createTime"].intValue() != b["createTime"].intValue())
        return a["createTime"].intValue() > b["createTime"].intValue();
    return a["id"].intValue() > b["id"].intValue();
}

} // namespace

// The handler captures this, which is fine during construction because the queue starts its thread
// only at the first offer. Its result is dropped, as no caller waits for it.
CloudFaceService::CloudFaceService(LocalCloud& cloud)
    : m_cloud(cloud)
    , m_offers(std::make_unique<CloudFaceIntakeQueue>(
          [this](const CloudFaceIntakeQueue::Job& job) { (void)intakeJob(job); }))
{
}

bool CloudFaceService::offer(const std::string& devId, std::int64_t homeId, std::int64_t time, Bytes picture)
{
    auto job = jobFor(devId, homeId, time, std::move(picture));
    return job && m_offers->offer(std::move(*job));
}

std::optional<CloudFaceIntakeQueue::Job> CloudFaceService::jobFor(const std::string& devId, std::int64_t homeId,
    std::int64_t time, Bytes picture) const
{
    auto device = m_cloud.store().device(devId);
    // Home 0 stands for no home and is refused by itself; otherwise a camera in no home would
    // match an upload with homeId 0.
    if (!device || homeId == 0 || device->homeId != homeId)
        return std::nullopt;
    return CloudFaceIntakeQueue::Job { devId, time, std::move(picture), homeId };
}

// Differs from intake() in passing on the home stored in the job, which intakeDecoded compares
// with the camera's home at filing time. Decoding and the face search happen before the lock is
// taken, so they hold up no other call.
Result<std::vector<CloudFaceSighting>> CloudFaceService::intakeJob(const CloudFaceIntakeQueue::Job& job)
{
    auto decoded = CloudFacePicture::decode(job.picture);
    if (!decoded)
        return refusal("PARAM_ERROR", decoded.error().message());
    JV_TRY(auto boxes, decoded->faces());
    return intakeDecoded(job.devId, job.time, job.picture, *decoded, boxes, job.homeId);
}

bool CloudFaceService::waitForOffered(double seconds) { return m_offers->waitIdle(seconds); }

void CloudFaceService::stopOffers() { m_offers->stop(); }

// Files under whatever home the camera is in now, since no earlier home is passed on.
Result<std::vector<CloudFaceSighting>> CloudFaceService::intake(const std::string& devId, std::int64_t time, const Bytes& picture)
{
    auto decoded = CloudFacePicture::decode(picture);
    if (!decoded)
        return refusal("PARAM_ERROR", decoded.error().message());
    JV_TRY(auto boxes, decoded->faces());
    return intakeDecoded(devId, time, picture, *decoded, boxes);
}

Result<std::vector<CloudFaceSighting>> CloudFaceService::intakeBoxes(const std::string& devId, std::int64_t time,
    const Bytes& picture, const std::vector<CloudFaceBox>& boxes)
{
    auto decoded = CloudFacePicture::decode(picture);
    if (!decoded)
        return refusal("PARAM_ERROR", decoded.error().message());
    // The camera boxed the picture it sent; the service looks at it scaled.
    std::vector<CloudFaceBox> scaled;
    // With a scale of 0.5, a camera box at x 200 is looked up at x 100. intakeDecoded turns the
    // boxes back into the original picture's pixels for its answer.
    for (const auto& box : boxes)
        scaled.push_back(scaledBox(box, decoded->scale()));
    return intakeDecoded(devId, time, picture, *decoded, scaled);
}

Result<std::vector<CloudFaceSighting>> CloudFaceService::intakeDecoded(const std::string& devId, std::int64_t time,
    const Bytes& picture, const CloudFacePicture& decoded, const std::vector<CloudFaceBox>& boxes,
    std::optional<std::int64_t> homeAtOffer)
{
    auto device = m_cloud.store().device(devId);
    if (!device || device->homeId == 0)
        return refusal("NOT_EXISTS", "no such camera in a home");
    // A picture that waited is filed in the home it came from or nowhere:
    // a camera handed to another home meanwhile must not bring it along.
    if (homeAtOffer && device->homeId != *homeAtOffer)
        return refusal("NOT_EXISTS", "the camera left the home the picture came from");
    const std::int64_t homeId = device->homeId;
    std::vector<CloudFaceSighting> seen;
    {
        // Held over the whole loop, so that two pictures of the same new face cannot both find no
        // match and start a group each. A store error returns from inside the loop; faces filed
        // before it stay filed.
        std::lock_guard guard(m_lock);
        for (const auto& box : boxes) {
            Bytes sample = decoded.sample(box);
            Bytes crop = decoded.cropJpeg(box);
            // A box without a usable sample or crop is passed over before anything is stored, so
            // the answer can be shorter than the list of boxes.
            if (sample.empty() || crop.empty())
                continue;
            // Boxes were found in the scaled picture, but callers know only the one they sent: at
            // scale 0.5 the box is enlarged by 2.
            CloudFaceSighting sighting { decoded.scale() < 1 ? scaledBox(box, 1 / decoded.scale()) : box };
            // A distance of exactly kSameFace still counts as the same face. The group must also
            // be in one of this home's lists, or the face is treated as new; faceId 0 means no
            // group yet, which works because nextId() starts at 1 or above.
            auto near = matcher(homeId).nearest(sample);
            if (near && near->distance <= kSameFace && groupOf(homeId, near->label) != Group::None)
                sighting.faceId = near->label;
            // Kept in the store: the records that point at them are.
            Sealed face = split(m_cloud.sealedPictures().addKeptWithKey(crop, pictureKey()));
            // Sealed under the crop's key, so the single "encryption" entry in a document serves
            // both the face and the scene.
            Sealed scene = split(m_cloud.sealedPictures().addKeptWithKey(picture, face.key));
            if (sighting.faceId == 0) {
                JV_TRY(sighting.faceId, nextId());
                sighting.newFace = true;
                Value waiting = Value::dict({ { "id", sighting.faceId }, { "homeId", homeId }, { "devId", devId },
                    { "devName", device->name }, { "createTime", time }, { "facePath", face.address },
                    { "scenePath", scene.address }, { "encryption", keyed(scene.key) } });
                // Keyed by the id alone, as the person lists are, unlike samples and records,
                // whose keys begin with the home. The home is therefore a field that readers must
                // compare.
                JV_TRY_STATUS(m_cloud.store().putDocumentsOfDevice(devId, homeId,
                    { { kUnconfirmedKind, std::to_string(sighting.faceId), waiting } }));
            }
            // A new face has no samples yet and gets its first one here. The matcher learns it at
            // once, so a second similar face later in the same picture can join the group. A group
            // with 8 samples takes no more, though its records keep growing.
            if (matcher(homeId).count(sighting.faceId) < kSamplesPerGroup)
                JV_TRY_STATUS(addSample(homeId, sighting.faceId, sample));
            JV_TRY(sighting.recordId, nextId());
            Value record = Value::dict({ { "id", sighting.recordId }, { "homeId", homeId }, { "faceId", sighting.faceId },
                { "devId", devId }, { "devName", device->name }, { "createTime", time }, { "path", scene.address },
                { "facePath", face.address }, { "encryption", keyed(scene.key) } });
            // Filed only while the camera is still in the picture's home.
            JV_TRY_STATUS(m_cloud.store().putDocumentsOfDevice(devId, homeId,
                { { kRecordKind, homeKey(homeId, sighting.recordId), record } }));
            // True for acquaintances only: a non-acquaintance and a face still waiting both count
            // as unknown to the automations.
            sighting.known = groupOf(homeId, sighting.faceId) == Group::Person;
            seen.push_back(sighting);
        }
    }
    // The automations run outside the lock: a rule's actions may call back.
    for (const auto& sighting : seen)
        tellAutomations(devId, homeId, sighting.faceId, sighting.known);
    return seen;
}

// Does nothing if the camera's schema has no "face_recognition" point; otherwise the first such
// point is reported and the search ends. The device is read afresh because the lock was released
// after filing and the camera may have moved since.
void CloudFaceService::tellAutomations(const std::string& devId, std::int64_t homeId, std::int64_t faceId, bool known) const
{
    // A face seen in one home fires none of the next home's automations.
    auto device = m_cloud.store().device(devId);
    if (!device || device->homeId != homeId)
        return;
    CloudHomeStore homes(m_cloud.store());
    const Value schema = CloudSceneActionCalls::schemaOfDevice(homes, *device);
    for (const auto& point : schema.arrayValue()) {
        if (point["code"].stringValue() != "face_recognition")
            continue;
        // The schema may give the point's id as a number or as text, while dps is keyed by text:
        // 212 and "212" both become "212".
        std::string dp = point["id"].isNumber() ? std::to_string(point["id"].intValue()) : point["id"].stringValue();
        // The point's value is JSON text, not a nested dict. Acquaintance 12 is sent with bknow
        // true and 12 as both faceId and groupId; an unknown face carries bknow false and no id.
        Value event = Value::dict({ { "bknow", known } });
        if (known) {
            event.set("faceId", faceId);
            event.set("groupId", faceId);
        }
        Value dps = Value::dict({ { dp, event.toJSON() } });
        // The update's result is ignored, so the scenes hear of the face even when the device
        // could not be stored.
        device->dps.set(dp, event.toJSON());
        (void)m_cloud.store().updateDevice(*device);
        m_cloud.scenes().onReport(devId, dps);
        return;
    }
}

// An id from another home gives None, which is how callers keep homes apart. The order matters
// when an id is in two lists: confirm() writes the person before removing the waiting face, and in
// between, or if that removal fails, Person wins.
CloudFaceService::Group CloudFaceService::groupOf(std::int64_t homeId, std::int64_t id) const
{
    auto in = [&](const char* kind) {
        auto doc = m_cloud.store().document(kind, std::to_string(id));
        return doc && (*doc)["homeId"].intValue() == homeId;
    };
    if (in(kPersonKind))
        return Group::Person;
    if (in(kUnacquaintanceKind))
        return Group::Unacquaintance;
    if (in(kUnconfirmedKind))
        return Group::Unconfirmed;
    return Group::None;
}

// Looks only in the two lists whose entries carry a name; a face still waiting gives nullopt.
std::optional<Value> CloudFaceService::person(std::int64_t homeId, std::int64_t id) const
{
    for (const char* kind : { kPersonKind, kUnacquaintanceKind })
        if (auto doc = m_cloud.store().document(kind, std::to_string(id)); doc && (*doc)["homeId"].intValue() == homeId)
            return doc;
    return std::nullopt;
}

// Built from the store at first use for a home, leaving out samples that do not decode. Call it
// with m_lock held, and do not keep the reference across moveGroup() or dropGroup(), which destroy
// the matcher.
CloudFaceMatcher& CloudFaceService::matcher(std::int64_t homeId) const
{
    auto& slot = m_matchers[homeId];
    if (!slot) {
        slot = std::make_unique<CloudFaceMatcher>();
        for (const auto& [id, doc] : m_cloud.store().documentsWithPrefix(kSampleKind, homePrefix(homeId)))
            if (auto bytes = base64Decode(doc["sample"].stringValue()))
                slot->add(doc["group"].intValue(), *bytes);
    }
    return *slot;
}

// Returns the store keys along with the documents, so that callers can rewrite or remove each
// sample under its own key.
std::vector<std::pair<std::string, Value>> CloudFaceService::samplesOf(std::int64_t homeId, std::int64_t group) const
{
    std::vector<std::pair<std::string, Value>> out;
    for (auto& entry : m_cloud.store().documentsWithPrefix(kSampleKind, homePrefix(homeId)))
        if (entry.second["group"].intValue() == group)
            out.push_back(std::move(entry));
    return out;
}

// The home's matcher must be built before this call, as intakeDecoded does by asking for its count
// first. A matcher first built here would load the sample just stored and then be given it a
// second time.
Status CloudFaceService::addSample(std::int64_t homeId, std::int64_t group, const Bytes& sample)
{
    JV_TRY(std::int64_t id, nextId());
    JV_TRY_STATUS(m_cloud.store().putDocument(kSampleKind, homeKey(homeId, id),
        Value::dict({ { "group", group }, { "sample", base64Encode(sample) } })));
    matcher(homeId).add(group, sample);
    return {};
}

// Rewrites only the group fields; samples and records keep their keys and ids. The target may end
// up above kSamplesPerGroup: 8 samples joined by 3 make 11, and none is added after that.
Status CloudFaceService::moveGroup(std::int64_t homeId, std::int64_t from, std::int64_t to)
{
    for (auto [id, doc] : samplesOf(homeId, from)) {
        doc.set("group", to);
        JV_TRY_STATUS(m_cloud.store().putDocument(kSampleKind, id, doc));
    }
    for (auto [id, record] : m_cloud.store().documentsWithPrefix(kRecordKind, homePrefix(homeId)))
        if (record["faceId"].intValue() == from) {
            record.set("faceId", to);
            JV_TRY_STATUS(m_cloud.store().putDocument(kRecordKind, id, record));
        }
    // The cached matcher still has the samples under the old id; the next use rebuilds it from the
    // store.
    m_matchers.erase(homeId);
    return {};
}

// Leaves the person's own document to the caller, which removes it afterwards. If a removal fails
// here, the person is still listed and can be removed again.
Status CloudFaceService::dropGroup(std::int64_t homeId, std::int64_t group)
{
    for (const auto& [id, doc] : samplesOf(homeId, group))
        JV_TRY_STATUS(m_cloud.store().removeDocument(kSampleKind, id));
    for (const auto& [id, record] : m_cloud.store().documentsWithPrefix(kRecordKind, homePrefix(homeId)))
        if (record["faceId"].intValue() == group)
            JV_TRY_STATUS(m_cloud.store().removeDocument(kRecordKind, id));
    m_matchers.erase(homeId);
    return {};
}

// One counter serves faces, samples and records of every home, so a confirmed face can keep its id
// in its new list without meeting another. Call it with m_lock held.
Result<std::int64_t> CloudFaceService::nextId()
{
    // Kept in memory, seeded once from the highest id stored: one write
    // less for every face and record.
    if (!m_nextId) {
        std::int64_t highest = 0;
        for (const char* kind : { kPersonKind, kUnacquaintanceKind, kUnconfirmedKind, kRecordKind })
            for (const auto& [id, doc] : m_cloud.store().documents(kind))
                highest = std::max(highest, doc["id"].intValue());
        // Sample documents have no "id" field, so the number is read from the key: "7/42" gives
        // 42. If 42 is the highest found, the next ids are 43 and 44; an empty store starts at 1.
        for (const auto& [id, doc] : m_cloud.store().documents(kSampleKind))
            highest = std::max(highest, std::int64_t(std::strtoll(id.substr(id.rfind('/') + 1).c_str(), nullptr, 10)));
        m_nextId = highest + 1;
    }
    return (*m_nextId)++;
}

// An empty filter sees everyone, even a person without records. With a filter, at least one record
// from a visible camera is needed.
bool CloudFaceService::seesPerson(std::int64_t homeId, std::int64_t id, const Sees& sees) const
{
    if (!sees)
        return true;
    for (const auto& [key, record] : m_cloud.store().documentsWithPrefix(kRecordKind, homePrefix(homeId)))
        if (record["faceId"].intValue() == id && sees(record["devId"].stringValue()))
            return true;
    return false;
}

Value CloudFaceService::unconfirmed(std::int64_t homeId, const Sees& sees) const
{
    std::lock_guard guard(m_lock);
    std::vector<Value> faces;
    for (const auto& [id, doc] : m_cloud.store().documents(kUnconfirmedKind))
        if (doc["homeId"].intValue() == homeId && (!sees || sees(doc["devId"].stringValue())))
            faces.push_back(doc);
    std::sort(faces.begin(), faces.end(), newestFirst);
    Value out = Value::array();
    for (auto& face : faces) {
        // The home and camera ids were needed for filtering and are blanked in the answer; devName
        // stays.
        face.set("homeId", Value());
        face.set("devId", Value());
        out.append(face);
    }
    return out;
}

// Listed in the store's order: person documents have no createTime to sort by.
Value CloudFaceService::acquaintances(std::int64_t homeId, const Sees& sees) const
{
    std::lock_guard guard(m_lock);
    Value out = Value::array();
    for (auto [id, doc] : m_cloud.store().documents(kPersonKind))
        if (doc["homeId"].intValue() == homeId && seesPerson(homeId, doc["id"].intValue(), sees)) {
            doc.set("homeId", Value());
            out.append(doc);
        }
    return out;
}

Value CloudFaceService::unacquaintances(std::int64_t homeId, const Sees& sees) const
{
    std::lock_guard guard(m_lock);
    Value out = Value::array();
    for (auto [id, doc] : m_cloud.store().documents(kUnacquaintanceKind))
        if (doc["homeId"].intValue() == homeId && seesPerson(homeId, doc["id"].intValue(), sees)) {
            doc.set("homeId", Value());
            out.append(doc);
        }
    return out;
}

// Decides between joining someone already on the chosen list and starting a new entry there. A
// face without readable samples starts a new entry, as there is nothing to compare.
Status CloudFaceService::confirm(std::int64_t homeId, std::int64_t faceId, bool accept, const Sees& sees)
{
    std::lock_guard guard(m_lock);
    auto waiting = m_cloud.store().document(kUnconfirmedKind, std::to_string(faceId));
    if (!waiting || (*waiting)["homeId"].intValue() != homeId || (sees && !sees((*waiting)["devId"].stringValue())))
        return refusal("NOT_EXISTS", "no such unconfirmed face");
    // A separate matcher is filled because the home's cached one also holds the other lists and
    // this face's own samples, which would be their own nearest match.
    const char* kind = accept ? kPersonKind : kUnacquaintanceKind;
    // The person this face resembles most, among the chosen list only.
    CloudFaceMatcher among;
    std::set<std::int64_t> people;
    for (const auto& [id, doc] : m_cloud.store().documents(kind))
        if (doc["homeId"].intValue() == homeId)
            people.insert(doc["id"].intValue());
    for (const auto& [id, doc] : m_cloud.store().documentsWithPrefix(kSampleKind, homePrefix(homeId)))
        if (people.contains(doc["group"].intValue()))
            if (auto bytes = base64Decode(doc["sample"].stringValue()))
                among.add(doc["group"].intValue(), *bytes);
    std::optional<std::int64_t> joins;
    // Each sample votes for its nearest person within kSameFace, and the lowest id among the votes
    // wins, not the smallest distance. If one sample is nearest to 30 at distance 20 and another
    // to 12 at distance 50, the face joins 12.
    for (const auto& [id, doc] : samplesOf(homeId, faceId))
        if (auto bytes = base64Decode(doc["sample"].stringValue()))
            if (auto near = among.nearest(*bytes); near && near->distance <= kSameFace && (!joins || near->label < *joins))
                joins = near->label;
    if (joins) {
        // The person keeps its own name and picture; only the samples and records of the waiting
        // face go over.
        JV_TRY_STATUS(moveGroup(homeId, faceId, *joins));
    } else {
        // A new person keeps the face's id, so its samples and records stay as they are.
        Value created = Value::dict({ { "id", faceId }, { "homeId", homeId }, { "name", "" },
            { "path", (*waiting)["facePath"] }, { "type", accept ? "PERSON" : "STRANGER" },
            { "encryption", (*waiting)["encryption"] } });
        JV_TRY_STATUS(m_cloud.store().putDocument(kind, std::to_string(faceId), created));
    }
    // Comes last, so a store error in the steps before leaves the face on the waiting list.
    return m_cloud.store().removeDocument(kUnconfirmedKind, std::to_string(faceId));
}

// Works on acquaintances only; a non-acquaintance is refused as not existing. An empty name is
// accepted, and merge() then treats the person as unnamed.
Status CloudFaceService::rename(std::int64_t homeId, std::int64_t faceId, const std::string& name, const Sees& sees)
{
    std::lock_guard guard(m_lock);
    auto doc = m_cloud.store().document(kPersonKind, std::to_string(faceId));
    if (!doc || (*doc)["homeId"].intValue() != homeId || !seesPerson(homeId, faceId, sees))
        return refusal("NOT_EXISTS", "no such acquaintance");
    doc->set("name", name);
    return m_cloud.store().putDocument(kPersonKind, std::to_string(faceId), *doc);
}

Status CloudFaceService::merge(std::int64_t homeId, const std::vector<std::int64_t>& faceIds, const Sees& sees)
{
    std::lock_guard guard(m_lock);
    // The set drops repeats and sorts, so 9, 4, 9 becomes 4, 9 with 4 as the keeper, while 4, 4
    // counts as one person and is refused.
    std::set<std::int64_t> ids(faceIds.begin(), faceIds.end());
    if (ids.size() < 2)
        return refusal("PARAM_ERROR", "a merge needs two acquaintances or more");
    std::vector<Value> people;
    // Checks each id before the first change, so an unknown or hidden person leaves the others
    // unmerged.
    for (std::int64_t id : ids) {
        auto doc = m_cloud.store().document(kPersonKind, std::to_string(id));
        if (!doc || (*doc)["homeId"].intValue() != homeId || !seesPerson(homeId, id, sees))
            return refusal("NOT_EXISTS", "no such acquaintance: " + std::to_string(id));
        people.push_back(*doc);
    }
    Value keeper = people.front();
    for (std::size_t i = 1; i < people.size(); ++i) {
        // People are visited by rising id: if 4 has no name, 7 is "A" and 9 is "B", the keeper 4
        // becomes "A" and stays so.
        if (keeper["name"].stringValue().empty() && !people[i]["name"].stringValue().empty())
            keeper.set("name", people[i]["name"]);
        // Samples and records move before the person goes, so they do not point at a removed
        // person if the move fails.
        JV_TRY_STATUS(moveGroup(homeId, people[i]["id"].intValue(), keeper["id"].intValue()));
        JV_TRY_STATUS(m_cloud.store().removeDocument(kPersonKind, std::to_string(people[i]["id"].intValue())));
    }
    return m_cloud.store().putDocument(kPersonKind, std::to_string(keeper["id"].intValue()), keeper);
}

Status CloudFaceService::remove(std::int64_t homeId, const std::vector<std::int64_t>& faceIds)
{
    std::lock_guard guard(m_lock);
    if (faceIds.empty())
        return refusal("PARAM_ERROR", "no acquaintance named");
    // All or nothing: an id of another home leaves every person in place.
    for (std::int64_t id : faceIds)
        if (groupOf(homeId, id) != Group::Person)
            return refusal("NOT_EXISTS", "no such acquaintance: " + std::to_string(id));
    // The set makes an id named twice be removed once.
    for (std::int64_t id : std::set<std::int64_t>(faceIds.begin(), faceIds.end())) {
        JV_TRY_STATUS(dropGroup(homeId, id));
        JV_TRY_STATUS(m_cloud.store().removeDocument(kPersonKind, std::to_string(id)));
    }
    return {};
}

// A record stores only the face's id; name and type are looked up with each answer, so a rename or
// confirm also shows in old records. confirmType 0 covers a face still waiting as well as one in
// no list.
Value CloudFaceService::recordAnswer(std::int64_t homeId, const Value& record) const
{
    Value out = record;
    out.set("homeId", Value());
    out.set("devId", Value());
    std::int64_t faceId = record["faceId"].intValue();
    auto who = person(homeId, faceId);
    out.set("name", who ? (*who)["name"] : Value(""));
    Group group = groupOf(homeId, faceId);
    out.set("confirmType", group == Group::Person ? 1 : group == Group::Unacquaintance ? 2 : 0);
    return out;
}

// totalCount is the number of records that passed the caller's filter, not the page's size: 25
// records with offset 20 and limit 10 give 5 entries and a total of 25. An offset past the end
// gives an empty page.
Value CloudFaceService::page(std::vector<Value> records, std::int64_t homeId, std::size_t offset, std::size_t limit) const
{
    std::sort(records.begin(), records.end(), newestFirst);
    Value datas = Value::array();
    for (std::size_t i = offset; i < records.size() && i < offset + limit; ++i)
        datas.append(recordAnswer(homeId, records[i]));
    return Value::dict({ { "datas", datas }, { "totalCount", std::int64_t(records.size()) } });
}

Value CloudFaceService::recordsOf(std::int64_t homeId, std::int64_t faceId, std::size_t offset, std::size_t limit,
    const Sees& sees) const
{
    std::lock_guard guard(m_lock);
    std::vector<Value> records;
    // The filter applies to each record, so a restricted caller gets, and has counted, only those
    // of its own cameras.
    for (const auto& [id, record] : m_cloud.store().documentsWithPrefix(kRecordKind, homePrefix(homeId)))
        if (record["faceId"].intValue() == faceId && (!sees || sees(record["devId"].stringValue())))
            records.push_back(record);
    return page(std::move(records), homeId, offset, limit);
}

Value CloudFaceService::recordsBetween(std::int64_t homeId, std::int64_t after, std::int64_t before, std::size_t offset,
    std::size_t limit, const Sees& sees) const
{
    std::lock_guard guard(m_lock);
    std::vector<Value> records;
    for (const auto& [id, record] : m_cloud.store().documentsWithPrefix(kRecordKind, homePrefix(homeId))) {
        std::int64_t at = record["createTime"].intValue();
        // Both ends are excluded: after 100 and before 200 covers 101 to 199.
        if (at > after && at < before && (!sees || sees(record["devId"].stringValue())))
            records.push_back(record);
    }
    return page(std::move(records), homeId, offset, limit);
}

// Checks the ids before removing any; as the home is part of the key, a record of another home is
// simply not found. Persons and samples stay, but a person left without records disappears for
// callers with a camera filter, because seesPerson() goes by records.
Status CloudFaceService::removeRecords(std::int64_t homeId, const std::vector<std::int64_t>& recordIds)
{
    std::lock_guard guard(m_lock);
    if (recordIds.empty())
        return refusal("PARAM_ERROR", "no record named");
    for (std::int64_t id : recordIds)
        if (!m_cloud.store().document(kRecordKind, homeKey(homeId, id)))
            return refusal("NOT_EXISTS", "no such record: " + std::to_string(id));
    for (std::int64_t id : recordIds)
        JV_TRY_STATUS(m_cloud.store().removeDocument(kRecordKind, homeKey(homeId, id)));
    return {};
}
