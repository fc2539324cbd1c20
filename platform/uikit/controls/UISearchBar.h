#pragma once
// UISearchBar: a search field with an optional Cancel button beside it. The
// field and the button are public parts (searchField(), cancelButton()),
// so subclasses style and move them without looking into private views;
// layoutSubviews places them, and a subclass that moves them does so after
// calling the base.
//
//   auto bar = std::make_shared<UISearchBar>();
//   bar->setPlaceholder("Search");
//   bar->setDelegate(self);     // textDidChange, cancel, begin/end editing
//   bar->sizeToFit();           // 56 points high
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/controllers/UIBarItem.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/graphics/UIImage.h"

class UISearchBar;

class UISearchBarDelegate {
public:
    virtual ~UISearchBarDelegate() = default;
    virtual std::optional<bool> searchBarShouldBeginEditing(UISearchBar&) { return std::nullopt; }
    virtual void searchBarTextDidBeginEditing(UISearchBar&) {}
    virtual void searchBarTextDidEndEditing(UISearchBar&) {}
    virtual void searchBar_textDidChange(UISearchBar&, const std::string&) {}
    virtual void searchBarSearchButtonClicked(UISearchBar&) {}
    virtual void searchBarCancelButtonClicked(UISearchBar&) {}
};

class UISearchBar : public UIView {
    JV_CLASS(UISearchBar, UIView)
public:
    UISearchBar();
    explicit UISearchBar(const CGRect& frame);
    ~UISearchBar() override;

    std::shared_ptr<UISearchBarDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<UISearchBarDelegate> d) { m_delegate = std::move(d); }

    // Null text clears the field ("nil" in the design).
    std::string text() const;
    void setText(std::optional<std::string> text);
    std::string placeholder() const { return m_placeholder; }
    void setPlaceholder(std::string placeholder);
    bool showsCancelButton() const { return m_showsCancel; }
    void setShowsCancelButton_animated(bool shows, bool animated);
    UIImagePtr backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(UIImagePtr image) { m_backgroundImage = std::move(image); setNeedsDisplay(); }
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool v) { m_translucent = v; }
    // Kept for callers; the field draws its text at its own inset.
    UIOffset searchTextPositionAdjustment() const { return m_textOffset; }
    void setSearchTextPositionAdjustment(UIOffset offset) { m_textOffset = offset; setNeedsLayout(); }

    // The parts, made with the bar.
    std::shared_ptr<UITextField> searchField();
    std::shared_ptr<UIButton> cancelButton();

    bool isFirstResponder() const;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;

protected:
    // Called once the parts exist (after construction, on first use).
    virtual void partsDidLoad() {}

private:
    class FieldDelegate;
    void build();
    void textChanged();

    std::weak_ptr<UISearchBarDelegate> m_delegate;
    std::shared_ptr<UITextField> m_field;
    std::shared_ptr<UIButton> m_cancel;
    std::shared_ptr<FieldDelegate> m_fieldDelegate;
    std::string m_placeholder { "Search" };
    std::string m_lastText;
    UIImagePtr m_backgroundImage;
    UIOffset m_textOffset;
    bool m_showsCancel { false };
    bool m_translucent { true };
    bool m_built { false };
};
