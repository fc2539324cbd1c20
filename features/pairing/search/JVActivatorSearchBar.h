#pragma once
// JVActivatorSearchBar: the product search's bar: a grey rounded box with
// the field and the Search button, which shows once editing starts and is
// live only while the trimmed text is not empty. The return key searches
// too. Typing from the emoji keyboard (or one without a language) is
// refused whole. With a cover the bar only opens something on a tap.
//
//   bar->setOnSearch([weak](const std::string& trimmed) { ... });
//   bar->setOnBack([weak] { ... pop ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <optional>
#include <memory>
#include <string>

#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/view/UIView.h"

class JVActivatorSearchTextField;
class UIButton;
class UIControl;

class JVActivatorSearchBar : public UIView, public UITextFieldDelegate {
    JV_CLASS(JVActivatorSearchBar, UIView)
public:
    // Made and wired as the field's delegate.
    static std::shared_ptr<JVActivatorSearchBar> searchBar(const CGRect& frame);
    JVActivatorSearchBar() : JVActivatorSearchBar(CGRect {}) {}
    explicit JVActivatorSearchBar(const CGRect& frame);

    void setOnSearch(std::function<void(const std::string&)> block) { m_onSearch = std::move(block); }
    void setOnBack(std::function<void()> block) { m_onBack = std::move(block); }
    void setOnBeginEditing(std::function<void()> block) { m_onBegin = std::move(block); }
    void setOnEndEditing(std::function<void()> block) { m_onEnd = std::move(block); }
    // A transparent control over the whole bar: a tap runs the block.
    void addCover(std::function<void()> block);
    // The cover addCover placed, or none.
    const std::shared_ptr<UIControl>& coverControl() const { return m_cover; }

    const std::shared_ptr<JVActivatorSearchTextField>& searchTextField() const { return m_field; }
    const std::shared_ptr<UIButton>& searchBtn() const { return m_search; }
    const std::shared_ptr<UIView>& bgView() const { return m_box; }

    void layoutSubviews() override;

    std::optional<bool> textField_shouldChangeCharactersInRange_replacementString(UITextField&, NSRange,
        const std::string&) override;
    std::optional<bool> textFieldShouldReturn(UITextField&) override;
    void textFieldDidBeginEditing(UITextField&) override;
    void textFieldDidEndEditing(UITextField&) override;

private:
    void wire();
    void textChanged();
    void searchClick();

    std::shared_ptr<UIView> m_box;
    std::shared_ptr<JVActivatorSearchTextField> m_field;
    std::shared_ptr<UIButton> m_search;
    std::shared_ptr<UIControl> m_cover;
    std::function<void()> m_coverBlock;
    std::function<void(const std::string&)> m_onSearch;
    std::function<void()> m_onBack, m_onBegin, m_onEnd;
};
