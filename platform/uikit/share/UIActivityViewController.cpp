/*
 * Builds a bottom sheet from a list of Values and runs the action whose button is tapped.
 * viewDidLoad creates the controls and hides an action that has nothing to work on;
 * viewDidLayoutSubviews then stacks the visible ones, and the sheet's height follows from that.
 * Copying, saving and cancelling all close through finish, which acts on its first call only. A
 * copy without text or a save that meets an error returns before finish, so the sheet stays up and
 * the completion handler is not called.
 */
#include "platform/uikit/share/UIActivityViewController.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/XDGUserDirectory.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controllers/UIViewControllerTransitioning.h"
#include "platform/uikit/pasteboard/UIPasteboard.h"

JV_REGISTER_CLASS(UIActivityViewController);

namespace {

constexpr const char* kDomain = "UIActivityErrorDomain";
constexpr double kRowHeight = 50;

// Picks the extension from the leading bytes, PNG or JPEG signature, and not from any name. The
// size tests come first so that short or empty data is not read past its end and falls through to
// ".bin".
std::string extensionOf(const Bytes& b)
{
    if (b.size() >= 4 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G')
        return ".png";
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return ".jpg";
    return ".bin";
}

// "name.ext", else "name 2.ext", "name 3.ext", ...: an existing file is never replaced.
std::filesystem::path freeName(const std::filesystem::path& folder, const std::string& stem, const std::string& ext)
{
    std::error_code ec;
    for (int n = 1;; ++n) {
        // The number goes between stem and extension: with "report.txt" and "report 2.txt"
        // present, the result is "report 3.txt".
        auto candidate = folder / (n == 1 ? stem + ext : stem + " " + std::to_string(n) + ext);
        if (!std::filesystem::exists(candidate, ec))
            return candidate;
    }
}

std::shared_ptr<UIButton> sheetButton(const std::string& title, const char* identifier)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::colorWithHex(0x007AFF), UIControlStateNormal);
    button->setBackgroundColor(UIColor::whiteColor());
    button->setAccessibilityIdentifier(identifier);
    return button;
}

} // namespace

UIActivityViewController::UIActivityViewController(Value::Array activityItems) : m_items(std::move(activityItems))
{
    // The screen below stays visible under the dimmed backdrop.
    setModalPresentationStyle(UIModalPresentationStyle::OverFullScreen);
}

// Empty strings are left out here, so they add no blank line to the summary or the pasteboard, and
// a sheet holding nothing else hides its Copy button.
std::vector<std::string> UIActivityViewController::texts() const
{
    std::vector<std::string> out;
    for (const auto& item : m_items)
        if (item.isString() && !item.stringValue().empty())
            out.push_back(item.stringValue());
    return out;
}

bool UIActivityViewController::hasFiles() const
{
    // The same test counts the files in viewDidLoad and picks the branches in saveToFolder. A new
    // kind of file item has to be added in all three places, or the button, the summary and the
    // saved files disagree.
    return std::any_of(m_items.begin(), m_items.end(),
        [](const Value& item) { return item.isData() || (item.isDictionary() && item["file"].isString()); });
}

std::filesystem::path UIActivityViewController::saveFolder() const
{
    return m_saveFolder.empty() ? XDGUserDirectory::downloads() : m_saveFolder;
}

void UIActivityViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    // The controller owns the buttons, so their handlers hold it weakly; a strong reference would
    // close a cycle.
    std::weak_ptr<UIActivityViewController> weak = sharedFromThis<UIActivityViewController>();
    // Turns a member function without arguments or result into a button handler. saveToFolder
    // returns a Result and does not fit, so it gets a lambda of its own below.
    auto on = [weak](void (UIActivityViewController::*action)()) {
        return [weak, action](UIControl&) {
            if (auto self = weak.lock())
                ((*self).*action)();
        };
    };

    m_sheet = std::make_shared<UIView>();
    m_sheet->setBackgroundColor(UIColor::colorWithWhite(0.94));
    root->addSubview(m_sheet);

    std::string summary;
    for (const auto& text : texts())
        summary += (summary.empty() ? "" : "\n") + text;
    std::size_t files = std::count_if(m_items.begin(), m_items.end(),
        [](const Value& item) { return item.isData() || (item.isDictionary() && item["file"].isString()); });
    // Texts come first and the file count last: the items "a", "b" and one picture give the lines
    // "a", "b" and "1 file".
    if (files > 0)
        summary += (summary.empty() ? "" : "\n") + std::to_string(files) + (files == 1 ? " file" : " files");
    m_summary = std::make_shared<UILabel>();
    m_summary->setText(summary.empty() ? "Nothing to share" : summary);
    m_summary->setNumberOfLines(3);
    m_summary->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
    m_summary->setFont(UIFont::systemFontOfSize(14));
    m_summary->setTextColor(UIColor::colorWithWhite(0.3));
    m_sheet->addSubview(m_summary);

    m_copy = sheetButton("Copy", "share_copy");
    m_copy->addTarget(on(&UIActivityViewController::copyToPasteboard), UIControlEventTouchUpInside);
    m_copy->setHidden(texts().empty());
    m_sheet->addSubview(m_copy);

    m_save = sheetButton("Save to Folder", "share_save");
    m_save->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            (void)self->saveToFolder();
    }, UIControlEventTouchUpInside);
    m_save->setHidden(!hasFiles());
    m_sheet->addSubview(m_save);

    m_cancel = sheetButton("Cancel", "share_cancel");
    m_cancel->addTarget(on(&UIActivityViewController::cancel), UIControlEventTouchUpInside);
    m_sheet->addSubview(m_cancel);
}

void UIActivityViewController::viewDidLayoutSubviews()
{
    UIViewController::viewDidLayoutSubviews();
    // The controls exist only once viewDidLoad has run; m_sheet stands for all of them.
    if (!m_sheet)
        return;
    CGRect b = view()->bounds();
    // y runs down the sheet and ends as its height. With both actions shown it goes 12, 84, 135,
    // 186, 194 and then 264; a hidden button takes no room, which leaves 213.
    double y = 12;
    m_summary->setFrame(CGRect::make(16, y, b.width() - 32, 60));
    y += 72;
    for (auto& button : { m_copy, m_save }) {
        if (button->isHidden())
            continue;
        button->setFrame(CGRect::make(0, y, b.width(), kRowHeight));
        y += kRowHeight + 1;
    }
    y += 8;
    m_cancel->setFrame(CGRect::make(0, y, b.width(), kRowHeight));
    y += kRowHeight + 20;
    // Set last because the height is known only after stacking; the sheet is placed against the
    // bottom edge.
    m_sheet->setFrame(CGRect::make(0, b.height() - y, b.width(), y));
}

void UIActivityViewController::copyToPasteboard()
{
    std::string joined;
    for (const auto& text : texts())
        joined += (joined.empty() ? "" : "\n") + text;
    if (joined.empty())
        return;
    UIPasteboard::generalPasteboard().setString(joined);
    finish(UIActivityTypeCopyToPasteboard, true);
}

// Works through the items in order and stops at the first failure. Files written before it stay on
// disk, but m_saved keeps its earlier value. Plain texts are skipped.
Result<std::vector<std::filesystem::path>> UIActivityViewController::saveToFolder()
{
    auto folder = saveFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::vector<std::filesystem::path> written;
    // Counts byte items only: a text, a PNG and a JPEG are saved as "Shared 1.png" and "Shared
    // 2.jpg". If the first name is taken, freeName makes it "Shared 1 2.png".
    int n = 0;
    for (const auto& item : m_items) {
        if (item.isData()) {
            auto target = freeName(folder, "Shared " + std::to_string(++n), extensionOf(item.dataValue()));
            if (auto status = NSFileManager::writeAtomically(target.string(), item.dataValue()); !status)
                return std::unexpected(status.error());
            written.push_back(target);
        } else if (item.isDictionary() && item["file"].isString()) {
            std::filesystem::path source = item["file"].stringValue();
            // Only the file's own name is kept, so the copy stays in the chosen folder.
            std::string name = source.filename().string();
            // A path that ends in a slash has an empty filename, and a path may also end in a dot
            // name; neither names a file to copy.
            if (name.empty() || name == "." || name == "..")
                return makeError(kDomain, 2, "The file cannot be shared");
            // Only the last extension is split off, so a second "notes.tar.gz" becomes "notes.tar
            // 2.gz".
            auto target = freeName(folder, std::filesystem::path(name).stem().string(),
                std::filesystem::path(name).extension().string());
            // With copy_options::none an existing target is an error, so a file that appears after
            // freeName looked is reported and not overwritten.
            std::filesystem::copy_file(source, target, std::filesystem::copy_options::none, ec);
            if (ec)
                return makeError(kDomain, 1, "The file could not be saved: " + ec.message());
            written.push_back(target);
        }
    }
    // Stored before finish, so the completion handler can already read savedFiles(). A save that
    // wrote nothing finishes as not completed.
    m_saved = written;
    finish(UIActivityTypeSaveToFolder, !written.empty());
    return written;
}

void UIActivityViewController::cancel() { finish("", false); }

void UIActivityViewController::finish(const std::string& type, bool completed)
{
    if (m_finished)
        return;
    // Set before the dismissal starts, so a second tap while the sheet is leaving has no effect.
    m_finished = true;
    auto keep = sharedFromThis<UIActivityViewController>();
    // The callback holds copies of the handler and its arguments, so it runs after the dismissal
    // without touching the controller.
    auto handler = completionWithItemsHandler;
    dismissViewControllerAnimated(true, [handler, type, completed] {
        if (handler)
            handler(type, completed);
    });
}
