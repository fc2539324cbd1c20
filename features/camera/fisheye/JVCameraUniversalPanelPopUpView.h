#pragma once
// JVCameraUniversalPanelPopUpView: a full-screen overlay that drops a
// short list down from under a white header: one row per dictionary
// ("title" shown as given, "imageName" the row's icon from the camera
// panel's pictures), a close button, and a tap on the dimmed rest closes
// it. A chosen row's dictionary (other keys untouched) goes to the
// delegate after the view has hidden.
//
//   auto menu = std::make_shared<JVCameraUniversalPanelPopUpView>(bounds);
//   menu->setDelegate(page);
//   menu->setDataSource(rows);
//   menu->reloadViewData();
//   menu->showWithAnimated(true);
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/foundation/Value.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/lists/UITableView.h"

class JVCameraUniversalPanelPopUpView;

class JVCameraUniversalPanelPopUpViewDelegate {
public:
    virtual ~JVCameraUniversalPanelPopUpViewDelegate() = default;
    virtual void popUpView_didSelectRowAtIndexPath_withRowModel(
        JVCameraUniversalPanelPopUpView&, const NSIndexPath&, const Value& row)
        = 0;
};

class JVCameraUniversalPanelPopUpView : public UIView,
                                        public UITableViewDataSource,
                                        public UITableViewDelegate,
                                        public UIGestureRecognizerDelegate {
    JV_CLASS(JVCameraUniversalPanelPopUpView, UIView)
public:
    static constexpr double kRowHeight = 48;
    static constexpr double kSlide = 0.3;

    explicit JVCameraUniversalPanelPopUpView(const CGRect& frame);

    void setDataSource(Value rows) { m_dataSource = std::move(rows); }
    void reloadViewData();
    void setDelegate(std::weak_ptr<JVCameraUniversalPanelPopUpViewDelegate> d) { m_delegate = std::move(d); }
    void showWithAnimated(bool animated);
    void hideWithAnimated(bool animated);
    void closeBtnAction() { hideWithAnimated(true); }

    const std::shared_ptr<UIView>& contentView() const { return m_contentView; }
    const std::shared_ptr<UITableView>& tableView();
    const std::shared_ptr<UIButton>& closeButton() const { return m_closeButton; }
    const Value& rows() const { return m_dataArr; }

    long tableView_numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(
        UITableView&, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override
    {
        return kRowHeight;
    }
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<bool> gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;

private:
    void build();
    // A tap outside the panel closes it.
    void addTap();
    // The white panel: header, close button and list.
    void addContentView();
    double headerHeight() const;

    Value m_dataSource;
    Value m_dataArr { Value::array() };
    std::weak_ptr<JVCameraUniversalPanelPopUpViewDelegate> m_delegate;
    std::shared_ptr<UIView> m_contentView;
    std::shared_ptr<UIView> m_header;
    std::shared_ptr<UIButton> m_closeButton;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<UITapGestureRecognizer> m_tap;
    bool m_built { false };
};
