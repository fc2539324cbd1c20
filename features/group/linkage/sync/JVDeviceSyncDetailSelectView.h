#pragma once
// JVDeviceSyncDetailSelectView: the small floating menu a sync card's
// button opens: the main device's free points, and "Unlink" when the card
// has a partner. It opens under the button, or above it near the bottom
// edge; the same button again closes it, a touch anywhere else closes it
// and goes on to what lies below. A choice tells the delegate and closes.
//
// Thread-safety: main thread only.

#include <memory>
#include <vector>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/view/UIView.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"

class JVDeviceSyncDetailSelectView;

class JVDeviceSyncDetailSelectViewDelegate {
public:
    virtual ~JVDeviceSyncDetailSelectViewDelegate() = default;
    virtual void detailSelectView_didSelectedAtModel(JVDeviceSyncDetailSelectView& menu, const JarvoSmartSchemaModel& model) = 0;
};

class JVDeviceSyncDetailSelectView : public UIView {
    JV_CLASS(JVDeviceSyncDetailSelectView, UIView)
public:
    static constexpr double kRowHeight = 42.5;
    static constexpr double kWidth = 91;

    JVDeviceSyncDetailSelectView();
    void setDelegate(std::weak_ptr<JVDeviceSyncDetailSelectViewDelegate> d) { m_delegate = std::move(d); }

    // `point` in this view's coordinates: the centre of the button.
    void showSelectDataWithPoint(CGPoint point, long currentRow, bool hasSync, std::vector<JarvoSmartSchemaModel> dataSource);
    void hideWithAnimated(bool animated);

    long currentRow() const { return m_currentRow; }
    CGPoint showPoint() const { return m_showPoint; }
    double contentHeight() const { return m_contentHeight; }
    const std::shared_ptr<UIView>& contentView() const { return m_contentView; }
    const std::vector<JarvoSmartSchemaModel>& dataSource() const { return m_dataSource; }
    bool isOpen() const { return m_contentView->frame().size.height > 0; }

    std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event) override;

private:
    void rebuildRows();
    void choose(std::size_t index);

    std::weak_ptr<JVDeviceSyncDetailSelectViewDelegate> m_delegate;
    long m_currentRow { -1 };
    CGPoint m_showPoint {};
    double m_contentHeight { 0 };
    std::shared_ptr<UIView> m_contentView;
    std::shared_ptr<UIView> m_list;
    std::vector<JarvoSmartSchemaModel> m_dataSource;
};
