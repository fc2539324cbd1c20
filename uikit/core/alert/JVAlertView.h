/*
 * One object describes a single dialog: its texts, styling values, handlers, state flags and the
 * views it has on screen. A static initialiser fills it, the inline setters store values without
 * touching a view, and the first show turns them into a view tree. The show overloads narrow down
 * to the three-argument showAnimated and the dismiss ones to the two-argument dismissAnimated, so
 * a change there also reaches callers of the short forms. Buttons are made from JVAlertAction
 * objects, and a press is answered through one action handler with an index. Configure first, then
 * show, because a value stored later redraws nothing by itself.
 */
#pragma once
// JVAlertView: the app's own alert (a 315-point card in the middle) and
// action sheet (a panel at the bottom, its cancel button apart below it),
// with buttons, a custom content view, text fields or a progress bar.
//
//   JVAlertView::initWithTitle(jv_localized("remove_device"), jv_localized("remove_device_tip"),
//       JVAlertViewStyle::Alert, { jv_localized("remove") }, jv_localized("jv_cancel"),
//       [weak](const std::shared_ptr<JVAlertView>&, long index) { if (index == 1) ... })->show();
//
// Button order and indexes: the cancel action's index is always 0 and the
// others count from 1 (from 0 without a cancel). With one other button the
// cancel button stands first (left), with more it stands last (bottom); a
// sheet shows its cancel button apart. addAlertAction keeps these rules.
//
// An alert is a plain object: it builds its view tree at its first show
// and shows it in a window of its own above the status bar (see
// JVAlertViewWindow.h; a newer alert covers an older one, which comes
// back when the newer goes) or inside a view the caller gives. While in
// its window the alert keeps itself alive; dismissal releases the tree
// and the window, so an alert is shown once. Posting
// JVAlertRemoveAllAlertNotification dismisses every alert showing, except
// those that keep themselves on the window.
//
// Thread-safety: main thread only; every handler runs on the main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSObject.h"
#include "platform/uikit/controls/UIBlurEffect.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/geometry/CGRect.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/text/NSParagraphStyle.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertViewTextField.h"

// Forward declarations are enough here because the class only names these types in pointers and
// references. A caller that uses a view returned by a getter must include that view's own header.
class JVAlertShadowView;
class JVAlertViewController;
class JVAlertViewWindow;
class UIButton;
class UILabel;
class UIProgressView;
class UIScrollView;
class UIView;
class UIVisualEffectView;
class UIWindow;

// Being inline, this is one variable shared by every source file that includes the header, not a
// copy in each.
inline constexpr const char* JVAlertRemoveAllAlertNotification = "JVAlertRemoveAllAlertNotification";

// The style is chosen through the initialiser and has a getter but no setter. It decides the inner
// margin and whether the cancel button can stand apart, so code that adds a style has to revisit
// innerMarginHeight and isCancelButtonSperateWithSelf, which both test for one value and treat the
// rest alike.
enum class JVAlertViewStyle : unsigned { Alert = 0, ActionSheet = 1 };
// The kind of content, readable through type() and, like the style, without a setter. It follows
// from the initialiser the caller picks.
enum class JVAlertViewType : unsigned { Default = 0, TextField = 1, Progress = 2 };

// Handlers receive the alert as a Ptr, so create it through the static functions that return one
// rather than on the stack. The class is also the delegate type for text fields, which is why
// textFieldShouldReturn is part of its public interface.
class JVAlertView : public NSObject, public UITextFieldDelegate {
    JV_CLASS(JVAlertView, NSObject)
public:
    using Ptr = std::shared_ptr<JVAlertView>;
    using Handler = std::function<void(const Ptr& alert)>;
    using ActionHandler = std::function<void(const Ptr& alert, long index)>;
    using TextFieldsSetupHandler = std::function<void(const std::shared_ptr<JVAlertViewTextField>& field, std::size_t index)>;
    using Completion = std::function<void()>;
    using Titles = std::vector<std::string>;

    // Constructor and destructor are only declared here because m_views is a unique_ptr to Views,
    // which is incomplete at this point. Defining either one inline could need the destructor of
    // Views and would then fail to compile.
    JVAlertView();
    ~JVAlertView() override;

    // Initialisers: the alert, not yet shown. Empty texts count as none.
    static Ptr initSimpleAlertWithTitle(std::string title, std::string message, JVAlertViewStyle style);
    static Ptr initWithTitle(std::string title, std::string message, JVAlertViewStyle style, Titles buttonTitles,
        std::string cancelButtonTitle, ActionHandler actionHandler);
    // The view is shared, not handed over, so the caller can keep its own pointer and read the
    // view's state in the action handler.
    static Ptr initWithViewAndTitle(std::string title, std::string message, std::shared_ptr<UIView> view,
        JVAlertViewStyle style, Titles buttonTitles, std::string cancelButtonTitle, ActionHandler actionHandler);
    // There is no style parameter, so a caller cannot ask for a sheet with text fields. The setup
    // function is given a field and its position, which lets one function configure several fields
    // differently. What it captures must outlive this call, since the alert keeps it in
    // m_textFieldsSetup.
    static Ptr initWithTextFieldAndTitle(std::string title, std::string message, std::size_t numberOfTextFields,
        TextFieldsSetupHandler setup, Titles buttonTitles, std::string cancelButtonTitle, ActionHandler actionHandler);
    // The progress is a fraction as UIProgressView takes it, from 0 to 1: 40 percent is passed as
    // 0.4, not 40.
    static Ptr initWithProgressViewAndTitle(std::string title, std::string message, float progress,
        std::string progressLabelText, JVAlertViewStyle style, Titles buttonTitles, std::string cancelButtonTitle,
        ActionHandler actionHandler);

    // Made, shown animated in its own window, and returned.
    static Ptr showSimpleAlertViewWithTitle(std::string title, std::string message, JVAlertViewStyle style,
        std::string cancelTitle);
    // The view argument is not used.
    static Ptr showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(std::string title,
        std::string message, std::shared_ptr<UIView> view, JVAlertViewStyle style, Titles buttonTitles,
        std::string cancelButtonTitle, ActionHandler actionHandler);
    // The parameter types match those of the function above, and only the name says contentView
    // instead of view. Swapping one for the other therefore compiles, but only this one puts the
    // view into the alert.
    static Ptr showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_actionHandler(
        std::string title, std::string message, std::shared_ptr<UIView> contentView, JVAlertViewStyle style,
        Titles buttonTitles, std::string cancelButtonTitle, ActionHandler actionHandler);
    // The cancel button gets system 16 regular whatever `cancelButtonBold` says.
    static Ptr showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_cancelButtonBold_actionHandler(
        std::string title, std::string message, std::shared_ptr<UIView> contentView, JVAlertViewStyle style,
        Titles buttonTitles, std::string cancelButtonTitle, bool cancelButtonBold, ActionHandler actionHandler);
    static Ptr showTextFieldAlertViewWithTitle(std::string title, std::string message, std::size_t numberOfTextFields,
        TextFieldsSetupHandler setup, Titles buttonTitles, std::string cancelButtonTitle, ActionHandler actionHandler);
    static Ptr showProgressAlertViewWithTitle(std::string title, std::string message, float progress,
        std::string progressLabelText, JVAlertViewStyle style, Titles buttonTitles, std::string cancelButtonTitle,
        ActionHandler actionHandler);

    // Shown at once; the click block is the action handler.
    static void simpleAlertWithTitle(std::string title, std::string message, std::string cancelTitle);
    // Nothing is returned, so the caller can reach this alert only through the first argument of
    // its handler. For other settings, or to dismiss it from elsewhere, use a function that
    // returns a Ptr.
    static void alertWithTitle_message_cancelTitle_otherTitles_clickAction(std::string title, std::string message,
        std::string cancelTitle, Titles otherTitles, ActionHandler click);
    // The cancel colour, when given, colours the cancel button.
    static void alertWithTitle_message_customView_cancelTitle_cancelColor_otherTitles_clickAction(std::string title,
        std::string message, std::shared_ptr<UIView> customView, std::string cancelTitle, UIColorPtr cancelColor,
        Titles otherTitles, ActionHandler click);
    static void alertWithTitle_message_alignment_cancelTitle_otherTitles_clickAction(std::string title,
        std::string message, NSTextAlignment alignment, std::string cancelTitle, Titles otherTitles, ActionHandler click);
    static void alertInView_title_message_customView_cancelTitle_cancelColor_otherTitles_clickAction(
        const std::shared_ptr<UIView>& view, std::string title, std::string message, std::shared_ptr<UIView> customView,
        std::string cancelTitle, UIColorPtr cancelColor, Titles otherTitles, ActionHandler click);
    static void alertInView_title_message_alignment_customView_cancelTitle_cancelColor_otherTitles_clickAction(
        const std::shared_ptr<UIView>& view, std::string title, std::string message, NSTextAlignment alignment,
        std::shared_ptr<UIView> customView, std::string cancelTitle, UIColorPtr cancelColor, Titles otherTitles,
        ActionHandler click);

    // 315 for the alert, else the shorter side of the app's first window.
    static double suggestWidthWithStyle(JVAlertViewStyle style);
    static std::shared_ptr<UIWindow> appWindow();
    static UIImagePtr image1x1WithColor(const UIColorPtr& color);
    // Starts the window observer (once per process; the first alert does it too).
    static void load();

    // Showing.
    void show() { showAnimated(true, nullptr); }
    // Same call as show(). In the two-argument form the nullptr becomes an empty Completion; it
    // does not stand for a view.
    void showAnimated() { showAnimated(true, nullptr); }
    // Takes the same path as show() except for the view, so a null view here ends in exactly the
    // call that show() makes. It is animated and reports no completion; call the three-argument
    // form to change either.
    void showInView(const std::shared_ptr<UIView>& view) { showAnimated(true, view, nullptr); }
    // Passes a null view on, which selects the alert's own window. The completion is moved along
    // so that its captures are not copied again.
    void showAnimated(bool animated, Completion completion) { showAnimated(animated, nullptr, std::move(completion)); }
    // The form the other show overloads end in. The view is the host to show in, and null means a
    // window of the alert's own; the alert remembers a host only weakly, so the caller keeps it
    // alive.
    void showAnimated(bool animated, const std::shared_ptr<UIView>& view, Completion completion);
    // Not animated, although show() is. Call dismissAnimated() for a dismissal that matches the
    // default show.
    void dismiss() { dismissAnimated(false, nullptr); }
    void dismissAnimated() { dismissAnimated(true, nullptr); }
    // An animated dismissal ends after this call has returned, so its completion waits in
    // m_dismissCompletion. Code that depends on the alert being gone belongs in the completion or
    // the did-dismiss handler, not on the line after the call.
    void dismissAnimated(bool animated, Completion completion);

    // Add actions before the first show, because that is when the tree with its buttons is built.
    void addAlertAction(const std::shared_ptr<JVAlertAction>& action);
    // The order of the vector matters, since it decides the indexes the action handler reports for
    // the buttons other than cancel.
    void addAlertActions(const std::vector<std::shared_ptr<JVAlertAction>>& actions);

    // Before the first show: the action answering with this index is
    // destructive (red), such as the delete of a "delete?" question.
    void setDestructiveButtonIndex(long index);

    // Restyling of the buttons already built.
    void setCancleBtnColor(UIColorPtr color);
    // This and the setters beside it are not plain stores like the inline ones further down: they
    // also act on buttons that exist, so they can be called on an alert that is showing.
    void setOtherBtnColor(UIColorPtr color);
    void setCancleFont(UIFontPtr font);
    void setOtherFont(UIFontPtr font);

    double width() const;
    // Stored as given, with no check for zero or negative values. Set it before the first show,
    // since the tree is laid out then.
    void setWidth(double width) { m_width = width; }
    // Worked out from the style at each call, so there is no stored margin to keep in step: 24 for
    // a card, 20 for a sheet.
    double innerMarginHeight() const { return m_style == JVAlertViewStyle::Alert ? 24 : 20; }
    // True only for a sheet with a non-zero gap. A sheet with the default offset of 10 gives true,
    // the same sheet after setCancelButtonOffsetY(0) gives false, and a card gives false whatever
    // its offset. A negative offset also counts as apart. It does not ask whether there is a
    // cancel action, so test cancelAction() where that matters.
    bool isCancelButtonSperateWithSelf() const { return m_style == JVAlertViewStyle::ActionSheet && m_cancelButtonOffsetY != 0; }
    CGRect getFrameWithAction(const JVAlertAction& action, double offset) const;

    // Content.
    const std::string& title() const { return m_title; }
    void setTitle(std::string t) { m_title = std::move(t); }
    const std::string& message() const { return m_message; }
    void setMessage(std::string m) { m_message = std::move(m); }
    std::shared_ptr<UIView> innerView() const { return m_innerView; }
    void setInnerView(std::shared_ptr<UIView> v) { m_innerView = std::move(v); }
    // A reference into the alert, valid only as long as the alert lives. Copy the titles if they
    // are needed after that.
    const Titles& buttonTitles() const { return m_buttonTitles; }
    const std::string& cancelButtonTitle() const { return m_cancelButtonTitle; }
    JVAlertViewStyle style() const { return m_style; }
    JVAlertViewType type() const { return m_type; }
    std::size_t numberOfTextFields() const { return m_numberOfTextFields; }
    float progress() const { return m_progress; }
    void setProgress(float progress);
    const std::string& progressLabelText() const { return m_progressLabelText; }
    void setProgressLabelText(std::string text);
    long tag() const { return m_tag; }
    void setTag(long tag) { m_tag = tag; }
    // This is the alert's own vector, not a snapshot. Adding an action while looping over it can
    // invalidate the loop's iterators, so loop over a copy in that case.
    const std::vector<std::shared_ptr<JVAlertAction>>& actions() const { return m_actions; }
    std::shared_ptr<JVAlertAction> cancelAction() const { return m_cancelAction; }

    // Behaviour.
    bool cancelOnTouch() const { return m_cancelOnTouch; }
    void setCancelOnTouch(bool v) { m_cancelOnTouch = v; }
    bool dismissOnAction() const { return m_dismissOnAction; }
    void setDismissOnAction(bool v) { m_dismissOnAction = v; }
    bool keepOnWindowWhenRecieveRemoveNotification() const { return m_keepOnRemoveAll; }
    void setKeepOnWindowWhenRecieveRemoveNotification(bool v) { m_keepOnRemoveAll = v; }
    bool disableButtonIfNoText() const { return m_disableButtonIfNoText; }
    void setDisableButtonIfNoText(bool v) { m_disableButtonIfNoText = v; }
    bool seperateLineBetweenTitleAndMessage() const { return m_lineBetweenTitleAndMessage; }
    void setSeperateLineBetweenTitleAndMessage(bool v) { m_lineBetweenTitleAndMessage = v; }
    bool shouldHideLine() const { return m_shouldHideLine; }
    void setShouldHideLine(bool v) { m_shouldHideLine = v; }
    double spacingBetweenContentAndButton() const { return m_spacingContentButton; }
    void setSpacingBetweenContentAndButton(double v) { m_spacingContentButton = v; }

    // Appearance.
    UIColorPtr coverColor() const { return m_coverColor; }
    void setCoverColor(UIColorPtr c) { m_coverColor = std::move(c); }
    std::shared_ptr<UIBlurEffect> coverBlurEffect() const { return m_coverBlurEffect; }
    void setCoverBlurEffect(std::shared_ptr<UIBlurEffect> e) { m_coverBlurEffect = std::move(e); }
    double coverAlpha() const { return m_coverAlpha; }
    void setCoverAlpha(double a) { m_coverAlpha = a; }
    UIColorPtr backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(UIColorPtr c) { m_backgroundColor = std::move(c); }
    std::shared_ptr<UIBlurEffect> backgroundBlurEffect() const { return m_backgroundBlurEffect; }
    void setBackgroundBlurEffect(std::shared_ptr<UIBlurEffect> e) { m_backgroundBlurEffect = std::move(e); }
    double layerCornerRadius() const { return m_layerCornerRadius; }
    void setLayerCornerRadius(double r) { m_layerCornerRadius = r; }
    UIColorPtr layerBorderColor() const { return m_layerBorderColor; }
    void setLayerBorderColor(UIColorPtr c) { m_layerBorderColor = std::move(c); }
    double layerBorderWidth() const { return m_layerBorderWidth; }
    void setLayerBorderWidth(double w) { m_layerBorderWidth = w; }
    UIColorPtr layerShadowColor() const { return m_layerShadowColor; }
    void setLayerShadowColor(UIColorPtr c) { m_layerShadowColor = std::move(c); }
    double layerShadowRadius() const { return m_layerShadowRadius; }
    void setLayerShadowRadius(double r) { m_layerShadowRadius = r; }
    CGSize layerShadowOffset() const { return m_layerShadowOffset; }
    void setLayerShadowOffset(CGSize o) { m_layerShadowOffset = o; }
    UIColorPtr tintColor() const { return m_tintColor; }
    void setTintColor(UIColorPtr c) { m_tintColor = std::move(c); }
    UIColorPtr titleTextColor() const { return m_titleTextColor; }
    void setTitleTextColor(UIColorPtr c) { m_titleTextColor = std::move(c); }
    NSTextAlignment titleTextAlignment() const { return m_titleTextAlignment; }
    void setTitleTextAlignment(NSTextAlignment a) { m_titleTextAlignment = a; }
    UIFontPtr titleFont() const { return m_titleFont; }
    void setTitleFont(UIFontPtr f) { m_titleFont = std::move(f); }
    UIColorPtr messageTextColor() const { return m_messageTextColor; }
    void setMessageTextColor(UIColorPtr c) { m_messageTextColor = std::move(c); }
    NSTextAlignment messageTextAlignment() const { return m_messageTextAlignment; }
    void setMessageTextAlignment(NSTextAlignment a) { m_messageTextAlignment = a; }
    UIFontPtr messageFont() const { return m_messageFont; }
    void setMessageFont(UIFontPtr f) { m_messageFont = std::move(f); }
    double messageLineSpacing() const { return m_messageLineSpacing; }
    void setMessageLineSpacing(double s) { m_messageLineSpacing = s; }
    double buttonHeight() const { return m_buttonHeight; }
    void setButtonHeight(double h) { m_buttonHeight = h; }
    UIColorPtr progressViewProgressTintColor() const { return m_progressTint; }
    void setProgressViewProgressTintColor(UIColorPtr c) { m_progressTint = std::move(c); }
    UIColorPtr progressViewTrackTintColor() const { return m_trackTint; }
    void setProgressViewTrackTintColor(UIColorPtr c) { m_trackTint = std::move(c); }
    UIColorPtr progressLabelTextColor() const { return m_progressLabelColor; }
    void setProgressLabelTextColor(UIColorPtr c) { m_progressLabelColor = std::move(c); }
    UIFontPtr progressLabelFont() const { return m_progressLabelFont; }
    void setProgressLabelFont(UIFontPtr f) { m_progressLabelFont = std::move(f); }
    int progressLabelNumberOfLines() const { return m_progressLabelLines; }
    // As with UILabel, 0 lifts the limit on the number of lines.
    void setProgressLabelNumberOfLines(int n) { m_progressLabelLines = n; }
    NSTextAlignment progressLabelTextAlignment() const { return m_progressLabelAlignment; }
    void setProgressLabelTextAlignment(NSTextAlignment a) { m_progressLabelAlignment = a; }
    NSLineBreakMode progressLabelLineBreakMode() const { return m_progressLabelLineBreak; }
    void setProgressLabelLineBreakMode(NSLineBreakMode m) { m_progressLabelLineBreak = m; }
    double cancelButtonOffsetY() const { return m_cancelButtonOffsetY; }
    void setCancelButtonOffsetY(double y) { m_cancelButtonOffsetY = y; }
    UIColorPtr cancleBtnColor() const { return m_cancelBtnColor; }
    UIColorPtr otherBtnColor() const { return m_otherBtnColor; }
    UIFontPtr cancleFont() const { return m_cancelFont; }
    UIFontPtr otherFont() const { return m_otherFont; }

    // Text fields.
    const std::vector<std::shared_ptr<JVAlertViewTextField>>& textFieldsArray() const { return m_textFields; }
    UIColorPtr textFieldsBackgroundColor() const { return m_fieldsBackground; }
    void setTextFieldsBackgroundColor(UIColorPtr c) { m_fieldsBackground = std::move(c); }
    UIColorPtr textFieldsTextColor() const { return m_fieldsTextColor; }
    void setTextFieldsTextColor(UIColorPtr c) { m_fieldsTextColor = std::move(c); }
    UIFontPtr textFieldsFont() const { return m_fieldsFont; }
    void setTextFieldsFont(UIFontPtr f) { m_fieldsFont = std::move(f); }
    double textFieldsHeight() const { return m_fieldsHeight; }
    void setTextFieldsHeight(double h) { m_fieldsHeight = h; }
    NSTextAlignment textFieldsTextAlignment() const { return m_fieldsAlignment; }
    void setTextFieldsTextAlignment(NSTextAlignment a) { m_fieldsAlignment = a; }
    bool textFieldsClearsOnBeginEditing() const { return m_fieldsClearsOnBegin; }
    void setTextFieldsClearsOnBeginEditing(bool v) { m_fieldsClearsOnBegin = v; }
    bool textFieldsAdjustsFontSizeToFitWidth() const { return m_fieldsAdjustsFont; }
    void setTextFieldsAdjustsFontSizeToFitWidth(bool v) { m_fieldsAdjustsFont = v; }
    double textFieldsMinimumFontSize() const { return m_fieldsMinimumFontSize; }
    // As with UITextField, this has an effect only while the font is allowed to shrink to fit the
    // width, which is off at first.
    void setTextFieldsMinimumFontSize(double v) { m_fieldsMinimumFontSize = v; }
    UITextFieldViewMode textFieldsClearButtonMode() const { return m_fieldsClearButtonMode; }
    void setTextFieldsClearButtonMode(UITextFieldViewMode m) { m_fieldsClearButtonMode = m; }

    // Handlers.
    void setWillShowHandler(Handler h) { m_willShow = std::move(h); }
    // There is one handler per event: setting another replaces it and an empty function clears it.
    // The alert owns what a handler captures, so a strong capture of the alert makes a cycle that
    // lasts as long as the handler is set. Use the handler's argument, or capture weakly.
    void setDidShowHandler(Handler h) { m_didShow = std::move(h); }
    void setWillDismissHandler(Handler h) { m_willDismiss = std::move(h); }
    void setDidDismissHandler(Handler h) { m_didDismiss = std::move(h); }
    void setScreenTapHandler(Handler h) { m_screenTap = std::move(h); }
    // Replaces the action handler given to the initialiser, since both are the alert's one action
    // handler. It serves the whole alert and tells the buttons apart by index.
    void setActionHandler(ActionHandler h) { m_actionHandler = std::move(h); }

    // State.
    bool isShowing() const { return m_showing; }
    // None of these flags tells that an animated dismissal is under way. That is known only inside
    // the class, through m_dismissing.
    bool isInitialized() const { return m_initialized; }
    bool exists() const { return m_exists; }
    bool isShowInView() const { return m_isShowInView; }
    double keyboardHeight() const { return m_keyboardHeight; }
    const std::vector<std::shared_ptr<UIButton>>& alertBtns() const { return m_alertBtns; }
    // The view tree (null before the first show and after dismissal).
    std::shared_ptr<UIView> view() const { return m_view; }
    // Test the result for null, since the tree exists only from the first show until dismissal.
    // These getters hand out strong pointers: a caller that stores one keeps that view alive after
    // the alert has let it go, so store a weak pointer instead.
    std::shared_ptr<UIView> contentView() const;
    std::shared_ptr<UIView> backgroundView() const;
    std::shared_ptr<UIButton> cancelButton() const { return m_cancelButton; }
    std::shared_ptr<JVAlertViewWindow> alertWindow() const { return m_alertWindow; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }
    std::shared_ptr<UILabel> messageLabel() const { return m_messageLabel; }
    // The progress alert's bar and its label (null for other kinds, and a
    // null label without progressLabelText).
    std::shared_ptr<UIProgressView> progressView() const;
    std::shared_ptr<UILabel> progressLabel() const;

    // UITextFieldDelegate.
    std::optional<bool> textFieldShouldReturn(UITextField& field) override;

private:
    // Declared only, so the views grouped in it can change without recompiling the users of this
    // header. The price is that inline code here cannot reach its members.
    struct Views;

    void setupDefaults();
    void setupActions();
    // Style and type come in together here because the class has no setters to supply them
    // afterwards.
    void initialize(std::string title, std::string message, JVAlertViewStyle style, JVAlertViewType type,
        Titles buttonTitles, std::string cancelButtonTitle, ActionHandler handler);
    void build();
    // The offset y goes in and comes back changed by reference, so the caller must pass its
    // running value on and not a copy, or what follows would be laid over the fields.
    void buildTextFields(double width, double& y);
    // Like y above, d is taken by reference and carries the result back to the caller.
    void buildButtons(double width, double& d);
    std::shared_ptr<UIButton> makeButton(const std::shared_ptr<JVAlertAction>& action);
    std::shared_ptr<UIView> makeHairline(double y, double width);
    void layoutViewsWithSize(CGSize size);
    void applyShownState();
    void applyHiddenState();
    // Takes the completion as an argument, whereas finishDismiss has none: the completion of a
    // dismissal is kept in a field because it has to survive until the animation ends.
    void finishShow(const Completion& completion);
    void finishDismiss();
    void endDismiss();
    void observe();
    void stopObserving();
    void presentWindow();
    void buttonTapped(UIButton& button);
    void cancelButtonTapped();
    void coverTapped();
    // The action is shared but the button is a plain pointer that owns nothing and, by its type,
    // may be null. Do not store it beyond the call.
    void runAction(const std::shared_ptr<JVAlertAction>& action, UIButton* button);
    // One method serves both directions of the keyboard, and the flag says whether it is coming or
    // going.
    void keyboardWillChange(const NSNotification& note, bool show);
    void textFieldChanged(UITextField& field);
    void updateLastButtonEnabled();
    bool ownWindowIsKey() const;

    // Content.
    std::string m_title;
    std::string m_message;
    std::shared_ptr<UIView> m_innerView;
    Titles m_buttonTitles;
    std::string m_cancelButtonTitle;
    // Also the style an alert has if it is constructed directly, without an initialiser.
    JVAlertViewStyle m_style { JVAlertViewStyle::Alert };
    JVAlertViewType m_type { JVAlertViewType::Default };
    std::size_t m_numberOfTextFields { 0 };
    float m_progress { 0 };
    std::string m_progressLabelText;
    long m_tag { 0 };
    std::vector<std::shared_ptr<JVAlertAction>> m_actions;
    std::shared_ptr<JVAlertAction> m_cancelAction;

    // Behaviour.
    bool m_cancelOnTouch { false };
    bool m_dismissOnAction { true };
    bool m_keepOnRemoveAll { false };
    bool m_disableButtonIfNoText { false };
    bool m_lineBetweenTitleAndMessage { false };
    bool m_shouldHideLine { false };
    // Extra distance in points; 0 adds none.
    double m_spacingContentButton { 0 };
    double m_width { 0 };

    // Appearance.
    UIColorPtr m_coverColor;
    std::shared_ptr<UIBlurEffect> m_coverBlurEffect;
    double m_coverAlpha { 1 };
    // Colours, fonts and blur effects have no initialiser here and start as null pointers, while
    // the numbers and flags start with the values written beside them. Code that runs before the
    // defaults are filled in must not dereference them.
    UIColorPtr m_backgroundColor;
    std::shared_ptr<UIBlurEffect> m_backgroundBlurEffect;
    double m_layerCornerRadius { 12 };
    UIColorPtr m_layerBorderColor;
    double m_layerBorderWidth { 0 };
    UIColorPtr m_layerShadowColor;
    double m_layerShadowRadius { 0 };
    CGSize m_layerShadowOffset;
    UIColorPtr m_tintColor;
    UIColorPtr m_titleTextColor;
    NSTextAlignment m_titleTextAlignment { NSTextAlignment::Center };
    UIFontPtr m_titleFont;
    UIColorPtr m_messageTextColor;
    NSTextAlignment m_messageTextAlignment { NSTextAlignment::Center };
    UIFontPtr m_messageFont;
    double m_messageLineSpacing { 3 };
    double m_buttonHeight { 50 };
    UIColorPtr m_progressTint;
    UIColorPtr m_trackTint;
    UIColorPtr m_progressLabelColor;
    UIFontPtr m_progressLabelFont;
    // Together with the line-break mode below, a label text too long for one line is cut at its
    // end with an ellipsis. Raise the limit for texts that have to be read in full.
    int m_progressLabelLines { 1 };
    NSTextAlignment m_progressLabelAlignment { NSTextAlignment::Center };
    NSLineBreakMode m_progressLabelLineBreak { NSLineBreakMode::ByTruncatingTail };
    // The default keeps a sheet's cancel button apart. Zero is more than a smaller gap, because
    // isCancelButtonSperateWithSelf then reports false.
    double m_cancelButtonOffsetY { 10 };
    UIColorPtr m_cancelBtnColor;
    UIColorPtr m_otherBtnColor;
    UIFontPtr m_cancelFont;
    UIFontPtr m_otherFont;

    // Text fields.
    TextFieldsSetupHandler m_textFieldsSetup;
    // Shared with the view tree, so a field in this list stays alive as long as the list holds it,
    // even if it has been removed from its parent view.
    std::vector<std::shared_ptr<JVAlertViewTextField>> m_textFields;
    UIColorPtr m_fieldsBackground;
    UIColorPtr m_fieldsTextColor;
    UIFontPtr m_fieldsFont;
    double m_fieldsHeight { 44 };
    NSTextAlignment m_fieldsAlignment { NSTextAlignment::Left };
    bool m_fieldsClearsOnBegin { false };
    bool m_fieldsAdjustsFont { false };
    double m_fieldsMinimumFontSize { 12 };
    UITextFieldViewMode m_fieldsClearButtonMode { UITextFieldViewMode::Never };
    bool m_buttonsEnabled { true };

    // Handlers.
    Handler m_willShow;
    Handler m_didShow;
    Handler m_willDismiss;
    Handler m_didDismiss;
    Handler m_screenTap;
    ActionHandler m_actionHandler;

    // State.
    bool m_showing { false };
    // An animated dismissal under way, and what it answers when it ends.
    bool m_dismissing { false };
    // Must be kept from the start of an animated dismissal to its end. Losing it would leave the
    // caller waiting for an answer that does not come.
    Completion m_dismissCompletion;
    bool m_initialized { false };
    bool m_exists { false };
    bool m_isShowInView { false };
    // Remembers whether the alert is registered for notifications, so that registering and
    // removing can be kept in pairs.
    bool m_observing { false };
    // Weak, so the alert does not prolong the life of the caller's view. Lock it before each use
    // and expect null once that view is gone.
    std::weak_ptr<UIView> m_showInView;
    double m_keyboardHeight { 0 };
    // The points up to m_cancelSepViewCenterHidden come in pairs, one centre for the shown and one
    // for the hidden state. A layout change has to update both halves of a pair, or the part would
    // move to or from an outdated place.
    CGPoint m_scrollViewCenterShowed;
    CGPoint m_scrollViewCenterHidden;
    CGPoint m_cancelButtonCenterShowed;
    CGPoint m_cancelButtonCenterHidden;
    CGPoint m_cancelSepViewCenterShowed;
    CGPoint m_cancelSepViewCenterHidden;
    std::vector<std::shared_ptr<UIButton>> m_alertBtns;

    // Views (alive from the first show until the dismissal finishes).
    std::shared_ptr<UIView> m_view;
    // The alert is the sole owner. This member also makes the class impossible to copy, so pass
    // alerts around as Ptr.
    std::unique_ptr<Views> m_views;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_messageLabel;
    std::shared_ptr<UIButton> m_cancelButton;
    std::shared_ptr<JVAlertViewController> m_viewController;
    // A window needs an owner to stay on screen, and this strong pointer is one. Resetting it
    // early would let the window go before the dismissal has finished.
    std::shared_ptr<JVAlertViewWindow> m_alertWindow;
};
