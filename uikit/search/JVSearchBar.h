#pragma once
// JVSearchBar: the app's search bar: the platform bar with a flat
// background, the shared appearance, a thin separator along its bottom,
// and insets that move the field and the cancel button after every layout
// pass. Its delegate may also answer jv_searchBarCancelButtonInitial, sent
// once the cancel button has been styled.
//
//   auto bar = std::make_shared<JVSearchBar>();   // takes JVSearchBarAppearance
//   bar->setJv_textFieldInsets({ 10, 2, -2, 2 });
//
// JVSearchBarContainer carries a bar as a table header and still lets it
// take touches where it reaches outside the header.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UISearchBar.h"

class JVSearchBarDelegate : public UISearchBarDelegate {
public:
    virtual bool respondsToCancelButtonInitial() const { return false; }
    virtual void jv_searchBarCancelButtonInitial() {}
};

class JVSearchBar : public UISearchBar {
    JV_CLASS(JVSearchBar, UISearchBar)
public:
    JVSearchBar();
    explicit JVSearchBar(const CGRect& frame);

    // Found on first layout or request; weak.
    std::shared_ptr<UITextField> jv_textField();
    std::shared_ptr<UIButton> jv_cancelButton() const { return m_cancelButton.lock(); }
    std::shared_ptr<UIView> jv_searchContainer() const { return m_searchContainer.lock(); }
    void setJv_searchContainer(std::weak_ptr<UIView> v) { m_searchContainer = std::move(v); }
    std::shared_ptr<UIImageView> separatorImageview() const { return m_separator; }

    UIColorPtr jv_separatorColor() const { return m_separatorColor; }
    void setJv_separatorColor(UIColorPtr color);
    UIColorPtr jv_seperatorColor() const { return jv_separatorColor(); }
    void setJv_seperatorColor(UIColorPtr color) { setJv_separatorColor(std::move(color)); }
    UIEdgeInsets jv_textFieldInsets() const { return m_textFieldInsets; }
    void setJv_textFieldInsets(UIEdgeInsets i) { m_textFieldInsets = i; }
    UIEdgeInsets jv_cancelButtonInsets() const { return m_cancelButtonInsets; }
    void setJv_cancelButtonInsets(UIEdgeInsets i) { m_cancelButtonInsets = i; }

    bool jv_isActive() const { return isFirstResponder(); }
    void setJVActive(bool active);

    void layoutSubviews() override;
    void jv_layoutTextField();
    void jv_layoutCancelButton();
    void setupTextField();

protected:
    void partsDidLoad() override;

private:
    void initial();

    std::weak_ptr<UITextField> m_textField;
    std::weak_ptr<UIButton> m_cancelButton;
    std::weak_ptr<UIView> m_searchContainer;
    std::shared_ptr<UIImageView> m_separator;
    UIColorPtr m_separatorColor;
    UIEdgeInsets m_textFieldInsets;
    UIEdgeInsets m_cancelButtonInsets;
    bool m_cancelStyled { false };
};

class JVSearchBarContainer : public UIView {
    JV_CLASS(JVSearchBarContainer, UIView)
public:
    JVSearchBarContainer() = default;
    static std::shared_ptr<JVSearchBarContainer> initWithSearchBar(const std::shared_ptr<UISearchBar>& bar);
    std::shared_ptr<UISearchBar> searhBar() const { return m_bar.lock(); }
    bool pointInside(CGPoint point, const UIEvent* event) const override;

private:
    std::weak_ptr<UISearchBar> m_bar;
};
