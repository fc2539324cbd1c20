#pragma once
// JVCameraDetectList: the alarm messages of one camera and one day, as the
// list page shows them: pages of 20 from the cloud, newest first, filtered
// by the codes of the chosen type, and the rows' edit selection. A day is
// local midnight up to the next one (the cloud's end is inclusive, so the
// window ends one second before the next day starts).
//
//   auto list = std::make_shared<JVCameraDetectList>(devId);
//   list->loadDay(2026, 12, 20, [](auto error) { ... });
//   list->loadMore(done);            // offset 20, same codes and window
//
// Only the newest request's answer counts: a late answer to a request a
// newer one replaced (another day, another type) is dropped, its block
// still called with the cancellation error. A failed next page leaves the
// offset where it was.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "features/camera/message/JVCameraDetectService.h"

class JVCameraDetectList : public std::enable_shared_from_this<JVCameraDetectList> {
public:
    static constexpr long kPageSize = 20;
    static constexpr long kStaleCode = -999;
    using Complete = std::function<void(const std::optional<NSError>& error)>;

    explicit JVCameraDetectList(std::string devId);

    const std::string& devId() const { return m_devId; }
    const std::shared_ptr<JVCameraDetectService>& service() const { return m_service; }
    const std::vector<JVCameraMessageListModel>& rows() const { return m_rows; }
    long offset() const { return m_offset; }
    // Whether the last page was full, so another may follow.
    bool mayHaveMore() const { return m_mayHaveMore; }
    std::int64_t startTime() const { return m_start; }
    std::int64_t endTime() const { return m_end; }
    const std::vector<std::string>& codes() const { return m_codes; }

    // The first page of a day (local calendar date).
    void loadDay(long year, long month, long day, Complete done);
    // The first page of the current window with other codes.
    void chooseCodes(std::vector<std::string> codes, Complete done);
    void loadMore(Complete done);

    // Edit selection.
    bool editing() const { return m_editing; }
    void setEditing(bool editing);
    void selectAll(bool selected);
    void toggleRow(std::size_t index);
    std::size_t selectedCount() const;
    // Removes the selected rows in the cloud, then here.
    void deleteSelected(Complete done);
    // Removes every row with this id in the cloud, then here.
    void deleteMessage(const std::string& msgId, Complete done);

    // The window of a local date: its midnight and the second before the next.
    static std::pair<std::int64_t, std::int64_t> dayWindow(long year, long month, long day);

private:
    void loadFirstPage(Complete done);
    void remove(std::vector<std::string> ids, Complete done);

    std::string m_devId;
    std::shared_ptr<JVCameraDetectService> m_service;
    std::vector<JVCameraMessageListModel> m_rows;
    std::vector<std::string> m_codes;
    std::int64_t m_start { 0 };
    std::int64_t m_end { 0 };
    long m_offset { 0 };
    bool m_mayHaveMore { false };
    bool m_editing { false };
    std::uint64_t m_generation { 0 };
};
