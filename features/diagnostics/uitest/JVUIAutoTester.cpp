/*
 * Gives views readable accessibility identifiers so that UI tests can find them, working through
 * hooks on image loading, identifier reads and subview insertion. At launch the task turns the
 * "ui_auto_test" argument into a default and then installs the hooks, which stay off unless that
 * default is true. The image hook labels images with their file name, and identifierFor() later
 * uses those labels to name image views and buttons. With the long press option on, holding a
 * supported view shows its identifier in an alert. Turning animations off is separate and happens
 * during static initialisation.
 */
#include "features/diagnostics/uitest/JVUIAutoTester.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "foundation/log/JVLogger.h"
#include "modulekit/JVClassMethodTable.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controllers/UINavigationBar.h"
#include "platform/uikit/controllers/UINavigationItem.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UILongPressGestureRecognizer.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewCell.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "platform/uikit/view/UIView.h"

JV_REGISTER_CLASS(JVUIAutoTest);
JV_REGISTER_CLASS(JVUIAutoTesterTask);
// Publishes runMode as a class method under the launch task protocol's selector name, so it can be
// found by class and name without creating a task.
JV_REGISTER_CLASS_METHOD(JVUIAutoTesterTask, JVLaunchTaskProtocol::kRunModeSelector, &JVUIAutoTesterTask::runMode);
JV_REGISTER_CLASS(JVUIAutoTesterImpl);

namespace {

constexpr const char* kPrefix = "JVUIAutoTest_";

// These keep each hook from being installed twice. There are two because images and views are
// hooked by separate calls, and unhook() clears both.
bool g_imagesHooked = false;
bool g_viewsHooked = false;

bool hasArgument(const std::vector<std::string>& arguments, const std::string& wanted)
{
    return std::find(arguments.begin(), arguments.end(), wanted) != arguments.end();
}

std::string lastComponent(const std::string& nameOrPath)
{
    std::string name = std::filesystem::path(nameOrPath).filename().string();
    // "icons/back.png" gives "back.png". A path ending in a slash has no file name, so the whole
    // input is kept rather than an empty identifier.
    return name.empty() ? nameOrPath : name;
}

// One append into a reserved string: chained operator+ on temporaries makes
// GCC 12 warn of bounds it misreads.
std::string autoTestName(std::string_view kind, std::string_view rest = {}, std::string_view more = {})
{
    std::string name;
    name.reserve(std::char_traits<char>::length(kPrefix) + kind.size() + rest.size() + more.size());
    name.append(kPrefix).append(kind).append(rest).append(more);
    return name;
}

std::string imageIdentifier(const UIImagePtr& image) { return image ? image->accessibilityIdentifier() : std::string(); }

// Walks up to the nearest enclosing list and asks it for the cell's position. A cell with reuse
// identifier "Row" at section 1, row 3 of a table gives "JVUIAutoTest_TableCell_Row_1_3".
template<class Cell, class List> std::string cellLabel(const Cell& cell, const char* format)
{
    long section = 0, row = 0;
    for (UIView* up = cell.superviewPointer(); up; up = up->superviewPointer()) {
        if (auto* list = dynamic_cast<List*>(up)) {
            if (auto path = list->indexPathForCell(cell)) {
                section = path->section();
                row = path->row();
            }
            // Stops at the first list of the matching kind even if it has no path for the cell, so
            // an outer list is not asked. Without a path the label ends in "_0_0".
            break;
        }
    }
    return std::string(format) + cell.reuseIdentifier() + "_" + std::to_string(section) + "_" + std::to_string(row);
}

// The long press the tester adds, known apart from the app's own.
class JVUIAutoTestLongPress : public UILongPressGestureRecognizer {
public:
    using UILongPressGestureRecognizer::UILongPressGestureRecognizer;
};

// What runs before main (the design's static initialiser).
const bool g_beforeMain = jv_uiAutoTestBeforeMain(ProcessInfo::launchArguments());

} // namespace

// Takes the arguments as a parameter because it runs before main from a static initialiser, ahead
// of the launch task. Returns true only when it has turned animations off.
bool jv_uiAutoTestBeforeMain(const std::vector<std::string>& arguments)
{
    if (!hasArgument(arguments, "disable_animation"))
        return false;
    JVLogger_impl(0, "OtherModule", __FILE__, __func__, __LINE__, "ui auto test: animation disable");
    UIView::setAnimationsEnabled(false);
    return true;
}

std::shared_ptr<JVUIAutoTest> JVUIAutoTest::sharedInstance()
{
    // Allocated once and never deleted, so the instance is not destroyed at exit and stays valid
    // as the delegate of the long presses.
    static auto* instance = new std::shared_ptr<JVUIAutoTest>(std::make_shared<JVUIAutoTest>());
    return *instance;
}

bool JVUIAutoTest::imagesHooked() { return g_imagesHooked; }
bool JVUIAutoTest::viewsHooked() { return g_viewsHooked; }

void JVUIAutoTest::hookImages()
{
    if (g_imagesHooked || !NSUserDefaults::standardUserDefaults()->boolForKey(kAutoTestUITurnOnKey))
        return;
    g_imagesHooked = true;
    // Only images loaded from now on get a name, so the hook has to be in place before the app
    // loads the images that tests look for.
    UIImage::setLoadHook([](UIImage& image, const std::string& nameOrPath) {
        image.setAccessibilityIdentifier(lastComponent(nameOrPath));
    });
}

void JVUIAutoTest::hookViews()
{
    auto defaults = NSUserDefaults::standardUserDefaults();
    if (g_viewsHooked || !defaults->boolForKey(kAutoTestUITurnOnKey))
        return;
    g_viewsHooked = true;
    UIView::setAccessibilityIdentifierHook(&JVUIAutoTest::identifierFor);
    // Read once, when the hooks are installed. Changing this setting later has no effect until
    // unhook() and hookViews() have run again.
    if (defaults->boolForKey(kAutoTestUILongPressKey))
        UIView::setDidAddSubviewHook([](UIView&, const std::shared_ptr<UIView>& subview) { addLongPress(subview); });
}

void JVUIAutoTest::unhook()
{
    // Removes the hooks and clears the flags so they can be installed again. Image names already
    // assigned and long presses already added are left as they are.
    UIImage::setLoadHook(nullptr);
    UIView::setAccessibilityIdentifierHook(nullptr);
    UIView::setDidAddSubviewHook(nullptr);
    g_imagesHooked = g_viewsHooked = false;
}

// Returns an empty string for a view that is neither kind of cell, which callers use as the test
// for "not a cell".
std::string JVUIAutoTest::labelForReuseView(const UIView& view)
{
    if (auto* cell = dynamic_cast<const UITableViewCell*>(&view))
        return cellLabel<UITableViewCell, UITableView>(*cell, "JVUIAutoTest_TableCell_");
    if (auto* cell = dynamic_cast<const UICollectionViewCell*>(&view))
        return cellLabel<UICollectionViewCell, UICollectionView>(*cell, "JVUIAutoTest_CollectionCell_");
    return {};
}

// Works out the identifier for a view from the one it already has. The order sets the priority: an
// existing identifier, a navigation bar's title, the name its superview has for it, and last its
// own text, image or cell position.
std::string JVUIAutoTest::identifierFor(UIView& view, const std::string& identifier)
{
    if (!identifier.empty()) {
        // A cell keeps its cell identifier up to date after reuse; one set
        // by hand stays.
        if (identifier.starts_with(kPrefix)) {
            // The label is computed again on each call because a reused cell moves to another
            // section and row while its earlier identifier still carries the old ones.
            std::string cell = labelForReuseView(view);
            if (!cell.empty())
                return cell;
        }
        return identifier;
    }
    if (auto* bar = dynamic_cast<UINavigationBar*>(&view)) {
        auto top = bar->topItem();
        // The title is returned without the prefix, and a bar with no top item gives an empty
        // identifier.
        return top ? top->title() : std::string();
    }
    // A part its owner named (a screen's or view's own label, say) is known
    // by that name wherever it sits.
    if (auto* superview = view.superviewPointer())
        if (auto name = UIInstanceNames::findNameWithInstance(*superview, view); name && !name->empty())
            return autoTestName("Property_", *name);
    std::string r;
    if (auto* label = dynamic_cast<UILabel*>(&view); label && !label->text().empty()) {
        r = autoTestName("Label_", label->text());
    } else if (auto* image = dynamic_cast<UIImageView*>(&view)) {
        std::string id = imageIdentifier(image->image());
        // An image without a name falls back to the view's tag, so tag 7 gives
        // "JVUIAutoTest_ImageView_image7".
        r = id.empty() ? autoTestName("ImageView_", "image", std::to_string(view.tag())) : autoTestName("ImageView_", id);
    } else if (auto* button = dynamic_cast<UIButton*>(&view);
               button && std::string_view(view.className()) != "JVNavigationBarCustomButton") {
        std::string title = button->currentTitle().value_or("");
        std::string image = imageIdentifier(button->currentImage());
        if (!title.empty() || !image.empty()) {
            // Title and image are both added when present: title "OK" with image "ok.png" gives
            // "JVUIAutoTest_Button_OK_ok.png". With neither, the button gets no identifier here.
            r = autoTestName("Button");
            if (!title.empty())
                r.append("_").append(title);
            if (!image.empty())
                r.append("_").append(image);
        }
    }
    if (std::string cell = labelForReuseView(view); !cell.empty())
        r = cell;
    if (auto* button = dynamic_cast<UIButton*>(&view)) {
        std::string background = imageIdentifier(button->currentBackgroundImage());
        // A side effect on the button: its background image is exposed as the accessibility value,
        // not in the identifier. A button without a named background has its value emptied.
        // Buttons that returned earlier, such as those named by their superview, are not touched.
        button->setAccessibilityValue(background.empty() ? std::string() : autoTestName("Button_", background));
    }
    // Names made of a bare prefix or a null placeholder tell no view from another, so they count
    // as no identifier.
    if (r == "JVUIAutoTest_Button" || r == "JVUIAutoTest_" || r == "JVUIAutoTest_null" || r == "null")
        r.clear();
    return r;
}

// Climbs the superviews until one has a view controller as its next responder, which gives the
// nearest controller around the view. Returns null for a view outside any controller.
std::shared_ptr<UIViewController> JVUIAutoTest::viewControllerOf(const UIView& view)
{
    for (const UIView* v = &view; v; v = v->superviewPointer())
        if (auto* next = v->nextResponder())
            if (auto* controller = dynamic_cast<UIViewController*>(next))
                return controller->sharedFromThis<UIViewController>();
    return nullptr;
}

bool JVUIAutoTest::isAccessibilityElement(const UIView& view)
{
    return dynamic_cast<const UILabel*>(&view) || dynamic_cast<const UIControl*>(&view)
        || dynamic_cast<const UITableViewCell*>(&view) || dynamic_cast<const UICollectionViewCell*>(&view);
}

void JVUIAutoTest::addLongPress(const std::shared_ptr<UIView>& view)
{
    if (!view || !isAccessibilityElement(*view))
        return;
    // The subview hook can see the same view more than once, for instance when it moves to another
    // parent. The private recogniser type shows that a press was already added, without mistaking
    // the app's own long presses for it.
    for (const auto& r : view->gestureRecognizers())
        if (std::dynamic_pointer_cast<JVUIAutoTestLongPress>(r))
            return;
    // The view keeps the recogniser and the recogniser keeps this closure, so a strong capture
    // would keep the view alive for good.
    std::weak_ptr<UIView> weak = view;
    auto press = std::make_shared<JVUIAutoTestLongPress>([weak](UIGestureRecognizer& recogniser) {
        // Only on release, not when first recognised.
        if (recogniser.state() != UIGestureRecognizerState::Ended)
            return;
        if (auto target = weak.lock())
            showIdentifier(target);
    });
    press->setDelegate(sharedInstance());
    view->addGestureRecognizer(press);
}

void JVUIAutoTest::showIdentifier(const std::shared_ptr<UIView>& view)
{
    auto controller = viewControllerOf(*view);
    if (!controller)
        return;
    auto layer = view->layer();
    // The border is saved before it is changed, so that the OK action can put the view's own
    // border back once the red outline has served to point it out.
    double width = layer->borderWidth();
    auto colour = layer->borderColor();
    layer->setBorderWidth(3);
    layer->setBorderColor(UIColor::redColor());
    auto alert = UIAlertController::alertControllerWithTitle("UIAutotest Label", view->accessibilityIdentifier(),
        UIAlertControllerStyle::Alert);
    std::weak_ptr<UIView> weak = view;
    alert->addAction(UIAlertAction::actionWithTitle("OK", UIAlertActionStyle::Default, [weak, width, colour](UIAlertAction&) {
        if (auto target = weak.lock()) {
            target->layer()->setBorderWidth(width);
            target->layer()->setBorderColor(colour);
        }
    }));
    controller->presentViewController(alert, true);
}

std::optional<bool> JVUIAutoTest::gestureRecognizer_shouldRequireFailureOfGestureRecognizer(
    UIGestureRecognizer& recognizer, UIGestureRecognizer& other)
{
    // The press waits for what the views inside its view recognise, and for
    // every other gesture but another view's long press, so showing an
    // identifier never takes a tap or a scroll from the app.
    if (recognizer.view() && other.view()) {
        // The walk starts at the other gesture's own view, so gestures on the same view count too.
        // With presses on a cell and on a label inside it, the cell's press waits for the label's
        // but not the reverse, so the innermost view is the one shown.
        for (const UIView* v = other.view(); v; v = v->superviewPointer())
            if (v == recognizer.view())
                return true;
    }
    return dynamic_cast<UILongPressGestureRecognizer*>(&other) == nullptr;
}

void JVUIAutoTesterTask::start()
{
    auto arguments = ProcessInfo::processInfo()->arguments();
    // Falls back to the arguments captured at launch when the process info object has none.
    if (arguments.empty())
        arguments = ProcessInfo::launchArguments();
    // Must come before the two hook calls, since both read this key and return at once when it is
    // false.
    NSUserDefaults::registerDefaults(Value::dict({ { kAutoTestUITurnOnKey, hasArgument(arguments, "ui_auto_test") } }));
    JVUIAutoTest::hookImages();
    JVUIAutoTest::hookViews();
}

std::optional<std::vector<std::string>> JVUIAutoTesterImpl::registLaunchTasks()
{
    // Hands over the class name and not an object, so the task class has to be registered under
    // that name, as done at the top.
    return std::vector<std::string> { JVUIAutoTesterTask::kClassName };
}
