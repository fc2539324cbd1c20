#pragma once
// JVTableView: the table list screens create. It owns a table manager and
// a table maker and offers a short vocabulary to describe its content:
//
//   table->jv_config([](JVTableViewMaker& m) { m.cls("room", "RoomCell"); });   // once
//   table->jv_setup([&](JVTableViewMaker& m) {                                  // on each change
//       m.section("rooms").headerHeight(16);
//       for (auto& r : rooms) m.cell("room").rawModel(r);
//   });
//
// It also reorders rows by long press (jv_addLongPress): a lifted image of
// the row follows the finger, rows swap as it passes them (also into other
// sections) and the table scrolls by itself near its top and bottom edges,
// up to 20 points a frame at the edge. The scrolling and the swaps run
// once per display frame from a display link on the platform clock.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/uikit/animation/CADisplayLink.h"
#include "platform/uikit/gestures/UIGestureRecognizer.h"
#include "platform/uikit/gestures/UILongPressGestureRecognizer.h"
#include "platform/uikit/lists/UITableView.h"
#include "uikit/table/JVTableViewMaker.h"
#include "uikit/table/JVTableViewManager.h"

class JVTableView : public UITableView, public UIGestureRecognizerDelegate {
    JV_CLASS(JVTableView, UITableView)
public:
    using MakerBlock = std::function<void(JVTableViewMaker&)>;

    JVTableView() = default;
    explicit JVTableView(const CGRect& frame, UITableViewStyle style = UITableViewStyle::Plain) : UITableView(frame, style) {}
    ~JVTableView() override;

    // Made on first access; the manager becomes data source and delegate.
    std::shared_ptr<JVTableViewManager> manager();
    void setManager(std::shared_ptr<JVTableViewManager> manager) { m_manager = std::move(manager); }
    JVTableViewMaker& maker() { return m_maker; }

    void jv_setup(const MakerBlock& block);
    void jv_config(const MakerBlock& block) { jv_config_bundle(block, "jarvo"); }
    void jv_config_bundle(const MakerBlock& block, const std::string& bundleName);
    void jv_appendSection(const MakerBlock& block);
    void jv_deleteRows(const std::vector<NSIndexPath>& indexPaths);
    void jv_clear();

    // Drag reordering.
    void jv_addLongPress();
    std::shared_ptr<UILongPressGestureRecognizer> recognizer() const { return m_recognizer; }
    void setShouldStartBlock(std::function<bool()> block) { m_shouldStartBlock = std::move(block); }
    void setEndBlock(std::function<void()> block) { m_endBlock = std::move(block); }
    const std::optional<NSIndexPath>& sourceIndex() const { return m_sourceIndex; }
    std::shared_ptr<UIView> snapView() const { return m_snapView; }
    bool isEdgeScrolling() const { return m_edgeScrollTimer != nullptr; }

    std::optional<bool> gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;
    void jv_longPressRecognizer(UIGestureRecognizer& recognizer);
    void jv_gestureBegan(UIGestureRecognizer& recognizer);
    void jv_gestureChange(UIGestureRecognizer& recognizer);
    void jv_gestureEnd(UIGestureRecognizer& recognizer);
    void jv_startEdgeScroll();
    void jv_stopEdgeScroll();
    void jv_processEdgeScroll();
    std::shared_ptr<UIView> customViewWithTargetView(UIView& view);
    double snapViewYToFitTargetY(double y) const;

private:
    std::shared_ptr<JVTableViewManager> m_manager;
    JVTableViewMaker m_maker;
    std::shared_ptr<UILongPressGestureRecognizer> m_recognizer;
    std::optional<NSIndexPath> m_sourceIndex;
    std::shared_ptr<UIView> m_snapView;
    std::shared_ptr<CADisplayLink> m_edgeScrollTimer;
    std::function<bool()> m_shouldStartBlock;
    std::function<void()> m_endBlock;
};
