#pragma once
// The location picker's search: JVMapSearchBar, the field over the map
// (collapsed it only takes a tap, which asks to expand it; expanded it
// edits, and its image goes back), and JVMapSearchResultView, the list of
// places found. A search runs 0.5 s after the last change of the text, on
// the platform clock, for the latest text only; results show only while
// the list may show them (the field is expanded).
//
//   bar->setDidTextChanged([weak](const std::string& text) { ... });
//   results->startSearch(near, text, [](const std::vector<JVPlacemark>& found, double rowHeight) { ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/family/biz/JVFamilyPlaces.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/scroll/UIScrollView.h"

class UIButton;
class UITextField;

class JVMapSearchBar : public UIControl {
    JV_CLASS(JVMapSearchBar, UIControl)
public:
    JVMapSearchBar();

    // The text, or the "jv_geofence_search" hint when it is empty.
    void refreshViewWithData(const std::string& text);
    bool editing() const { return m_editing; }
    void setEditing(bool editing);
    const std::shared_ptr<UITextField>& textField() const { return m_textField; }

    void setDidTextChanged(std::function<void(const std::string&)> block) { m_didTextChanged = std::move(block); }
    void setDidTapBlock(std::function<void()> block) { m_didTapBlock = std::move(block); }
    void setDidTapBackBlock(std::function<void()> block) { m_didTapBackBlock = std::move(block); }

    void layoutSubviews() override;

private:
    bool m_editing { false };
    std::shared_ptr<UIButton> m_searchImageView;
    std::shared_ptr<UITextField> m_textField;
    std::function<void(const std::string&)> m_didTextChanged;
    std::function<void()> m_didTapBlock, m_didTapBackBlock;
};

// The rows scroll when they do not fit; a drag on them tells the screen
// (didStartScrollBlock), which puts the keyboard away.
class JVMapSearchResultView : public UIView, public UIScrollViewDelegate {
    JV_CLASS(JVMapSearchResultView, UIView)
public:
    static constexpr double kRowHeight = 56;
    static constexpr double kDebounce = 0.5;
    using Completed = std::function<void(const std::vector<JVPlacemark>& found, double rowHeight)>;

    JVMapSearchResultView();

    // Places named like `key`, nearest to `near` (WGS-84) first.
    void startSearchWithCoordinate(JVLocationCoordinate2D near, const std::string& key, Completed completed);
    void searchResult(const std::vector<JVPlacemark>& found);
    const std::vector<JVPlacemark>& datas() const { return m_datas; }

    bool shouldShowResult() const { return m_shouldShowResult; }
    void setShouldShowResult(bool show) { m_shouldShowResult = show; }
    void setDidSelectedBlock(std::function<void(const JVPlacemark&)> block) { m_didSelectedBlock = std::move(block); }
    void setDidStartScrollBlock(std::function<void()> block) { m_didStartScrollBlock = std::move(block); }
    const std::shared_ptr<UIScrollView>& tableView() const { return m_tableView; }

    void layoutSubviews() override;
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;

private:
    void rebuildRows();

    std::shared_ptr<UIScrollView> m_tableView;
    std::function<void()> m_didStartScrollBlock;

    std::vector<JVPlacemark> m_datas;
    bool m_shouldShowResult { false };
    // Which text change the pending search belongs to.
    std::uint64_t m_lastChange { 0 };
    std::function<void(const JVPlacemark&)> m_didSelectedBlock;
};
