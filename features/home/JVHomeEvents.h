#pragma once
// The home screen's usage events: each goes to the analytics service
// registered for "JarvoSmartAPMEventProtocol" (jv_usageEvent) with empty
// attributes. No service, no event.
//
//   JVHomeEvents::record(JVHomeEvents::kPanelTap);
//
// Thread-safety: main thread.

#include <functional>
#include <memory>
#include <string>

#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"

// The tab's own events; the identifiers are the analytics service's and must
// stay as they are.
inline constexpr const char* JV_EVENT_10000080 = "4hmnKiS7Gkz0RpB9AIpfu";
inline constexpr const char* JV_EVENT_10000083 = "44roGFQqs6YEKgldNr01u";
inline constexpr const char* JV_EVENT_10000085 = "4TJGW9Cbq4CEQfEsUNi1M";
inline constexpr const char* JV_EVENT_10000086 = "49jzyd5q6gNluU4TMNWfZ";
inline constexpr const char* JV_EVENT_10000087 = "4NO8ufDvZKwToTYY2AogA";
inline constexpr const char* JV_EVENT_10000088 = "4rOyhkMP5rJkl9SgraBRw";
inline constexpr const char* JV_EVENT_10000090 = "4YxsLvpijz4jH03KzlWfg";
inline constexpr const char* JV_EVENT_10000091 = "473ajM1zSfIb4SynsxVOv";
inline constexpr const char* JV_EVENT_10000092 = "4u8FFj1aelqnwLIfBsDts";
inline constexpr const char* JV_EVENT_10000093 = "41edqSThSxiNGInOJr2Rg";
inline constexpr const char* JV_EVENT_CLICK_HOME_DEVICE_ITEM_SWITCH = "edffd7f343789da1ff93a0e4277aacd8";
inline constexpr const char* JV_EVENT_CLICK_HOME_UNFOLD_DEVICE_ACTION = "6dfa046915ea3795c8b7c349e0ed380d";
inline constexpr const char* JV_EVENT_CLICK_HOME_SHOW_POP_OPTIONS = "3cfa25e20fc51de6a614d2dca99441b6";
inline constexpr const char* JV_EVENT_CLICK_HOME_POP_CELL_TYPE = "3e001bec6c2c38a5f65d04a164af63d9";
inline constexpr const char* JV_EVENT_CLICK_HOME_POP_SORT = "3e9c21353d80a01330171d2c63fc1492";
inline constexpr const char* JV_EVENT_CLICK_HOME_POP_HOME_MANAGER = "2ec6bf7d398f63b1bab56d5746bf1549";
inline constexpr const char* JV_EVENT_CLICK_HOME_VOICE = "d077b17f40473eecb363881a6404faec";
inline constexpr const char* JV_EVENT_CLICK_HOME_WEATHER = "41b7b6fc7ec6a6c4ea486f1e5af55e87";
inline constexpr const char* JV_EVENT_CLICK_HOME_SCENE_ITEM = "763800377cfbd4fec48bc7538752010f";

class JVHomeEvents {
public:
    static constexpr const char* kPanelTap = "4f3nbUVR1c9H3ofCcpRen";
    static constexpr const char* kHomeSwitched = "4nkLHIXlRlUwpXPzZ8euM";
    static constexpr const char* kHomeManageOpened = "4vQ8lHZgJStCcgdLeDaO2";

    static void record(const std::string& eventId);
    // Tests hand their own recorder; null returns to the registered service.
    using Lookup = std::function<std::shared_ptr<JarvoSmartAPMEventProtocol>()>;
    static void setServiceLookup(Lookup lookup);
};
