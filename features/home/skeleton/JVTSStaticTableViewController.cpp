/*
 * Mirrors the table's content height into the root view, so the layout around it follows the rows.
 * An observer passes on content size changes, and a finished load forces the table's layout before
 * telling the owner the height.
 */
#include "features/home/skeleton/JVTSStaticTableViewController.h"

#include "platform/uikit/view/UIScreen.h"

JV_REGISTER_CLASS(JVTSStaticView);
JV_REGISTER_CLASS(JVTSStaticTableViewController);

void JVTSStaticTableViewController::loadView()
{
    setView(std::make_shared<JVTSStaticView>(UIScreen::mainScreen()->bounds()));
}

std::shared_ptr<JVTSStaticView> JVTSStaticTableViewController::staticView() const
{
    return std::dynamic_pointer_cast<JVTSStaticView>(const_cast<JVTSStaticTableViewController*>(this)->view());
}

void JVTSStaticTableViewController::viewDidLoad()
{
    auto table = tableView();
    table->setBounces(false);
    // Observed for as long as this controller lives: its weak owner ends it.
    table->addChangeObserver(weakFromThis<JVTSStaticTableViewController>(),
        [weak = weakFromThis<JVTSStaticTableViewController>()](UIScrollView& scrolled, UIScrollViewChange change) {
            auto self = weak.lock();
            if (!self || change != UIScrollViewChange::ContentSize)
                return;
            if (auto root = self->staticView()) {
                root->setContentHeight(scrolled.contentSize().height);
                // Storing the height moves nothing by itself: the enclosing layout has to learn
                // that the intrinsic size changed.
                root->invalidateIntrinsicContentSize();
                root->setNeedsLayout();
                root->layoutIfNeeded();
            }
        });
    // Runs last because the base may start loading here, and the observer must already be in place
    // to catch the first content size.
    JVTSTableViewController::viewDidLoad();
}

void JVTSStaticTableViewController::afterRequestFinshed()
{
    // The rows' heights are read at the table's next layout: read them now.
    auto table = tableView();
    table->layoutIfNeeded();
    if (m_viewSizeUpate)
        m_viewSizeUpate(table->contentSize().height);
}
