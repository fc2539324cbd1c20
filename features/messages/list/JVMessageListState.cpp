/*
 * Keeps the loaded messages, the paging offset and the selection of one list, and derives day
 * sections and cloud calls from them. The selection holds string keys, not rows, so it stays valid
 * when further pages are appended. The request builders change nothing; applyRead and applyDelete
 * work on the same selection and then clear it, so a call has to be built before its result is
 * applied.
 */
#include "features/messages/list/JVMessageListState.h"

#include <algorithm>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"

namespace {

std::string joined(const std::vector<std::string>& items)
{
    std::string out;
    for (const auto& item : items)
        out += (out.empty() ? "" : ",") + item;
    return out;
}

} // namespace

JVMessageListState::JVMessageListState(PageType type)
    : m_type(type)
{
}

std::int64_t JVMessageListState::msgType() const
{
    switch (m_type) {
    case PageType::HomeMessages:
        return 2;
    case PageType::Notices:
        return 3;
    case PageType::Alarms:
    case PageType::AlarmDetail:
        break;
    }
    return 1;
}

void JVMessageListState::received(std::vector<Message> page, bool replace)
{
    if (replace) {
        m_messages.clear();
        m_offset = 0;
        m_selected.clear();
        m_firstLoad = FirstLoad::Done;
    }
    // A full page counts as a sign of more. With 15 a page, 30 messages take a third, empty load
    // before this turns false.
    m_mayHaveMore = std::int64_t(page.size()) >= kPageSize;
    m_offset += std::int64_t(page.size());
    for (auto& m : page)
        m_messages.push_back(std::move(m));
}

std::string JVMessageListState::selectionKey(const Message& message) const
{
    if (m_type != PageType::Alarms)
        return message.msgId;
    // An alarm row stands for its source, so "bf01" is its key. Without a usable source the key is
    // "msg:" plus the message id, which deleteRequest later tells apart by that prefix.
    return message.msgSrcId.empty() || message.msgSrcId == "null" ? "msg:" + message.msgId : message.msgSrcId;
}

void JVMessageListState::toggle(const Message& message)
{
    std::string key = selectionKey(message);
    auto it = std::find(m_selected.begin(), m_selected.end(), key);
    if (it != m_selected.end())
        m_selected.erase(it);
    else
        m_selected.push_back(key);
}

bool JVMessageListState::isSelected(const Message& message) const
{
    return std::find(m_selected.begin(), m_selected.end(), selectionKey(message)) != m_selected.end();
}

namespace {

// A message without an id cannot be named to the cloud: select-all leaves
// it out.
bool selectableByAll(const JarvoSmartMessageListModel& m) { return !m.msgId.empty(); }

} // namespace

void JVMessageListState::setSelectAll(bool all)
{
    m_selected.clear();
    if (!all)
        return;
    // Alarm rows of one source share a key; the isSelected test keeps it from being added twice,
    // since a later toggle removes just one copy.
    for (const auto& m : m_messages)
        if (selectableByAll(m) && !isSelected(m))
            m_selected.push_back(selectionKey(m));
}

// False for an empty list, or one where no message has an id.
bool JVMessageListState::allSelected() const
{
    bool any = false;
    for (const auto& m : m_messages) {
        if (!selectableByAll(m))
            continue;
        if (!isSelected(m))
            return false;
        any = true;
    }
    return any;
}

std::optional<JVMessageListState::Call> JVMessageListState::readRequest() const
{
    if (m_selected.empty())
        return Call { "jarvo.m.msg.read.all", Value::dict({ { "msgType", msgType() } }) };
    // In the order the user picked them.
    std::vector<std::string> ids;
    // One key can match several alarm rows, so each unread match adds its own id; messages already
    // read are skipped.
    for (const auto& key : m_selected)
        for (const auto& m : m_messages)
            if (m.hasNotRead && !m.msgId.empty() && selectionKey(m) == key)
                ids.push_back(m.msgId);
    if (ids.size() > kMaxReadIds)
        return std::nullopt;
    return Call { "jarvo.m.msg.read.batch", Value::dict({ { "msgType", msgType() }, { "ids", joined(ids) } }) };
}

// An empty selection means the whole list, matching the read-all call of readRequest.
void JVMessageListState::applyRead()
{
    bool all = m_selected.empty();
    for (auto& m : m_messages)
        if (all || isSelected(m))
            m.hasNotRead = false;
    m_selected.clear();
}

void JVMessageListState::markRead(const std::string& msgId)
{
    for (auto& m : m_messages)
        if (m.msgId == msgId)
            m.hasNotRead = false;
}

std::optional<JVMessageListState::Removal> JVMessageListState::deleteRequest() const
{
    if (m_selected.empty())
        return std::nullopt;
    Removal removal { msgType(), {}, {} };
    for (const auto& key : m_selected) {
        // On the alarm list "bf01" goes out as a source id, while "msg:77" loses its
        // four-character prefix and goes out as message id "77".
        if (m_type == PageType::Alarms && !key.starts_with("msg:"))
            removal.msgSrcIds.push_back(key);
        else
            removal.ids.push_back(m_type == PageType::Alarms ? key.substr(4) : key);
    }
    return removal;
}

void JVMessageListState::applyDelete()
{
    auto removed = std::erase_if(m_messages, [&](const Message& m) { return isSelected(m); });
    // The offset shrinks with the rows: after 30 loaded and 4 deleted, the next page starts at 26,
    // so the messages that moved up are not skipped.
    m_offset = std::max<std::int64_t>(0, m_offset - std::int64_t(removed));
    m_selected.clear();
}

void JVMessageListState::removeSource(const std::string& msgSrcId)
{
    // An empty id would otherwise match every message that has no source.
    if (msgSrcId.empty())
        return;
    auto removed = std::erase_if(m_messages, [&](const Message& m) { return m.msgSrcId == msgSrcId; });
    m_offset = std::max<std::int64_t>(0, m_offset - std::int64_t(removed));
    std::erase(m_selected, msgSrcId);
}

std::vector<std::pair<std::string, std::vector<JVMessageListState::Message>>> JVMessageListState::sections(
    const NSTimeZone& zone) const
{
    NSDateFormatter formatter;
    formatter.setDateFormat("yyyy-MM-dd");
    formatter.setTimeZone(zone);
    std::vector<std::pair<std::string, std::vector<Message>>> out;
    for (const auto& m : m_messages) {
        std::string day = formatter.stringFromDate(NSDate::dateWithTimeIntervalSince1970(double(m.time)));
        // The search covers all days so far, not just the last, so messages of one day share a
        // section even when they arrive apart. Within it they keep their stored order.
        auto it = std::find_if(out.begin(), out.end(), [&](const auto& s) { return s.first == day; });
        if (it == out.end())
            out.push_back({ day, { m } });
        else
            it->second.push_back(m);
    }
    // Newest day first, whatever order a page of the cloud came in.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    return out;
}
