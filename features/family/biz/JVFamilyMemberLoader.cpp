#include "features/family/biz/JVFamilyMemberLoader.h"

#include "features/family/biz/JVFamilyErrors.h"
#include "features/family/biz/JVSmartFamilyBiz.h"
#include "sdk/base/account/JarvoSmartUser.h"

struct JVFamilyMemberLoader::Run {
    std::uint64_t generation { 0 };
    std::int64_t homeId { 0 };
    std::int64_t memberId { 0 };
    Outcome outcome;
    std::function<void(const Outcome&)> completion;
};

namespace {

// Runs `next` once: after the step's answers or when the limit passes.
struct StepGate {
    bool passed { false };
    std::function<void()> next;
    void pass()
    {
        if (passed)
            return;
        passed = true;
        auto go = std::move(next);
        go();
    }
};

} // namespace

bool JVFamilyMemberLoader::current(const std::shared_ptr<Run>& run) const
{
    return run->generation == *m_generation;
}

void JVFamilyMemberLoader::load(std::int64_t homeId, std::int64_t memberId, std::function<void(const Outcome&)> completion)
{
    auto run = std::make_shared<Run>();
    run->generation = ++*m_generation;
    run->homeId = homeId;
    run->memberId = memberId;
    run->completion = std::move(completion);
    auto gate = std::make_shared<StepGate>();
    gate->next = [this, run, alive = std::weak_ptr<std::uint64_t>(m_generation)] {
        // The loader (and with it this generation counter) may be gone.
        if (auto generation = alive.lock(); generation && run->generation == *generation)
            devicesStep(run);
    };
    m_biz->fetchHomeMemberListWithHomeId(homeId,
        [run, gate](const std::vector<JarvoSmartHomeMemberModel>& members) {
            if (gate->passed)
                return;
            std::string uid = JarvoSmartUser::sharedInstance() ? JarvoSmartUser::sharedInstance()->uid() : std::string();
            for (const auto& m : members) {
                if (!run->outcome.member && m.memberId == run->memberId)
                    run->outcome.member = m;
                if (!run->outcome.viewer && !uid.empty() && m.uid == uid)
                    run->outcome.viewer = m;
            }
            if (!run->outcome.viewer)
                run->outcome.viewerError = JVFamilyErrors::make(JVFamilyErrors::kNoOwnMember, "this home's member can't find logined user");
            gate->pass();
        },
        [run, gate](const NSError& error) {
            if (gate->passed)
                return;
            run->outcome.viewerError = error;
            gate->pass();
        });
    DispatchQueue::main()->after(m_stepLimit, [run, gate] {
        if (!run->outcome.viewer && !run->outcome.viewerError)
            run->outcome.viewerError = JVFamilyErrors::make(JVFamilyErrors::kTimedOut, "the member list did not load in time");
        gate->pass();
    });
}

void JVFamilyMemberLoader::devicesStep(std::shared_ptr<Run> run)
{
    auto gate = std::make_shared<StepGate>();
    gate->next = [this, run, alive = std::weak_ptr<std::uint64_t>(m_generation)] {
        // The loader (and with it this generation counter) may be gone.
        if (auto generation = alive.lock(); generation && run->generation == *generation)
            rightsStep(run);
    };
    m_biz->fetchMemberDeviceListWithMemberId(run->memberId,
        [run, gate](const std::vector<JVSmartMemberLinkDeviceListModel>& groups) {
            if (!gate->passed)
                run->outcome.devices = groups;
            gate->pass();
        },
        [gate](const NSError&) { gate->pass(); });
    DispatchQueue::main()->after(m_stepLimit, [gate] { gate->pass(); });
}

void JVFamilyMemberLoader::rightsStep(std::shared_ptr<Run> run)
{
    const auto& member = run->outcome.member;
    std::int64_t viewerRole = run->outcome.viewer ? run->outcome.viewer->role : JVSmartFamilyBiz::kCustom;
    bool rights = member && member->role == JVSmartFamilyBiz::kCustom
        && (viewerRole == JVSmartFamilyBiz::kOwner || viewerRole == JVSmartFamilyBiz::kAdmin);
    if (!rights)
        return finish(run);
    auto gate = std::make_shared<StepGate>();
    auto left = std::make_shared<int>(2);
    gate->next = [this, run, alive = std::weak_ptr<std::uint64_t>(m_generation)] {
        // The loader (and with it this generation counter) may be gone.
        if (auto generation = alive.lock(); generation && run->generation == *generation)
            finish(run);
    };
    auto answered = [gate, left] {
        if (--*left == 0)
            gate->pass();
    };
    m_biz->getRoomsJurisdictionListWithHomeID(run->homeId, run->memberId,
        [run, gate, answered](const std::vector<JVSmartMemberAuthRoomModel>& rooms) {
            if (!gate->passed) {
                std::vector<JVSmartMemberAuthRoomModel> kept;
                for (const auto& room : rooms)
                    if (room.type == 1)
                        kept.push_back(room);
                run->outcome.rooms = kept;
            }
            answered();
        },
        [answered](const NSError&) { answered(); });
    m_biz->getRulesJurisdictionListWithHomeID(run->homeId, run->memberId,
        [run, gate, answered](const std::vector<JVSmartMemberAuthSceneModel>& rules) {
            if (!gate->passed)
                run->outcome.rules = rules;
            answered();
        },
        [answered](const NSError&) { answered(); });
    DispatchQueue::main()->after(m_stepLimit, [gate] { gate->pass(); });
}

void JVFamilyMemberLoader::finish(std::shared_ptr<Run> run)
{
    if (!current(run))
        return;
    auto done = std::move(run->completion);
    if (done)
        done(run->outcome);
}
