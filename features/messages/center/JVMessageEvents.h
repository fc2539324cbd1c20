#pragma once
// The message centre's usage events (jv_usageEvent): a tab chosen, the
// settings item tapped and a message's detail link followed (with
// {"message_id"}).

inline constexpr const char* JV_EVENT_10000278 = "4lPNGV7FJd0TytMWAIlYq";  // alarm tab
inline constexpr const char* JV_EVENT_10000279 = "44NhlNmZYtiAkePW4MFus";  // home-message tab
inline constexpr const char* JV_EVENT_10000280 = "4iaqCi29r7orQ4GCrnENN";  // notification tab
inline constexpr const char* JV_EVENT_10000281 = "4cIwfe6deeVcNzNdqL1SV";  // settings item
inline constexpr const char* JV_EVENT_10000266 = "19u83Z9wofCEb6uY6U5t1";  // detail link
