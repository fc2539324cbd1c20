#pragma once
// The camera pages' navigation bar titles: JVCameraNaviTitleView (a title
// over a subtitle, meeting at the middle) and JVMenuNaviView (a title with
// a picture 4 points after it, the pair centred, the whole view a button).

#include <memory>
#include <string>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVCameraNaviTitleView : public UIView {
    JV_CLASS(JVCameraNaviTitleView, UIView)
public:
    explicit JVCameraNaviTitleView(const CGRect& frame = {});
    void setTitle_subTitle(const std::string& title, const std::string& subTitle);
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    std::shared_ptr<UILabel> subTitleLabel() const { return m_subTitle; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_subTitle;
};

class JVMenuNaviView : public UIView {
    JV_CLASS(JVMenuNaviView, UIView)
public:
    explicit JVMenuNaviView(const CGRect& frame = {});
    void setTitle_image(const std::string& title, UIImagePtr image);
    template<class Owner, class Fn> void addTarget(const std::shared_ptr<Owner>& owner, Fn fn)
    {
        m_button->addTarget(owner, fn, UIControlEventTouchUpInside);
    }
    std::shared_ptr<UILabel> titleLabel() const { return m_title; }
    std::shared_ptr<UIImageView> imageView() const { return m_image; }
    std::shared_ptr<UIButton> button() const { return m_button; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UIButton> m_button;
};
