#pragma once
// A plain-text picture of a view tree for tests to read: one line per
// view, indented by depth, with its class, frame, text, identifier and
// whether it is hidden.
//
//   UIWindow (0 0; 375 812)
//     UILabel (24 24; 120 30) "Log in" #login_title
//     UIButton (24 192; 327 48) "Log in" #login_login hidden

#include <string>

class UIView;

class ViewTreeDump {
public:
    struct Options {
        // Skip hidden views and their subtrees.
        bool visibleOnly { false };
    };
    static std::string dump(const UIView& view, const Options& options);
    static std::string dump(const UIView& view) { return dump(view, Options {}); }
};
