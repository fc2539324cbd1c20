/*
 * Provides the search field and the result list that lie over the map. Typed text leaves the bar
 * through a callback; its owner passes it to the list, which waits for a pause in typing, asks for
 * places, rebuilds its rows and reports the count through the completion so the owner can size it.
 * Neither view knows the other, so the owner has to keep the bar's editing state and the list's
 * shouldShowResult in step. A counter, m_lastChange, ties each delayed search and each successful
 * answer to the text change that began it.
 */
#include "features/family/ui/JVMapSearchViews.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVMapSearchBar);
JV_REGISTER_CLASS(JVMapSearchResultView);

namespace {

UIColorPtr hint() { return UIColor::colorWithRed(162 / 255.0, 163 / 255.0, 170 / 255.0); }

} // namespace

JVMapSearchBar::JVMapSearchBar()
    : m_searchImageView(std::make_shared<UIButton>())
    , m_textField(std::make_shared<UITextField>())
{
    setBackgroundColor(JV_HexColor(0xFFFFFF));
    layer()->setCornerRadius(3);
    setClipsToBounds(true);
    setAccessibilityIdentifier("map_search_bar");
    m_searchImageView->setAccessibilityIdentifier("map_search_back");
    m_textField->setFont(UIFont::systemFontOfSize(16));
    m_textField->setAccessibilityIdentifier("map_search_field");
    m_textField->setReturnKeyType(UIReturnKeyType::Search);
    m_textField->setRightView(std::make_shared<UIView>(CGRect::make(0, 0, 20, 20)));
    addSubview(m_searchImageView);
    addSubview(m_textField);
    // The bar owns these controls, and they hold their targets: the bar
    // outlives every call.
    addTarget(
        [this](UIControl&) {
            // Counterpart of the check on the image below: a tap on the bar counts only while
            // collapsed, a tap on the image only while expanded. The block has to call
            // setEditing() itself, as the tap alone changes no state.
            if (!m_editing && m_didTapBlock)
                m_didTapBlock();
        },
        UIControlEventTouchUpInside);
    m_searchImageView->addTarget(
        [this](UIControl&) {
            if (m_editing && m_didTapBackBlock)
                m_didTapBackBlock();
        },
        UIControlEventTouchUpInside);
    m_textField->addTarget(
        [this](UIControl&) {
            if (m_didTextChanged)
                m_didTextChanged(m_textField->text());
        },
        UIControlEventEditingChanged);
    // The return key only puts the keyboard away.
    m_textField->addTarget([this](UIControl&) { m_textField->resignFirstResponder(); }, UIControlEventEditingDidEndOnExit);
    // Comes last because it gives the finished controls their collapsed colour, image and touch
    // handling.
    setEditing(false);
}

void JVMapSearchBar::refreshViewWithData(const std::string& text)
{
    // Replaces whatever was typed. An empty string leaves the field to its placeholder.
    m_textField->setText(text);
    m_textField->setPlaceholder(jv_localized("jv_geofence_search"));
}

void JVMapSearchBar::setEditing(bool editing)
{
    m_editing = editing;
    // Collapsed, the whole bar is one button.
    m_textField->setUserInteractionEnabled(editing);
    // With both children closed to touches, a tap on either of them lands on the bar itself and
    // fires its own target.
    m_searchImageView->setUserInteractionEnabled(editing);
    m_textField->setTextColor(editing ? JV_HexColor(0x22242C) : hint());
    m_searchImageView->setImage(UIImage::imageNamed(editing ? "JVSmartSceneModule.bundle/images/jv_geofence_search_back"
                                                            : "JVSmartSceneModule.bundle/images/jv_geofence_search"),
        UIControlStateNormal);
    // Focus is asked for only after interaction was switched on above, because a field that takes
    // no touches cannot become first responder.
    if (editing)
        m_textField->becomeFirstResponder();
    else
        m_textField->resignFirstResponder();
}

void JVMapSearchBar::layoutSubviews()
{
    UIControl::layoutSubviews();
    auto b = bounds();
    // The image is centred vertically: in a bar 50 high, y is (50 - 20) / 2 = 15.
    m_searchImageView->setFrame(CGRect::make(16, (b.size.height - 20) / 2, 20, 20));
    // The field starts at 52, which is 16 of margin, 20 of image and 16 of gap, and leaves 16 on
    // the right. A bar narrower than 68, such as one with no frame yet, would give a negative
    // width, hence the max.
    m_textField->setFrame(CGRect::make(52, 0, std::max(0.0, b.size.width - 52 - 16), b.size.height));
}

JVMapSearchResultView::JVMapSearchResultView()
    : m_tableView(std::make_shared<UIScrollView>(CGRect {}))
{
    setBackgroundColor(UIColor::clearColor());
    setClipsToBounds(true);
    // Hidden until searchResult() has rows to show and is allowed to show them.
    setHidden(true);
    m_tableView->setBackgroundColor(UIColor::colorWithWhite(1, 0));
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setShowsHorizontalScrollIndicator(false);
    m_tableView->setAccessibilityIdentifier("map_search_list");
    addSubview(m_tableView);
}

void JVMapSearchResultView::layoutSubviews()
{
    UIView::layoutSubviews();
    auto b = bounds();
    m_tableView->setFrame(CGRect::make(0, 0, b.size.width, b.size.height));
    // Content height follows the row count, not the frame: 20 rows make 1120 points, which scroll
    // inside whatever height the owner gives.
    m_tableView->setContentSize({ b.size.width, double(m_datas.size()) * kRowHeight });
    for (const auto& row : m_tableView->subviews()) {
        // Only the width is adapted. The y set by rebuildRows() is kept, as it holds the row's
        // place in the list.
        auto frame = row->frame();
        row->setFrame(CGRect::make(0, frame.origin.y, b.size.width, kRowHeight));
        for (const auto& label : row->subviews())
            label->setFrame(CGRect::make(15, 0, std::max(0.0, b.size.width - 30), kRowHeight));
    }
}

void JVMapSearchResultView::scrollViewWillBeginDragging(UIScrollView&)
{
    if (m_didStartScrollBlock)
        m_didStartScrollBlock();
}

void JVMapSearchResultView::startSearchWithCoordinate(JVLocationCoordinate2D near, const std::string& key, Completed completed)
{
    // Each call makes the earlier ones stale. With changes 1, 2 and 3 at 0, 0.2 and 0.4 s, the
    // blocks at 0.5 and 0.7 s find the counter at 3 and return; the one at 0.9 s searches.
    std::uint64_t change = ++m_lastChange;
    std::weak_ptr<JVMapSearchResultView> weak = weakFromThis<JVMapSearchResultView>();
    DispatchQueue::main()->after(kDebounce, [weak, change, near, key, completed] {
        auto self = weak.lock();
        if (!self || self->m_lastChange != change)
            return;
        // Shared by a blank text and a failed request: the list is emptied and hidden, and the
        // completion gets no places, so the owner works out a height of 0.
        auto failed = [weak, completed](const NSError&) {
            auto me = weak.lock();
            if (!me)
                return;
            me->searchResult({});
            me->setHidden(true);
            if (completed)
                completed({}, kRowHeight);
        };
        // True for an empty text and for one made only of spaces, tabs or line breaks; no request
        // is sent for these.
        if (key.find_first_not_of(" \t\r\n") == std::string::npos)
            return failed(NSError());
        JVFamilyPlaces::search(
            key, near,
            [weak, change, completed](const std::vector<JVPlacemark>& found) {
                auto me = weak.lock();
                // A newer text has its own search on the way.
                if (!me || me->m_lastChange != change)
                    return;
                // The rows are rebuilt before the completion runs, so the owner resizes a list
                // that already holds the new places.
                me->searchResult(found);
                if (completed)
                    completed(found, kRowHeight);
            },
            failed);
    });
}

void JVMapSearchResultView::searchResult(const std::vector<JVPlacemark>& found)
{
    m_datas = found;
    // An answer that comes after the bar was collapsed is still stored, but the list stays hidden.
    setHidden(!(m_shouldShowResult && !m_datas.empty()));
    rebuildRows();
}

void JVMapSearchResultView::rebuildRows()
{
    // Done here and not in the constructor, because shared_from_this() works only once a
    // shared_ptr owns the view.
    if (!m_tableView->delegate())
        m_tableView->setDelegate(std::dynamic_pointer_cast<UIScrollViewDelegate>(shared_from_this()));
    // Loops over a copy, since removing a row changes the subview list being walked.
    for (const auto& row : std::vector(m_tableView->subviews()))
        if (row)
            row->removeFromSuperview();
    // A new result starts at its first row, even if the old list was scrolled down.
    m_tableView->setContentOffset(CGPoint { 0, 0 });
    double width = bounds().size.width;
    std::weak_ptr<JVMapSearchResultView> weak = weakFromThis<JVMapSearchResultView>();
    for (std::size_t i = 0; i < m_datas.size(); ++i) {
        auto row = std::make_shared<UIControl>();
        // Rows are stacked without gaps: the third, with i = 2, starts at 2 * 56 = 112.
        row->setFrame(CGRect::make(0, double(i) * kRowHeight, width, kRowHeight));
        row->setBackgroundColor(JV_HexColor(0xFFFFFF));
        row->setAccessibilityIdentifier("geographic_list");
        auto label = std::make_shared<UILabel>();
        label->setFont(UIFont::systemFontOfSize(16));
        label->setTextColor(UIColor::colorWithRed(34 / 255.0, 36 / 255.0, 44 / 255.0));
        label->setText(m_datas[i].name);
        label->setFrame(CGRect::make(15, 0, std::max(0.0, width - 30), kRowHeight));
        row->addSubview(label);
        row->addTarget(
            [weak, i](UIControl&) {
                auto self = weak.lock();
                // The row remembers its index, not the place, so the index is checked against the
                // list as it is at the time of the tap.
                if (self && i < self->m_datas.size() && self->m_didSelectedBlock)
                    self->m_didSelectedBlock(self->m_datas[i]);
            },
            UIControlEventTouchUpInside);
        m_tableView->addSubview(row);
    }
    // The content size is set in layoutSubviews(), so a layout pass has to follow each change in
    // the number of rows.
    setNeedsLayout();
}
