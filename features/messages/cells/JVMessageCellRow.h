#pragma once
// JVMessageCellRow: what the message list hands each of its cells (the
// alarm, alarm-detail and notification cells) as the row's rawModel: the
// message and the row's state, set by the list before the row shows, and
// the blocks by which the cell reports back. JVMessageCellActions holds
// what the cells do on their own taps: the detail link, the media route
// and the picture viewer.
//
//   JVMessageCellRow row { .message = m, .editing = editing, .checked = selected,
//                          .checkedAction = [weak](const std::string& key, const auto& m) { ... } };
//   maker.cell("alarmDetail").height(JVMessageAlarmDetailTableViewCell::heightFor(row)).rawModel(row);
//
// Thread-safety: main thread only.

#include <functional>
#include <string>

#include "sdk/device/Message/JarvoSmartMessageListModel.h"

struct JVMessageCellRow {
    JarvoSmartMessageListModel message;
    bool editing { false };
    bool checked { false };
    // Detail rows: the last of its day section (no line below the icon).
    bool isLastCell { false };
    // Detail rows: the page's alarmType (1 the emergency icon).
    long viewType { 0 };
    // Custom rows: the list type, 1 home messages or 2 notifications.
    long listType { 1 };
    // A toggle of the selection button: the key (msgId, or msgSrcId on the
    // alarm sources' list) and the message.
    std::function<void(const std::string& key, const JarvoSmartMessageListModel& message)> checkedAction;
    // Detail rows: just before a video plays over the screen.
    std::function<void()> actionBlock;
};

class JVMessageCellActions {
public:
    // "message_view_more": the link followed (JVMCClickCellTools), then the
    // analytics event JV_EVENT_10000266 with {"message_id"}.
    static void followLink(const JarvoSmartMessageListModel& message);
    // The camera panel's "msg_media_play" with the six parameters; type 0
    // the first video, 1 the first audio recording. The route does nothing
    // when any of them is empty.
    static Value mediaRouteParams(const JarvoSmartMessageListModel& message, long type);
    static void openMedia(const JarvoSmartMessageListModel& message, long type);
    // A picture-style tap: only with exactly one attachment; a video plays
    // over the top screen (actionBlock first), a picture opens in a
    // one-page photo browser. A sealed picture says it cannot be opened.
    static void openAttachment(const JarvoSmartMessageListModel& message, const std::function<void()>& actionBlock);
};
