#pragma once
// CloudFaceService: the local cloud's face recognition (docs/protocols.md,
// "Face recognition"). A camera's event picture comes in through intake();
// the cascade finds the faces, LBPH puts each with the group it resembles
// (an acquaintance, a non-acquaintance or a face still waiting for the
// user) or starts a new unconfirmed face, and every face seen becomes an
// identification record. A recognised acquaintance is handed to the
// automations as the camera's "face_recognition" point.
//
//   auto seen = cloud.faces().intake("cam_std", 1767000000, jpeg);   // the faces and their groups
//   cloud.faces().confirm(homeId, seen->front().faceId, true);        // becomes or joins a person
//
// Everything is kept in the cloud's store, scoped by home; pictures are
// sealed (15.15) under one fresh key per entry. Refusals carry the cloud's
// error code as the error's string code.
//
// Thread-safety: every call takes the service's lock.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "tools/cloud/face/CloudFaceIntakeQueue.h"
#include "tools/cloud/face/CloudFaceVision.h"

class LocalCloud;

struct CloudFaceSighting {
    CloudFaceBox box;
    // The group the face went to, and whether that is an acquaintance.
    std::int64_t faceId { 0 };
    bool known { false };
    bool newFace { false };
    std::int64_t recordId { 0 };
};

class CloudFaceService {
public:
    static constexpr const char* kPersonKind = "face-person";
    static constexpr const char* kUnacquaintanceKind = "face-unacquaintance";
    static constexpr const char* kUnconfirmedKind = "face-unconfirmed";
    static constexpr const char* kSampleKind = "face-sample";
    static constexpr const char* kRecordKind = "face-record";
    static constexpr const char* kServedKind = "face-served";
    // LBPH distance up to which two faces are one person.
    static constexpr double kSameFace = 54.0;
    // Samples kept per group: enough to recognise, few enough to stay fast.
    static constexpr std::size_t kSamplesPerGroup = 8;

    // The cameras whose faces a caller sees (a custom member: those of its
    // granted rooms); empty for every camera of the home. A person is seen
    // when one of its records is.
    using Sees = std::function<bool(const std::string& devId)>;

    explicit CloudFaceService(LocalCloud& cloud);

    // One event picture of a camera (JPEG or PNG) taken at `time` (seconds
    // since 1970). NOT_EXISTS for a device the cloud does not know,
    // PARAM_ERROR for bytes that are no picture.
    Result<std::vector<CloudFaceSighting>> intake(const std::string& devId, std::int64_t time, const Bytes& picture);
    // The upload road: the picture, from the camera's upload in `homeId`,
    // joins the bounded intake queue and is looked at on its thread; false
    // when the queue is full or stopped (or the camera is no longer in
    // that home).
    bool offer(const std::string& devId, std::int64_t homeId, std::int64_t time, Bytes picture);
    // The queue's job for a picture of an upload in `homeId`: the home is
    // fixed as it comes, so a camera removed or moved to another home, even
    // before the picture is offered, never files it elsewhere. nullopt for
    // a camera not (or no longer) in that home.
    std::optional<CloudFaceIntakeQueue::Job> jobFor(const std::string& devId, std::int64_t homeId, std::int64_t time,
        Bytes picture) const;
    // What the queue's thread does with a job: the faces go to the job's
    // home while the camera is still in it, else nowhere.
    Result<std::vector<CloudFaceSighting>> intakeJob(const CloudFaceIntakeQueue::Job& job);
    // Until the pictures offered so far have been looked at (bounded, for
    // the cloud's own tests and its shutdown).
    bool waitForOffered(double seconds);
    // No picture offered from now on is looked at; the one being looked at ends first.
    void stopOffers();
    // The same with the faces a camera boxed itself.
    Result<std::vector<CloudFaceSighting>> intakeBoxes(const std::string& devId, std::int64_t time, const Bytes& picture,
        const std::vector<CloudFaceBox>& boxes);

    Value unconfirmed(std::int64_t homeId, const Sees& sees = {}) const;
    Value acquaintances(std::int64_t homeId, const Sees& sees = {}) const;
    Value unacquaintances(std::int64_t homeId, const Sees& sees = {}) const;
    // Accepting makes the face an acquaintance, or puts it with the one it
    // resembles; rejecting does the same among the non-acquaintances.
    Status confirm(std::int64_t homeId, std::int64_t faceId, bool accept, const Sees& sees = {});
    Status rename(std::int64_t homeId, std::int64_t faceId, const std::string& name, const Sees& sees = {});
    // The lowest id keeps the others' samples and records (and its name, or
    // the first other name when it has none).
    Status merge(std::int64_t homeId, const std::vector<std::int64_t>& faceIds, const Sees& sees = {});
    // Acquaintances with their samples and records.
    Status remove(std::int64_t homeId, const std::vector<std::int64_t>& faceIds);
    // {"datas": records newest first, "totalCount"}.
    Value recordsOf(std::int64_t homeId, std::int64_t faceId, std::size_t offset, std::size_t limit,
        const Sees& sees = {}) const;
    Value recordsBetween(std::int64_t homeId, std::int64_t after, std::int64_t before, std::size_t offset, std::size_t limit,
        const Sees& sees = {}) const;
    Status removeRecords(std::int64_t homeId, const std::vector<std::int64_t>& recordIds);

private:
    // `homeAtOffer`: the home fixed when the picture came; the camera must
    // still be in it.
    Result<std::vector<CloudFaceSighting>> intakeDecoded(const std::string& devId, std::int64_t time, const Bytes& picture,
        const CloudFacePicture& decoded, const std::vector<CloudFaceBox>& boxes,
        std::optional<std::int64_t> homeAtOffer = std::nullopt);
    enum class Group { None, Person, Unacquaintance, Unconfirmed };
    Group groupOf(std::int64_t homeId, std::int64_t id) const;
    bool seesPerson(std::int64_t homeId, std::int64_t id, const Sees& sees) const;
    std::optional<Value> person(std::int64_t homeId, std::int64_t id) const;
    CloudFaceMatcher& matcher(std::int64_t homeId) const;
    std::vector<std::pair<std::string, Value>> samplesOf(std::int64_t homeId, std::int64_t group) const;
    Status addSample(std::int64_t homeId, std::int64_t group, const Bytes& sample);
    Status moveGroup(std::int64_t homeId, std::int64_t from, std::int64_t to);
    Status dropGroup(std::int64_t homeId, std::int64_t group);
    Result<std::int64_t> nextId();
    Value recordAnswer(std::int64_t homeId, const Value& record) const;
    Value page(std::vector<Value> records, std::int64_t homeId, std::size_t offset, std::size_t limit) const;
    void tellAutomations(const std::string& devId, std::int64_t homeId, std::int64_t faceId, bool known) const;

    LocalCloud& m_cloud;
    mutable std::recursive_mutex m_lock;
    // Per home, rebuilt from the stored samples after a change of groups.
    mutable std::map<std::int64_t, std::unique_ptr<CloudFaceMatcher>> m_matchers;
    std::optional<std::int64_t> m_nextId;
    // Last: it stops (its thread uses the rest) before the rest goes.
    std::unique_ptr<CloudFaceIntakeQueue> m_offers;
};
