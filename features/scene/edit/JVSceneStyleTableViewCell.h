#pragma once
// JVSceneStyleTableViewCell: the editor's style row. On a half-clear band,
// "Style" in bold and, right to left, the arrow, the cover picture and the
// colour dot carrying the icon, all read from the edit session's rule each
// time the row shows. A tap opens a new style chooser in a bottom sheet;
// the choices land in the rule, and the editor rebuilds the row.
//
// Thread-safety: main thread only.

#include <memory>

#include "uikit/table/JVTableViewCell.h"

class JVSceneCustomStyleVC;
class UIImageView;
class UILabel;

class JVSceneStyleTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSceneStyleTableViewCell, JVTableViewCell)
public:
    const std::shared_ptr<UIView>& backView();
    const std::shared_ptr<UILabel>& titleLabel();
    const std::shared_ptr<UIView>& colorView();
    const std::shared_ptr<UIImageView>& iconImageView();
    const std::shared_ptr<UIImageView>& coverImageView();
    const std::shared_ptr<UIImageView>& indicator();
    // The chooser the last tap opened; kept while the row lives.
    const std::shared_ptr<JVSceneCustomStyleVC>& styleVC() const { return m_styleVC; }

    // The dot beside the cover preview (true) or beside the arrow.
    void resetColorPositionWithShowBackground(bool showBackground);

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;
    void didSelectRow() override;

private:
    void placeColorView();

    std::shared_ptr<UIView> m_back;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIView> m_color;
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UIImageView> m_cover;
    std::shared_ptr<UIImageView> m_indicator;
    std::shared_ptr<JVSceneCustomStyleVC> m_styleVC;
    bool m_colorBesideCover { false };
};
