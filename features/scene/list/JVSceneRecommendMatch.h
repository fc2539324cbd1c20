#pragma once
// JVSceneRecommendMatch: asks the cloud to match the home's
// recommendations again, at most once per 12 hours when the lists load and
// once per 10 s when a list stops scrolling. The time is stored
// ("recom_match_timestamp", seconds since 1970) before the request goes
// out, so a failing request is not retried sooner; its answer is ignored:
// new matches come with the next recommended list.
//
//   JVSceneRecommendMatch::markShouldRefreshRecommendInQuery(homeId);
//
// Thread-safety: main thread.

#include <cstdint>

namespace JVSceneRecommendMatch {

inline constexpr const char* kTimestampKey = "recom_match_timestamp";
inline constexpr double kQueryLimitSeconds = 43'200;
inline constexpr double kScrollLimitSeconds = 10;

// Whether a match stored at `stored` (none: never) is due at `now`.
bool due(double now, const double* stored, double limitSeconds);
// Sends the match when the last one is over 12 h old; true when sent.
bool markShouldRefreshRecommendInQuery(std::int64_t homeId);
// The same with the 10 s limit of a list that stopped scrolling.
bool markShouldRefreshRecommend(std::int64_t homeId);
void refreshRecommend(std::int64_t homeId);

} // namespace JVSceneRecommendMatch
