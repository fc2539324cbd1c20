#pragma once
// JVEmptyView: the standard "nothing here" view: an image, a title, a
// subtitle and a row of action views, stacked and centred in its host.
//
//   auto empty = std::make_shared<JVEmptyView>();
//   empty->setImage(UIImage::imageNamed("jv_list_empty"));
//   empty->setTitle(jv_localized("no_devices"));
//   setJv_emptyView(*tableView, empty);
//   jv_showEmptyView(*tableView, true);
//
// Setters only store; the host's show calls jv_emptyViewShouldLayout,
// which places everything. Label fonts and colours take effect when the
// label is first made.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/empty/JVEmptyBaseView.h"

class UIImageView;
class UILabel;

class JVEmptyView : public JVEmptyBaseView {
    JV_CLASS(JVEmptyView, JVEmptyBaseView)
public:
    JVEmptyView();
    explicit JVEmptyView(const CGRect& frame);

    void jv_emptyViewShouldLayout() override;

    UIImagePtr image() const { return m_image; }
    void setImage(UIImagePtr image) { m_image = std::move(image); }
    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    const std::string& subtitle() const { return m_subtitle; }
    void setSubtitle(std::string subtitle) { m_subtitle = std::move(subtitle); }
    // Null: no action row.
    const std::shared_ptr<std::vector<std::shared_ptr<UIView>>>& actionArr() const { return m_actions; }
    void setActionArr(std::shared_ptr<std::vector<std::shared_ptr<UIView>>> actions) { m_actions = std::move(actions); }
    UIColorPtr titleColor() const { return m_titleColor; }
    void setTitleColor(UIColorPtr c) { m_titleColor = std::move(c); }
    UIFontPtr titleFont() const { return m_titleFont; }
    void setTitleFont(UIFontPtr f) { m_titleFont = std::move(f); }
    UIColorPtr subtitleColor() const { return m_subtitleColor; }
    void setSubtitleColor(UIColorPtr c) { m_subtitleColor = std::move(c); }
    UIFontPtr subtitleFont() const { return m_subtitleFont; }
    void setSubtitleFont(UIFontPtr f) { m_subtitleFont = std::move(f); }
    CGSize imageViewSize() const { return m_imageViewSize; }
    void setImageViewSize(CGSize s) { m_imageViewSize = s; }
    CGPoint imageOffset() const { return m_imageOffset; }
    void setImageOffset(CGPoint p) { m_imageOffset = p; }
    CGPoint titleOffset() const { return m_titleOffset; }
    void setTitleOffset(CGPoint p) { m_titleOffset = p; }
    CGPoint subtitleOffset() const { return m_subtitleOffset; }
    void setSubtitleOffset(CGPoint p) { m_subtitleOffset = p; }
    CGPoint actionButtonOffset() const { return m_actionOffset; }
    void setActionButtonOffset(CGPoint p) { m_actionOffset = p; }
    double actionButtonSpace() const { return m_actionSpace; }
    void setActionButtonSpace(double s) { m_actionSpace = s; }
    CGPoint centerLocation() const { return m_centerLocation; }
    void setCenterLocation(CGPoint p) { m_centerLocation = p; }

    std::shared_ptr<UIImageView> imageView() const { return m_imageView; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> subtitleLabel() const { return m_subtitleLabel; }
    std::shared_ptr<UIView> actionContainer() const { return m_actionContainer; }

private:
    UIImagePtr m_image;
    std::string m_title;
    std::string m_subtitle;
    std::shared_ptr<std::vector<std::shared_ptr<UIView>>> m_actions;
    UIColorPtr m_titleColor;
    UIFontPtr m_titleFont;
    UIColorPtr m_subtitleColor;
    UIFontPtr m_subtitleFont;
    CGSize m_imageViewSize;
    CGPoint m_imageOffset;
    CGPoint m_titleOffset { 0, 14 };
    CGPoint m_subtitleOffset { 0, 14 };
    CGPoint m_actionOffset { 0, 14 };
    double m_actionSpace { 0 };
    CGPoint m_centerLocation { 0.5, 4.0 / 9.0 };
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_subtitleLabel;
    std::shared_ptr<UIView> m_actionContainer;
};
