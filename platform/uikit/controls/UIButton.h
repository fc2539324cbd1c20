#pragma once
// UIButton: a control with a title and an image per state (normal,
// highlighted, selected, disabled), laid out image-then-title and placed
// by the content alignments and edge insets.
//
//   auto login = UIButton::buttonWithType(UIButtonType::Custom);
//   login->setTitle("Log in", UIControlStateNormal);
//   login->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
//   login->addTarget(self, [](Screen& s, UIControl&) { s.handleLogin(); }, UIControlEventTouchUpInside);
//
// A state without its own title, colour or image uses the normal one.

#include <map>
#include <optional>

#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

enum class UIButtonType { Custom = 0, System = 1, DetailDisclosure = 2, InfoLight = 3, InfoDark = 4, ContactAdd = 5, Close = 7 };

class UIButton : public UIControl {
    JV_CLASS(UIButton, UIControl)
public:
    UIButton();
    explicit UIButton(const CGRect& frame);
    static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);

    UIButtonType buttonType() const { return m_type; }

    void setTitle(std::optional<std::string> title, unsigned state);
    std::optional<std::string> titleForState(unsigned state) const;
    void setTitleColor(UIColorPtr color, unsigned state);
    UIColorPtr titleColorForState(unsigned state) const;
    // Drawn under a plain title at the title label's shadowOffset; none
    // until set.
    void setTitleShadowColor(UIColorPtr color, unsigned state);
    UIColorPtr titleShadowColorForState(unsigned state) const;
    void setAttributedTitle(std::optional<NSAttributedString> title, unsigned state);
    std::optional<NSAttributedString> attributedTitleForState(unsigned state) const;
    void setImage(UIImagePtr image, unsigned state);
    // The state shows the picture it falls back to again (normal's, or a
    // combined state's strongest part's).
    void removeImageForState(unsigned state);
    UIImagePtr imageForState(unsigned state) const;
    void setBackgroundImage(UIImagePtr image, unsigned state);
    UIImagePtr backgroundImageForState(unsigned state) const;

    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    UIColorPtr currentTitleColor() const { return titleColorForState(state()); }
    UIColorPtr currentTitleShadowColor() const { return titleShadowColorForState(state()); }
    std::optional<NSAttributedString> currentAttributedTitle() const { return attributedTitleForState(state()); }
    UIImagePtr currentImage() const { return imageForState(state()); }
    UIImagePtr currentBackgroundImage() const { return backgroundImageForState(state()); }

    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UIImageView> imageView() const { return m_imageView; }

    UIEdgeInsets contentEdgeInsets() const { return m_contentInsets; }
    void setContentEdgeInsets(UIEdgeInsets i) { m_contentInsets = i; invalidateIntrinsicContentSize(); setNeedsLayout(); }
    UIEdgeInsets titleEdgeInsets() const { return m_titleInsets; }
    void setTitleEdgeInsets(UIEdgeInsets i) { m_titleInsets = i; setNeedsLayout(); }
    UIEdgeInsets imageEdgeInsets() const { return m_imageInsets; }
    void setImageEdgeInsets(UIEdgeInsets i) { m_imageInsets = i; setNeedsLayout(); }
    bool adjustsImageWhenHighlighted() const { return m_dimsWhenHighlighted; }
    void setAdjustsImageWhenHighlighted(bool v) { m_dimsWhenHighlighted = v; }

    CGSize intrinsicContentSize() const override;
    CGSize sizeThatFits(CGSize size) const override;
    void layoutSubviews() override;
    void drawRect(const CGRect& rect) override;
    std::string visibleText() const override { return currentTitle().value_or(""); }
    void tintColorDidChange() override { refresh(); }

protected:
    void stateDidChange() override;

private:
    template<class T> static std::optional<T> lookup(const std::map<unsigned, T>& table, unsigned state);
    void refresh();
    CGSize titleSize() const;

    UIButtonType m_type { UIButtonType::Custom };
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIImageView> m_imageView;
    std::map<unsigned, std::optional<std::string>> m_titles;
    std::map<unsigned, UIColorPtr> m_titleColors;
    std::map<unsigned, UIColorPtr> m_titleShadowColors;
    std::map<unsigned, std::optional<NSAttributedString>> m_attributedTitles;
    std::map<unsigned, UIImagePtr> m_images;
    std::map<unsigned, UIImagePtr> m_backgroundImages;
    UIEdgeInsets m_contentInsets;
    UIEdgeInsets m_titleInsets;
    UIEdgeInsets m_imageInsets;
    bool m_dimsWhenHighlighted { true };
};
