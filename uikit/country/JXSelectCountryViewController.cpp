/*
 * Shows the countries in one table that has two modes: sections by letter, or a single flat
 * section of search hits. Data flows from the service to a grouping step on a global queue, then
 * to m_dataSource on the main queue, from which reloadData derives the section letters and the
 * flat list that searching scans. The table callbacks choose their mode through searching(), and
 * modelAt turns an index path into a country for both drawing and tapping. Row counts, headers and
 * modelAt must agree on the mode, or rows would show the wrong country.
 */
#include "uikit/country/JXSelectCountryViewController.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JXSelectCountryViewController);

namespace {

// Works byte by byte. In the C locale only ASCII letters change, so the UTF-8 bytes of a Chinese
// name pass through intact. The cast matters because tolower is undefined for negative char
// values.
std::string lowered(std::string s)
{
    for (auto& ch : s)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

bool containsCaseless(const std::string& haystack, const std::string& needle)
{
    // An empty needle is found in every string, which is why the search handler tests for empty
    // text first.
    return lowered(haystack).find(lowered(needle)) != std::string::npos;
}

} // namespace

std::shared_ptr<JXCountryService> JXSelectCountryViewController::countryService()
{
    // Created on first use and kept, so repeated loads go through the same service.
    if (!m_countryService)
        m_countryService = std::make_shared<JXCountryService>();
    return m_countryService;
}

void JXSelectCountryViewController::viewDidLoad()
{
    setTitle(jv_localized("please_choose_country_first"));
    // May start before the base class sets up: the answer is applied from a main queue block,
    // which cannot run until viewDidLoad has returned.
    loadData();
    JVSearchController::viewDidLoad();
}

void JXSelectCountryViewController::loadData()
{
    m_searchResults.clear();
    m_allDataList.clear();
    m_letterList.clear();
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    // The callbacks hold the picker weakly, so a slow request does not keep a closed picker alive.
    std::weak_ptr<JXSelectCountryViewController> weak = sharedFromThis<JXSelectCountryViewController>();
    countryService()->getCountryList(
        [weak](const std::vector<JXCountryModel>& countries) {
            DispatchQueue::global()->async([weak, countries] {
                std::map<std::string, std::vector<JXCountryModel>> groups;
                // Appending keeps the order of the service's list within each letter.
                for (const auto& country : countries)
                    groups[country.firstLetter].push_back(country);
                DispatchQueue::main()->async([weak, groups = std::move(groups)] {
                    auto self = weak.lock();
                    if (!self)
                        return;
                    // Assigned on the main queue only, where the table callbacks read it, so the
                    // groups need no lock.
                    self->m_dataSource = groups;
                    JXProgressUtils::hideHUDForView(nullptr, true);
                    self->reloadData();
                });
            });
        },
        [weak](const NSError& error) {
            DispatchQueue::main()->async([weak, error] {
                if (!weak.lock())
                    return;
                JXProgressUtils::hideHUDForView(nullptr, true);
                JXProgressUtils::showError(error);
            });
        });
}

void JXSelectCountryViewController::reloadData()
{
    m_letterList.clear();
    m_allDataList.clear();
    // The map iterates in ascending key order, so m_allDataList, and with it the search hits, runs
    // letter by letter. An empty letter sorts ahead of "A".
    for (const auto& [letter, countries] : m_dataSource) {
        m_letterList.push_back(letter);
        m_allDataList.insert(m_allDataList.end(), countries.begin(), countries.end());
    }
    std::sort(m_letterList.begin(), m_letterList.end());
    std::weak_ptr<JXSelectCountryViewController> weak = sharedFromThis<JXSelectCountryViewController>();
    DispatchQueue::main()->async([weak] {
        // The table is checked as well as the picker, since either may be absent when the block
        // runs.
        if (auto self = weak.lock(); self && self->tableView())
            self->tableView()->reloadData();
    });
}

// Returns null for any index path outside the current mode's data. The pointer leads into
// m_searchResults or m_dataSource and is good only until that container changes. With letters "A"
// and "C", section 1 row 0 is the first country under "C"; while searching, section 1 has nothing.
const JXCountryModel* JXSelectCountryViewController::modelAt(const NSIndexPath& ip) const
{
    if (searching()) {
        if (ip.section() != 0 || ip.row() < 0 || ip.row() >= long(m_searchResults.size()))
            return nullptr;
        return &m_searchResults[std::size_t(ip.row())];
    }
    if (ip.section() < 0 || ip.section() >= long(m_letterList.size()))
        return nullptr;
    auto it = m_dataSource.find(m_letterList[std::size_t(ip.section())]);
    if (it == m_dataSource.end() || ip.row() < 0 || ip.row() >= long(it->second.size()))
        return nullptr;
    return &it->second[std::size_t(ip.row())];
}

long JXSelectCountryViewController::numberOfSectionsInTableView(UITableView&)
{
    return searching() ? 1 : long(m_letterList.size());
}

long JXSelectCountryViewController::tableView_numberOfRowsInSection(UITableView&, long section)
{
    if (searching())
        return long(m_searchResults.size());
    if (section < 0 || section >= long(m_letterList.size()))
        return 0;
    auto it = m_dataSource.find(m_letterList[std::size_t(section)]);
    return it == m_dataSource.end() ? 0 : long(it->second.size());
}

std::shared_ptr<UITableViewCell> JXSelectCountryViewController::tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& ip)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier("Cell");
    if (!cell)
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "Cell");
    cell->textLabel()->setFont(UIFont::systemFontOfSize(17));
    const JXCountryModel* model = modelAt(ip);
    // A reused cell still carries its previous text, so a missing model must blank it.
    cell->textLabel()->setText(model ? model->countryName : std::string());
    cell->setAccessibilityIdentifier("country_list");
    return cell;
}

std::optional<std::vector<std::string>> JXSelectCountryViewController::sectionIndexTitlesForTableView(UITableView&)
{
    // A side index is pointless for fewer than two letters, and its entries would point at
    // sections that do not exist during a search.
    if (searching() || m_letterList.size() < 2)
        return std::nullopt;
    return m_letterList;
}

std::optional<double> JXSelectCountryViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return 45;
}

std::optional<double> JXSelectCountryViewController::tableView_heightForHeaderInSection(UITableView&, long)
{
    // Zero height goes with the null header view returned while searching.
    return searching() ? 0.0 : 25.0;
}

std::shared_ptr<UIView> JXSelectCountryViewController::tableView_viewForHeaderInSection(UITableView& tableView, long section)
{
    if (searching() || section < 0 || section >= long(m_letterList.size()))
        return nullptr;
    const double width = tableView.bounds().size.width;
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, width, 25));
    header->setBackgroundColor(JV_HexColor(0xF1F3F5));
    // Half-point lines at the top and bottom edges; the second starts at 24.5 so that it ends
    // exactly at the header's height of 25.
    for (double y : { 0.0, 24.5 }) {
        auto line = std::make_shared<UIView>(CGRectMake(0, y, width, 0.5));
        line->setBackgroundColor(JV_HexColor(0xDDDDDD));
        line->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        header->addSubview(line);
    }
    auto label = std::make_shared<UILabel>(CGRectMake(10, 0, width - 10, 25));
    label->setFont(UIFont::boldSystemFontOfSize(12));
    label->setTextColor(UIColor::colorWithRed(153 / 255.0, 153 / 255.0, 153 / 255.0));
    label->setShadowColor(UIColor::colorWithRed(250 / 255.0, 250 / 255.0, 250 / 255.0));
    label->setShadowOffset(CGSizeMake(0, 1));
    // Upper-cases a copy, because the entry in m_letterList must stay identical to its key in
    // m_dataSource.
    std::string letter = m_letterList[std::size_t(section)];
    for (auto& ch : letter)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    label->setText(letter);
    header->addSubview(label);
    return header;
}

void JXSelectCountryViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& ip)
{
    tableView.deselectRowAtIndexPath_animated(ip, true);
    const JXCountryModel* model = modelAt(ip);
    if (!model)
        return;
    // Copied before the call out: a delegate that reloads or searches would leave the pointer
    // dangling.
    const JXCountryModel chosen = *model;
    if (auto d = m_delegate.lock())
        d->didSelectCountry_model(*this, chosen);
}

void JXSelectCountryViewController::searchBar_textDidChange(UISearchBar& bar, const std::string& text)
{
    JVSearchController::searchBar_textDidChange(bar, text);
    // Hits are rebuilt from the full list on each change, so deleting a character widens them
    // again. Typing "86" finds the calling codes "86" and "886"; empty text finds nothing.
    m_searchResults.clear();
    if (!text.empty())
        for (const auto& country : m_allDataList)
            if (containsCaseless(country.countryName, text) || containsCaseless(country.countryCode, text)
                || containsCaseless(country.countryAbb, text))
                m_searchResults.push_back(country);
    tableView()->reloadData();
}
