#pragma once
// JVActivatorSearchModel: the product search's paging: a search of the
// trimmed text from page 1 (ten a page) replaces the list when its first
// page arrives, loadMore() appends the next page until the last one, and
// a failed page changes nothing, so the same page is asked for again.
//
//   model->setOnChange([weak] { reload the list });
//   model->search("  lamp ");   // asks for "lamp", page 1
//   model->loadMore();          // page 2 when there is one
//
// Thread rule: main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/pairing/service/JVPairingCatalogService.h"

class JVActivatorSearchModel {
public:
    static constexpr std::int64_t kPageSize = 10;

    JVActivatorSearchModel();
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }
    // False (and nothing sent) for text that is blank once trimmed.
    bool search(const std::string& text);
    // False when there is no further page or a page is on its way.
    bool loadMore();

    static std::string trimSpaceAndNewline(const std::string& text);

    const std::vector<JVDeviceCategoryModel>& devices() const { return m_devices; }
    const std::string& searchText() const { return m_searchText; }
    std::int64_t pageIndex() const { return m_pageIndex; }
    std::int64_t totalPage() const { return m_totalPage; }
    bool hasMore() const { return m_hasMore; }
    bool isLoading() const { return m_loading; }
    // A search answered with nothing to list.
    bool showsNoResult() const { return m_answered && m_devices.empty(); }
    // The last page asked for failed (the list is as it was).
    bool lastPageFailed() const { return m_failed; }
    JVPairingCatalogService& service() { return *m_service; }

private:
    void load(const std::string& text, std::int64_t page);

    std::shared_ptr<JVPairingCatalogService> m_service;
    std::vector<JVDeviceCategoryModel> m_devices;
    std::string m_searchText;
    std::int64_t m_pageIndex { 1 };
    std::int64_t m_totalPage { 0 };
    bool m_hasMore { false };
    bool m_loading { false };
    bool m_answered { false };
    bool m_failed { false };
    unsigned m_generation { 0 };
    std::function<void()> m_onChange;
    std::shared_ptr<int> m_alive { std::make_shared<int>(0) };
};
