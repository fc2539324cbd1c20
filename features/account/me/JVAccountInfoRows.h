#pragma once
// The rows of the account information and account security pages, made
// by name by the table builder. The base row shows "title" and
// "rightTitle" of its row data, with the arrow when "arrow" is true and the
// accessibility identifier "identifier"; the other rows fill their texts
// from the signed-in user. What a tap does is the page's (the row's select
// block), except for the head-portrait row, which picks, uploads and shows
// a new picture itself.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "uikit/table/JVTableViewCell.h"

class UIImage;
class UIImageView;
class UILabel;
class UISwitch;

class JVAccountInfoViewCell : public JVTableViewCell {
    JV_CLASS(JVAccountInfoViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;

    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> rightLabel() const { return m_rightLabel; }
    std::shared_ptr<UIImageView> arrowImageView() const { return m_arrowImageView; }

protected:
    void fill(const std::string& title, const std::string& value, bool arrow, const std::string& identifier);

    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_rightLabel;
    std::shared_ptr<UIImageView> m_arrowImageView;
};

class JVAccountInfoNickViewCell : public JVAccountInfoViewCell {
    JV_CLASS(JVAccountInfoNickViewCell, JVAccountInfoViewCell)
public:
    void cellWillAppear() override;
};

class JVAccountInfoTempUnitViewCell : public JVAccountInfoViewCell {
    JV_CLASS(JVAccountInfoTempUnitViewCell, JVAccountInfoViewCell)
public:
    void cellWillAppear() override;
};

class JVAccountInfoTimeZoneViewCell : public JVAccountInfoViewCell {
    JV_CLASS(JVAccountInfoTimeZoneViewCell, JVAccountInfoViewCell)
public:
    void cellWillAppear() override;
};

class JVAccountSecurityTableViewCell : public JVAccountInfoViewCell {
    JV_CLASS(JVAccountSecurityTableViewCell, JVAccountInfoViewCell)
public:
    void cellWillAppear() override;
};

class JVAccountInfoAccountViewCell : public JVAccountInfoViewCell {
    JV_CLASS(JVAccountInfoAccountViewCell, JVAccountInfoViewCell)
public:
    void cellWillAppear() override;
};

// The account security page's rows, each filling its own texts: the
// region row its "region" value, the gesture rows by "type" ("change" or
// "setting"), the password and close-account rows their titles.
class JVAccountInfoRegionViewCell : public JVAccountInfoViewCell {
    JV_CLASS(JVAccountInfoRegionViewCell, JVAccountInfoViewCell)
public:
    void cellWillAppear() override;
    // The title keeps its whole width; the region text gives way.
    void layoutSubviews() override;
};

class JVAccountInfoPwdViewCell : public JVAccountInfoViewCell {
    JV_CLASS(JVAccountInfoPwdViewCell, JVAccountInfoViewCell)
public:
    void cellWillAppear() override;
};

class JVAccountInfoGestureViewCell : public JVAccountInfoViewCell {
    JV_CLASS(JVAccountInfoGestureViewCell, JVAccountInfoViewCell)
public:
    void cellWillAppear() override;
};

class JVAccountInfoCloseViewCell : public JVAccountInfoViewCell {
    JV_CLASS(JVAccountInfoCloseViewCell, JVAccountInfoViewCell)
public:
    void cellWillAppear() override;
};

class JVAccountInfoHeadViewCell : public JVTableViewCell {
    JV_CLASS(JVAccountInfoHeadViewCell, JVTableViewCell)
public:
    void initView() override;
    void cellWillAppear() override;
    void didSelectRow() override;
    void layoutSubviews() override;

    void showAlbum();
    // Uploads a picked picture as PNG; on success shows it at once.
    void upLoadImage(const std::shared_ptr<UIImage>& image);
    std::shared_ptr<UIImageView> iconView() const { return m_iconView; }
    std::shared_ptr<UIImageView> arrowImageView() const { return m_arrowImageView; }

private:
    std::shared_ptr<UILabel> m_label;
    std::shared_ptr<UIImageView> m_iconView;
    std::shared_ptr<UIImageView> m_arrowImageView;
};
