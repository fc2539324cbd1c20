/*
 * Keeps the found products and the number of the page to ask for next. search() and loadMore()
 * both go through load(), whose answer updates the list and the flags before it calls the change
 * block. A generation number ties each answer to the search that asked for it.
 */
#include "features/pairing/search/JVActivatorSearchModel.h"

JVActivatorSearchModel::JVActivatorSearchModel()
    : m_service(std::make_shared<JVPairingCatalogService>())
{
}

std::string JVActivatorSearchModel::trimSpaceAndNewline(const std::string& text)
{
    const char* blanks = " \t\r\n\v\f";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    // For "  lamp " the first kept index is 2 and the last is 5, so 5 - 2 + 1 = 4 characters are
    // taken.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool JVActivatorSearchModel::search(const std::string& text)
{
    std::string trimmed = trimSpaceAndNewline(text);
    if (trimmed.empty())
        return false;
    m_searchText = trimmed;
    m_pageIndex = 1;
    // Must be raised before load(), which captures it. A new search may start while a page is
    // loading, and the older answer then no longer matches.
    ++m_generation;
    load(trimmed, 1);
    return true;
}

bool JVActivatorSearchModel::loadMore()
{
    if (!m_hasMore || m_loading || m_searchText.empty())
        return false;
    // m_pageIndex already names the next page and moves on only when an answer arrives, so a retry
    // after a failure asks for the same one.
    load(m_searchText, m_pageIndex);
    return true;
}

void JVActivatorSearchModel::load(const std::string& text, std::int64_t page)
{
    m_loading = true;
    // The callbacks hold a raw this. The token expires with the model, so it is tested before any
    // member is read.
    std::weak_ptr<int> alive = m_alive;
    unsigned generation = m_generation;
    m_service->getSearchResult(Value::dict({ { "searchKey", text }, { "pageNo", page }, { "pageSize", kPageSize } }),
        [this, alive, generation](const JVPairingCatalogService::SearchPage& answer) {
            // An answer of an earlier search is dropped.
            if (alive.expired() || generation != m_generation)
                return;
            m_loading = false;
            m_answered = true;
            m_failed = false;
            m_totalPage = answer.totalPage;
            if (answer.pageNo <= 1)
                m_devices.clear();
            m_devices.insert(m_devices.end(), answer.productList.begin(), answer.productList.end());
            // Page 2 of 3 leaves more and makes 3 the next page; page 3 of 3 ends the list, as
            // does a page without products.
            m_hasMore = !m_devices.empty() && answer.pageNo != m_totalPage && m_totalPage != 0 && !answer.productList.empty();
            if (m_hasMore)
                m_pageIndex = answer.pageNo + 1;
            if (m_onChange)
                m_onChange();
        },
        [this, alive, generation](const NSError&) {
            if (alive.expired() || generation != m_generation)
                return;
            m_loading = false;
            m_answered = true;
            m_failed = true;
            if (m_onChange)
                m_onChange();
        });
}
