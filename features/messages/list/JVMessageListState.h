#pragma once
// JVMessageListState: what one list page of the message centre knows apart
// from its views: the loaded messages and the paging offset, the first
// load, the edit-mode selection, the requests that mark as read and delete,
// and the day sections.
//
//   JVMessageListState alarms(JVMessageListState::PageType::Alarms);
//   alarms.received(page, /*replace*/ true);
//   alarms.toggle(alarms.messages()[0]);
//   if (auto removal = alarms.deleteRequest()) { ... then alarms.applyDelete(); }
//
// Rules kept here:
// - The offset of the next page is the number of messages the list holds
//   from the cloud: a deletion lowers it by the loaded messages removed, so
//   the next page neither skips nor repeats messages.
// - A deletion uses the list's own kind: alarms 1, home messages 2,
//   notices 3.
// - On the alarm tab a row's key is its source, so one source's rows are
//   selected and deleted together; an alarm without a source keeps a key of
//   its own ("msg:" and its id) and is deleted by its id, never together
//   with other source-less alarms.
// - A first load that failed may be asked for again; so may a reload
//   that failed while the list was empty.
// - Select-all leaves out a message without an id; "all selected" counts
//   the others only.
// - The read marks name the selected messages in the order they were
//   selected.
//
// Thread-safety: a plain value; the page uses it on the main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Message/JarvoSmartMessageListModel.h"

class JVMessageListState {
public:
    enum class PageType { Alarms = 0, HomeMessages = 1, Notices = 2, AlarmDetail = 3 };
    static constexpr std::int64_t kPageSize = 15;
    static constexpr std::size_t kMaxReadIds = 200;

    using Message = JarvoSmartMessageListModel;

    explicit JVMessageListState(PageType type);

    PageType type() const { return m_type; }
    // The message kind of the list and of its deletions.
    std::int64_t msgType() const;

    // First load: asked for once, again after a failure.
    bool needsFirstLoad() const { return m_firstLoad != FirstLoad::Asked && m_firstLoad != FirstLoad::Done; }
    void firstLoadAsked() { m_firstLoad = FirstLoad::Asked; }
    void firstLoadFailed() { m_firstLoad = FirstLoad::Failed; }
    bool firstLoadDone() const { return m_firstLoad == FirstLoad::Done; }
    // The last load of an empty list failed: the page says so, never that
    // there are no messages.
    bool lastLoadFailed() const { return m_firstLoad == FirstLoad::Failed; }

    // A page from the cloud. `replace`: a first load or reload.
    void received(std::vector<Message> page, bool replace);
    std::int64_t offset() const { return m_offset; }
    // Whether a full page came last: load-more may find more.
    bool mayHaveMore() const { return m_mayHaveMore; }
    const std::vector<Message>& messages() const { return m_messages; }

    std::string selectionKey(const Message& message) const;
    void toggle(const Message& message);
    bool isSelected(const Message& message) const;
    void setSelectAll(bool all);
    bool allSelected() const;
    std::size_t selectedCount() const { return m_selected.size(); }
    void clearSelection() { m_selected.clear(); }

    // Marking as read: "jarvo.m.msg.read.batch" with the selected unread
    // ids, or "jarvo.m.msg.read.all" without a selection. nullopt when more
    // than kMaxReadIds would go.
    struct Call {
        std::string api;
        Value params;
    };
    std::optional<Call> readRequest() const;
    void applyRead();
    // A row opened: read here at once.
    void markRead(const std::string& msgId);

    // Deleting: nullopt when nothing is selected.
    struct Removal {
        std::int64_t msgType { 0 };
        std::vector<std::string> ids;
        std::vector<std::string> msgSrcIds;
    };
    std::optional<Removal> deleteRequest() const;
    void applyDelete();
    // The alarm tab's rows of a source whose last alarm went elsewhere (its
    // detail page emptied); the offset drops by the rows removed.
    void removeSource(const std::string& msgSrcId);

    // Days ("yyyy-MM-dd" in `zone`), newest first, each with its messages
    // in list order.
    std::vector<std::pair<std::string, std::vector<Message>>> sections(const NSTimeZone& zone) const;

private:
    enum class FirstLoad { NotAsked, Asked, Failed, Done };

    PageType m_type;
    FirstLoad m_firstLoad { FirstLoad::NotAsked };
    std::vector<Message> m_messages;
    std::int64_t m_offset { 0 };
    bool m_mayHaveMore { false };
    // Keys in selection order.
    std::vector<std::string> m_selected;
};
