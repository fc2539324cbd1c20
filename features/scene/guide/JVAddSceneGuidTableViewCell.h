#pragma once
// JVAddSceneGuidTableViewCell: one category row of the add-smart guide:
// the category's icon, its name and an arrow, or, for a category that
// cannot be chosen now, the whole row dimmed with a warning icon. A touch
// darkens the row a little until it is released.
//
//   auto row = std::make_shared<JVAddSceneGuidTableViewCell>(CGRect::make(0, y, width, 72));
//   row->setAvailable(JVAddSceneGuidContentViewController::actionCategoryAvailable(item));
//   row->setCategoryModel(item);
//
// Thread-safety: main thread only.

#include <memory>

#include "features/scene/edit/JVSceneEditManagerHelper.h"
#include "platform/uikit/controls/UIControl.h"

class UIImageView;
class UILabel;

class JVAddSceneGuidTableViewCell : public UIControl {
    JV_CLASS(JVAddSceneGuidTableViewCell, UIControl)
public:
    static constexpr double kHighlightSeconds = 0.2;
    static constexpr double kHighlightAlpha = 0.1;

    explicit JVAddSceneGuidTableViewCell(const CGRect& frame = {});

    void setCategoryModel(const JVSceneItemTypeModel& item);
    const JVSceneItemTypeModel& categoryModel() const { return m_categoryModel; }
    // Set before the item: it chooses the arrow or the warning.
    void setAvailable(bool available);
    bool available() const { return m_available; }

    const std::shared_ptr<UIImageView>& leftImageView() const { return m_leftImageView; }
    const std::shared_ptr<UILabel>& contentLabel() const { return m_contentLabel; }
    const std::shared_ptr<UIImageView>& rightRowImageView() const { return m_rightRowImageView; }

    void layoutSubviews() override;
    bool beginTrackingWithTouch(UITouch& touch, const UIEvent* event) override;
    void endTrackingWithTouch(UITouch& touch, const UIEvent* event) override;
    void cancelTrackingWithEvent(const UIEvent* event) override;

private:
    void fadeBackground(bool touched);

    JVSceneItemTypeModel m_categoryModel;
    bool m_available { true };
    std::shared_ptr<UIImageView> m_leftImageView;
    std::shared_ptr<UILabel> m_contentLabel;
    std::shared_ptr<UIImageView> m_rightRowImageView;
};
