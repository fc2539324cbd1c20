#pragma once
// UIActivityViewController: the share sheet of this desktop. It slides up
// from the bottom with what it was given and offers only actions that
// stay on this machine:
//   - "Copy" (UIActivityTypeCopyToPasteboard): the texts and links, one a
//     line, onto the general pasteboard;
//   - "Save to Folder" (UIActivityTypeSaveToFolder): every picture or file
//     written into the save folder (the user's Downloads folder unless
//     set) under a name of its own ("Shared <n>.png", ".jpg" or ".bin" by
//     content, or the file's own name), never over an existing file;
//   - "Cancel".
// Nothing it does runs a program or opens an address. Items are Values: a
// string is a text or a link, Bytes are a picture's or a file's bytes, and
// {"file": path} is a file to copy.
//
//   auto sheet = std::make_shared<UIActivityViewController>(items);
//   sheet->completionWithItemsHandler = [](const std::string& type, bool completed) { ... };
//   top->presentViewController(sheet, true);
//
// The buttons carry the accessibility identifiers "share_copy",
// "share_save" and "share_cancel".
//
// Thread-safety: main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/controllers/UIViewController.h"

class UIButton;
class UILabel;
class UIView;

inline constexpr const char* UIActivityTypeCopyToPasteboard = "com.apple.UIKit.activity.CopyToPasteboard";
inline constexpr const char* UIActivityTypeSaveToFolder = "UIActivityTypeSaveToFolder";

class UIActivityViewController : public UIViewController {
    JV_CLASS(UIActivityViewController, UIViewController)
public:
    explicit UIActivityViewController(Value::Array activityItems = {});

    const Value::Array& activityItems() const { return m_items; }
    std::vector<std::string> texts() const;
    bool hasFiles() const;

    // Where "Save to Folder" writes; the Downloads folder unless set.
    std::filesystem::path saveFolder() const;
    void setSaveFolder(std::filesystem::path folder) { m_saveFolder = std::move(folder); }
    // The files the last save wrote.
    const std::vector<std::filesystem::path>& savedFiles() const { return m_saved; }

    // Called once, with the activity that ran (empty on cancel) and whether it completed.
    std::function<void(const std::string& activityType, bool completed)> completionWithItemsHandler;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void copyToPasteboard();
    // The files written, or the error of the first that failed.
    Result<std::vector<std::filesystem::path>> saveToFolder();
    void cancel();

private:
    void finish(const std::string& type, bool completed);

    Value::Array m_items;
    std::filesystem::path m_saveFolder;
    std::vector<std::filesystem::path> m_saved;
    std::shared_ptr<UIView> m_sheet;
    std::shared_ptr<UILabel> m_summary;
    std::shared_ptr<UIButton> m_copy;
    std::shared_ptr<UIButton> m_save;
    std::shared_ptr<UIButton> m_cancel;
    bool m_finished { false };
};
