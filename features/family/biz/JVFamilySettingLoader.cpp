#include "features/family/biz/JVFamilySettingLoader.h"

#include "features/family/biz/JVFamilyErrors.h"
#include "features/family/biz/JVSmartFamilyBiz.h"

namespace {

struct Join {
    JVFamilySettingLoader::Outcome outcome;
    bool roomsDone { false };
    bool membersDone { false };
    bool finished { false };
    std::function<void(const JVFamilySettingLoader::Outcome&)> completion;

    void fail(const NSError& error)
    {
        if (!outcome.error)
            outcome.error = error;
    }

    void finishIfDone(bool timedOut)
    {
        if (finished || (!timedOut && !(roomsDone && membersDone)))
            return;
        finished = true;
        if (timedOut)
            fail(JVFamilyErrors::make(JVFamilyErrors::kTimedOut, "the home's settings did not load in time"));
        auto done = std::move(completion);
        if (done)
            done(outcome);
    }
};

} // namespace

void JVFamilySettingLoader::load(std::int64_t homeId, std::function<void(const Outcome&)> completion)
{
    auto join = std::make_shared<Join>();
    join->completion = std::move(completion);
    m_biz->fetchRoomCountWithHomeId(homeId,
        [join](const Value& home) {
            join->outcome.roomCount = home["rooms"].isArray() ? std::int64_t(home["rooms"].count()) : 0;
            join->roomsDone = true;
            join->finishIfDone(false);
        },
        [join](const NSError& error) {
            join->fail(error);
            join->roomsDone = true;
            join->finishIfDone(false);
        });
    m_biz->fetchHomeMemberListWithHomeId(homeId,
        [join](const std::vector<JarvoSmartHomeMemberModel>& members) {
            join->outcome.members = members;
            join->membersDone = true;
            join->finishIfDone(false);
        },
        [join](const NSError& error) {
            join->fail(error);
            join->membersDone = true;
            join->finishIfDone(false);
        });
    DispatchQueue::main()->after(m_timeLimit, [join] { join->finishIfDone(true); });
}
