#pragma once
// JVGeoFenceSearchBar: the geofence map's search field, which is the
// area's name tag too: whatever it shows on confirm becomes the title.
// Lowered (grey text, the search icon) the field takes no touches and a
// tap on the bar asks to raise it; raised (dark text, the back icon, the
// keyboard open) the field edits and a tap on the icon asks to lower it.
// The clear image empties the field without a search: text set in code
// sends no change.
//
//   auto bar = std::make_shared<JVGeoFenceSearchBar>(CGRect::make(16, 85, 338, 50));
//   bar->setDidTapBlock([weak] { ... raise ... });
//   bar->refreshViewWithData(std::nullopt);   // shows "jv_geofence_search" as its text
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/view/UIInstanceNames.h"
#include "platform/uikit/view/UIView.h"

class UIImageView;
class UITextField;

class JVGeoFenceSearchBar : public UIView {
    JV_CLASS(JVGeoFenceSearchBar, UIView)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kSearchImage = "JVSmartSceneModule.bundle/images/jv_geofence_search";
    static constexpr const char* kBackImage = "JVSmartSceneModule.bundle/images/jv_geofence_search_back";
    static constexpr const char* kClearImage = "JVLoginModule.bundle/images/jv_text_clean";
    static constexpr double kIconSide = 20, kIconLeft = 16, kClearSide = 20, kClearInset = 10;

    explicit JVGeoFenceSearchBar(const CGRect& frame = CGRect());

    // The name, or the "jv_geofence_search" text (as the field's own text,
    // not a placeholder) when there is none.
    void refreshViewWithData(const std::optional<std::string>& text);
    void setEditingStatus(bool raised);
    bool editingStatus() const { return m_raised; }
    void textFieldDidChange(UITextField& field);
    void handelClear();

    const std::shared_ptr<UIView>& bkView() const { return m_bkView; }
    const std::shared_ptr<UIImageView>& searchImageView() const { return m_searchImageView; }
    const std::shared_ptr<UITextField>& searchLocationTextField() const { return m_textField; }
    // Made on first use.
    const std::shared_ptr<UIImageView>& clearView();

    void setDidTextChanged(std::function<void(const std::string&)> block) { m_didTextChanged = std::move(block); }
    void setDidTapBlock(std::function<void()> block) { m_didTapBlock = std::move(block); }
    void setDidTapBack(std::function<void()> block) { m_didTapBack = std::move(block); }

    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> m_bkView;
    std::shared_ptr<UIImageView> m_searchImageView;
    std::shared_ptr<UITextField> m_textField;
    std::shared_ptr<UIImageView> m_clearView;
    bool m_raised { false }, m_keepsTyping { false };
    std::function<void(const std::string&)> m_didTextChanged;
    std::function<void()> m_didTapBlock, m_didTapBack;
};
