#pragma once
// JVButton: a button that places its image left of, right of, above or
// below its title with a gap, and keeps one background colour per control
// state (the normal state's colour stands in for states without one).
//
//   auto share = std::make_shared<JVButton>();
//   share->setImage(icon, UIControlStateNormal);
//   share->setTitle("Share", UIControlStateNormal);
//   share->setJv_imageLocation(JVButtonImageLocationTop);
//   share->setJv_imageTitleSpace(4);
//   share->jv_setBackgroundColor(JV_HexColor(0xEEEEEE), UIControlStateHighlighted);
//
// The gap counts only when both image and title are present. Layout and
// size follow the content, image and title insets and both alignments.
//
// Thread-safety: main thread only.

#include <map>

#include "platform/uikit/controls/UIButton.h"

enum JVButtonImageLocation : unsigned long {
    JVButtonImageLocationLeft = 0,
    JVButtonImageLocationRight = 1,
    JVButtonImageLocationTop = 2,
    JVButtonImageLocationBottom = 3,
};

class JVButton : public UIButton {
    JV_CLASS(JVButton, UIButton)
public:
    JVButton() = default;
    explicit JVButton(const CGRect& frame) : UIButton(frame) {}

    unsigned long jv_imageLocation() const { return m_imageLocation; }
    void setJv_imageLocation(unsigned long location);
    double jv_imageTitleSpace() const { return m_imageTitleSpace; }
    void setJv_imageTitleSpace(double space);

    // A nil colour removes the state's entry.
    void jv_setBackgroundColor_forState(UIColorPtr color, unsigned state);
    UIColorPtr jv_backgroundColorForState(unsigned state) const;
    // The normal state's colour.
    void setBackgroundColor(UIColorPtr color) override { jv_setBackgroundColor_forState(std::move(color), UIControlStateNormal); }

    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;
    void setEnabled(bool enabled) override;

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const override;

private:
    struct Parts {
        bool image { false };
        bool title { false };
        double space { 0 };
    };
    Parts parts() const;
    CGSize imageNaturalSize() const;
    CGSize titleFit(CGSize limit) const;
    void jv_refreshItemEdgeInsets();
    void jv_updateBackgroundColor();

    std::map<unsigned, UIColorPtr> m_backgroundColors;
    unsigned long m_imageLocation { JVButtonImageLocationLeft };
    double m_imageTitleSpace { 0 };
};
