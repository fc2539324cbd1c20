/*
 * Adds place search to the map screen and hands the chosen place to a block.
 * m_hideStatusAndNaviBar is the one record of whether the search is expanded; it decides the bar's
 * position and makes repeated show or hide calls harmless. Typed text becomes a search around the
 * map's centre, and choosing a result only moves the map: the place that can be confirmed still
 * comes from the base class naming the centre after it settles.
 */
#include "features/family/ui/JVMapViewController.h"

#include <algorithm>

#include "features/family/ui/JVMapSearchViews.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/map/MKMapView.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVMapViewController);

namespace {

constexpr double kExpandedTop = 25;
constexpr double kListGap = 10;

} // namespace

void JVMapViewController::viewDidLoad()
{
    // Has to run first, since the base creates the map that the tap is attached to and the view's
    // other contents, which the search views must lie above.
    JVMapBaseViewController::viewDidLoad();
    std::weak_ptr<JVMapViewController> weak = weakFromThis<JVMapViewController>();
    auto tap = std::make_shared<UITapGestureRecognizer>();
    // Lets the map go on receiving the touches this recognizer sees; otherwise a recognized tap
    // would cancel them.
    tap->setCancelsTouchesInView(false);
    tap->addTarget([weak](UIGestureRecognizer& g) {
        if (auto self = weak.lock(); self && g.state() == UIGestureRecognizerState::Ended)
            self->hideSearchBarAnimation();
    });
    mapView()->addGestureRecognizer(tap);

    m_searchBar = std::make_shared<JVMapSearchBar>();
    m_searchBar->refreshViewWithData("");
    m_searchBar->setDidTapBlock([weak] {
        if (auto self = weak.lock())
            self->showSearchBarAnimation();
    });
    m_searchBar->setDidTapBackBlock([weak] {
        if (auto self = weak.lock())
            self->hideSearchBarAnimation();
    });
    m_searchBar->setDidTextChanged([weak](const std::string& text) {
        if (auto self = weak.lock())
            self->search(text);
    });
    view()->addSubview(m_searchBar);
    m_searchResultView = std::make_shared<JVMapSearchResultView>();
    m_searchResultView->setAccessibilityIdentifier("map_search_results");
    m_searchResultView->setDidSelectedBlock([weak](const JVPlacemark& placemark) {
        if (auto self = weak.lock())
            self->chooseResult(placemark);
    });
    // Scrolling the places puts the keyboard away.
    m_searchResultView->setDidStartScrollBlock([weak] {
        if (auto self = weak.lock())
            self->m_searchBar->textField()->resignFirstResponder();
    });
    view()->addSubview(m_searchResultView);
    // Gives both search views their first frames; it may run only once both exist, as it checks
    // just the bar.
    layoutSearch();
}

void JVMapViewController::viewDidLayoutSubviews()
{
    JVMapBaseViewController::viewDidLayoutSubviews();
    layoutSearch();
}

void JVMapViewController::layoutSearch()
{
    // A layout pass that comes before the search views are made has nothing to place.
    if (!m_searchBar)
        return;
    double width = JV_ScreenWidth() * 0.9;
    // Expanded, the bar moves up into the room the navigation bar leaves; collapsed, it sits 20
    // points below that bar.
    double top = m_hideStatusAndNaviBar ? kExpandedTop + JV_ScreenSafeTop() : JV_NaviBarHeight() + 20;
    m_searchBar->setFrame(CGRect::make((JV_ScreenWidth() - width) / 2, top, width, 50));
    double listTop = top + 50 + kListGap;
    // On a 390 x 844 screen with safe areas of 47 and 34, the expanded top is 72, the list starts
    // at 72 + 50 + 10 = 132, and the room is 844 - 34 - 132 = 678. Five results take 280 points;
    // twenty would need 1120, so they get 678 and scroll.
    double room = std::max(0.0, JV_ScreenHeight() - JV_ScreenSafeBottom() - listTop);
    m_searchResultView->setFrame(CGRect::make(m_searchBar->frame().origin.x, listTop, width, std::min(m_resultHeight, room)));
}

void JVMapViewController::showSearchBarAnimation()
{
    if (m_hideStatusAndNaviBar)
        return;
    // Set before the animation, because layoutSearch() inside it reads the flag to find the target
    // position.
    m_hideStatusAndNaviBar = true;
    setStatusBarHidden(true);
    // Must be on before the first answer arrives, or searchResult() would keep the list hidden.
    m_searchResultView->setShouldShowResult(true);
    std::weak_ptr<JVMapViewController> weak = weakFromThis<JVMapViewController>();
    UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(
        0.6, 0, 0.6, 0.4, 0,
        [weak] {
            if (auto self = weak.lock()) {
                setJv_topBarTransform(*self, CGAffineTransform::makeTranslation(0, -JV_NaviBarHeight()));
                self->layoutSearch();
            }
        },
        nullptr);
    m_searchBar->setEditing(true);
}

void JVMapViewController::hideSearchBarAnimation()
{
    // Reached from a tap on the map, the back image, a chosen result and each settle, so it is
    // often called with the search already collapsed.
    if (!m_hideStatusAndNaviBar)
        return;
    m_hideStatusAndNaviBar = false;
    setStatusBarHidden(false);
    // Turning this off as well as hiding the list keeps a late answer from showing it again over
    // the collapsed bar.
    m_searchResultView->setShouldShowResult(false);
    m_searchResultView->setHidden(true);
    std::weak_ptr<JVMapViewController> weak = weakFromThis<JVMapViewController>();
    UIView::animateWithDuration_delay_usingSpringWithDamping_initialSpringVelocity_options_animations_completion(
        0.6, 0, 0.6, 0.4, 0,
        [weak] {
            if (auto self = weak.lock()) {
                setJv_topBarTransform(*self, CGAffineTransform::identity());
                self->layoutSearch();
            }
        },
        nullptr);
    m_searchBar->setEditing(false);
}

void JVMapViewController::search(const std::string& text)
{
    // The centre is a map point, while the search expects WGS-84, hence toWGS() below.
    auto centre = mapView()->centerCoordinate();
    std::weak_ptr<JVMapViewController> weak = weakFromThis<JVMapViewController>();
    m_searchResultView->startSearchWithCoordinate(toWGS({ centre.latitude, centre.longitude }), text,
        [weak](const std::vector<JVPlacemark>& found, double rowHeight) {
            if (auto self = weak.lock()) {
                // Three places give 3 * 56 = 168 points. A failed or blank search reports none, so
                // the height falls to 0.
                self->m_resultHeight = double(found.size()) * rowHeight;
                self->layoutSearch();
            }
        });
}

void JVMapViewController::chooseResult(const JVPlacemark& placemark)
{
    // The name shown then is the one the centre gets, not the result's.
    auto at = toMap(placemark.coordinate);
    hideSearchBarAnimation();
    m_searchResultView->setHidden(true);
    // Going through the map keeps one path for naming: the settle that follows asks for the
    // centre's name, as it does after a drag.
    mapView()->setCenterCoordinate({ at.latitude, at.longitude });
    mapView()->setVisibleWidthMetres(kRegionMetres);
}

// Moving the map ends the search: once it rests, the bar collapses and the keyboard goes away.
void JVMapViewController::mapDidSettle() { hideSearchBarAnimation(); }

// Runs only for names that came from a settle. The bar takes the placemark's plain name, while the
// label over the pin shows the text from placeText().
void JVMapViewController::centreNamed(const JVPlacemark& placemark) { m_searchBar->refreshViewWithData(placemark.name); }

void JVMapViewController::confirm()
{
    // The block gets the address and the WGS-84 position that named() stored, and runs before the
    // screen closes.
    if (m_doneActionBlock)
        m_doneActionBlock(location().address, location().latitude, location().longitude);
    // Without m_autoDismiss the screen stays open, and closing it is left to whoever set the
    // block.
    if (m_autoDismiss)
        back();
}
