/*
 * Answers the calls of the "me" tab and the account pages, and holds the per-account red-dot
 * counts and the table of who signed which upload address. registerInto creates the shared object
 * and puts the handlers into the cloud; the two red-dot handlers reach it through a weak pointer,
 * the others need only the cloud, the session or the account calls. The zone list is built once
 * from ICU's data and then serves both the list call and isKnownTimeZone. One mutex guards both
 * tables, and lookups hand out copies, so no caller keeps a reference into them.
 */
#include "tools/cloud/CloudMeTabCalls.h"

#include <unicode/strenum.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "tools/cloud/CloudAccountCalls.h"
#include "tools/cloud/CloudAccountSupport.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

using namespace cloudaccount;

namespace {

// Whole minutes are split into hours and minutes: 19800000 ms is 330 minutes and gives "+05:30",
// -12600000 ms is -210 and gives "-03:30".
std::string offsetText(std::int32_t offsetMs)
{
    int minutes = offsetMs / 60000;
    char sign = minutes < 0 ? '-' : '+';
    // The sign is already taken; dividing a negative count would put a minus into both the hour
    // and the minute part.
    minutes = std::abs(minutes);
    char text[16];
    std::snprintf(text, sizeof text, "%c%02d:%02d", sign, minutes / 60, minutes % 60);
    return text;
}

// "America/Argentina/Buenos_Aires" -> "Buenos Aires, America".
std::string placeText(const std::string& id)
{
    // The city follows the last slash and the region precedes the first, so a middle part such as
    // "Argentina" is dropped. An id without a slash is shown alone.
    auto last = id.rfind('/');
    std::string city = last == std::string::npos ? id : id.substr(last + 1);
    std::replace(city.begin(), city.end(), '_', ' ');
    auto first = id.find('/');
    return first == std::string::npos ? city : city + ", " + id.substr(0, first);
}

std::vector<CloudMeTabCalls::TimeZone> loadTimeZones()
{
    struct Entry {
        std::int32_t offset;
        std::string id;
    };
    std::vector<Entry> entries;
    UErrorCode status = U_ZERO_ERROR;
    // Canonical location ids leave out aliases and zones not tied to a place; the two null filters
    // mean any region and any offset.
    std::unique_ptr<icu::StringEnumeration> ids(
        icu::TimeZone::createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_CANONICAL_LOCATION, nullptr, nullptr, status));
    // An ICU failure yields an empty list, which timeZones() then keeps for the life of the
    // process.
    if (U_FAILURE(status) || !ids)
        return {};
    while (const icu::UnicodeString* id = ids->snext(status)) {
        if (U_FAILURE(status))
            break;
        std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(*id));
        std::string text;
        id->toUTF8String(text);
        // The raw offset leaves daylight saving out, so a zone's label and place in the list do
        // not change with the season.
        entries.push_back({ zone->getRawOffset(), text });
    }
    // Sorted on the number, not the label: as text "+01:00" would come before "-05:00". The id
    // breaks ties, which makes the order repeatable.
    std::sort(entries.begin(), entries.end(),
        [](const Entry& a, const Entry& b) { return a.offset != b.offset ? a.offset < b.offset : a.id < b.id; });
    std::vector<CloudMeTabCalls::TimeZone> zones;
    zones.reserve(entries.size());
    for (const auto& entry : entries)
        zones.push_back({ "(UTC" + offsetText(entry.offset) + ") " + placeText(entry.id), entry.id });
    return zones;
}

// Reads call.session without a check, so it is for handlers registered as needing a session. The
// result is empty when the session has outlived its account; callers then answer accountGone().
std::optional<CloudAccount> sessionAccount(CloudCallContext& call)
{
    return call.cloud.store().account(call.session->uid);
}

CloudReply accountGone()
{
    return CloudReply::error("USER_SESSION_INVALID", "the account is gone");
}

} // namespace

const std::vector<CloudMeTabCalls::TimeZone>& CloudMeTabCalls::timeZones()
{
    // A function-local static is initialised once even when several server threads arrive
    // together, and the returned reference stays valid afterwards.
    static const std::vector<TimeZone> zones = loadTimeZones();
    return zones;
}

bool CloudMeTabCalls::isKnownTimeZone(const std::string& timezoneId)
{
    static const std::unordered_set<std::string> known = [] {
        std::unordered_set<std::string> ids;
        for (const auto& zone : timeZones())
            ids.insert(zone.timezoneId);
        return ids;
    }();
    if (known.contains(timezoneId))
        return true;
    // Another name of a listed zone ("America/Argentina/Buenos_Aires" for
    // "America/Buenos_Aires") is the same zone.
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString canonical;
    // ICU sets a failing status for an id it does not know. A custom id such as "GMT+5" is
    // normalised without an error, so the result must also be found in the list.
    icu::TimeZone::getCanonicalID(icu::UnicodeString::fromUTF8(timezoneId), canonical, status);
    std::string text;
    canonical.toUTF8String(text);
    return U_SUCCESS(status) && known.contains(text);
}

void CloudMeTabCalls::setRedDots(const std::string& uid, RedDots dots)
{
    std::lock_guard guard(m_lock);
    m_redDots[uid] = std::move(dots);
}

CloudMeTabCalls::RedDots CloudMeTabCalls::redDots(const std::string& uid) const
{
    std::lock_guard guard(m_lock);
    auto it = m_redDots.find(uid);
    // An account nobody set dots for reads as zero counts, and the lookup adds no entry.
    return it == m_redDots.end() ? RedDots {} : it->second;
}

void CloudMeTabCalls::recordUpload(const std::string& cloudKey, const std::string& uid, double now)
{
    std::lock_guard guard(m_lock);
    // Expired entries go first, so that live ones are evicted only when the table is really full.
    // An address signed at 1000 still counts at 87400 and is dropped after that; uploaderOf uses
    // the same limit.
    std::erase_if(m_uploaders,
        [now](const auto& entry) { return entry.second.signedAt + kUploadOwnerLifetime < now; });
    // With 4096 entries a new address pushes out the oldest one, leaving 4095 before the insert.
    // An address already in the table needs no room: it is overwritten with the new account and
    // time.
    while (m_uploaders.size() >= kMaxUploadOwners && !m_uploaders.contains(cloudKey))
        m_uploaders.erase(std::min_element(m_uploaders.begin(), m_uploaders.end(),
            [](const auto& a, const auto& b) { return a.second.signedAt < b.second.signedAt; }));
    m_uploaders[cloudKey] = Upload { uid, now };
}

std::optional<std::string> CloudMeTabCalls::uploaderOf(const std::string& cloudKey, double now) const
{
    std::lock_guard guard(m_lock);
    auto it = m_uploaders.find(cloudKey);
    // The age is tested here too, because expired entries stay in the table until the next
    // recordUpload. For the same reason uploadOwnerCount may include them.
    if (it == m_uploaders.end() || it->second.signedAt + kUploadOwnerLifetime < now)
        return std::nullopt;
    return it->second.uid;
}

std::size_t CloudMeTabCalls::uploadOwnerCount() const
{
    std::lock_guard guard(m_lock);
    return m_uploaders.size();
}

std::shared_ptr<CloudMeTabCalls> CloudMeTabCalls::registerInto(LocalCloud& cloud,
    std::shared_ptr<CloudAccountCalls> accountCalls)
{
    auto calls = std::make_shared<CloudMeTabCalls>();
    // The handlers hold only this weak pointer, so the caller has to keep the returned one; once
    // the object is gone the red-dot calls answer 0.
    std::weak_ptr<CloudMeTabCalls> weak = calls;

    cloud.registerApi("jarvo.council.feedback.unread.count", CloudApiEntry { { "1.0" }, true,
        [weak](CloudCallContext& call) {
            auto self = weak.lock();
            return CloudReply::ok(Value(static_cast<std::int64_t>(self ? self->redDots(call.session->uid).feedbackUnread : 0)));
        } });
    cloud.registerApi("jarvo.m.user.msg.new", CloudApiEntry { { "1.0" }, true, [weak](CloudCallContext& call) {
        auto self = weak.lock();
        return CloudReply::ok(Value(static_cast<std::int64_t>(self ? self->redDots(call.session->uid).userMessageNew : 0)));
    } });

    // Registered without the session requirement, so this handler must not touch call.session.
    cloud.registerApi("jarvo.m.timezone.list", CloudApiEntry { { "1.0" }, false, [](CloudCallContext&) {
        Value::Array list;
        for (const auto& zone : timeZones())
            list.push_back(Value::dict({ { "display", zone.display }, { "timezoneId", zone.timezoneId } }));
        return CloudReply::ok(Value(std::move(list)));
    } });

    cloud.registerApi("jarvo.m.location.dashboard.unit.list.get", CloudApiEntry { { "1.0" }, true,
        [](CloudCallContext& call) {
            if (call.params["fieldName"].stringValue() != "temp")
                return CloudReply::error(kParamError, "fieldName: only \"temp\" has units");
            // The literals are split after the degree sign because a hex escape takes in as many
            // hex digits as follow, and "C" and "F" are hex digits.
            return CloudReply::ok(Value::dict({ { "map",
                Value::dict({ { "\xC2\xB0" "C", Value(std::int64_t { 1 }) }, { "\xC2\xB0" "F", Value(std::int64_t { 2 }) } }) } }));
        } });

    // accountCalls is captured as a shared pointer, so the registered handler itself keeps it
    // alive.
    cloud.registerApi("jarvo.m.user.password.check", CloudApiEntry { { "1.0" }, true,
        [accountCalls](CloudCallContext& call) {
            auto account = sessionAccount(call);
            if (!account)
                return accountGone();
            const Value& p = call.params;
            if (p["ifencrypt"].intValue() != 1)
                return CloudReply::error(kParamError, "ifencrypt must be 1");
            // The token was asked for the account's uid ("isUid": true).
            auto md5 = accountCalls->redeem(p["token"].stringValue(), account->uid, account->countryCode,
                p["passwd"].stringValue(), call.now);
            // A token that cannot be redeemed and a password that does not match get the same
            // answer.
            if (!md5 || !call.cloud.store().checkPassword(account->uid, *md5))
                return CloudReply::error(kPasswordWrong, "the password is wrong");
            return CloudReply::ok(true);
        } });

    cloud.registerApi("s.m.user.mobile.check.code", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        auto account = sessionAccount(call);
        if (!account)
            return accountGone();
        std::string countryCode = call.params["countryCode"].stringValue();
        // An empty number is refused below before the comparison, since an account without a
        // mobile would otherwise match a call that names none.
        std::string mobile = call.params["mobile"].stringValue();
        // Only the account's own number proves who holds the account.
        if (mobile.empty() || mobile != account->mobile || countryCode != account->countryCode)
            return CloudReply::error(kParamError, "not the account's mobile number");
        auto check = call.cloud.verificationCodes().check(countryCode, mobile, call.params["code"].stringValue(),
            call.now);
        if (auto failure = codeFailure(check, mobile))
            return *failure;
        return CloudReply::ok(true);
    } });

    return calls;
}
