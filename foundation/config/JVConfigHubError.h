#pragma once
// Errors of the configuration hub; they share one domain.

inline constexpr const char* kJVConfigHubErrorDomain = "JVConfigHubErrorDomain";
// An update asked for while one runs, or before the hub is set up.
inline constexpr long kJVConfigHubBusyError = -1;
inline constexpr const char* kJVConfigHubBusyMessage = "config hub is fetching update...";
// The hub has no record to ask about.
inline constexpr long kJVConfigHubNothingToUpdateError = -2;
inline constexpr const char* kJVConfigHubNothingToUpdateMessage = "config hub no need to update.";
// No request host was installed, so no cloud call could be made.
inline constexpr long kJVConfigHubNoHostError = -3;
