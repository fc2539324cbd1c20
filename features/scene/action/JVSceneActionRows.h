#pragma once
// JVSceneActionRows: the list the action pickers draw their rows into, a
// scroll view of white rows under the navigation bar: a title, an optional
// second line or right text, and an arrow or a tick. The pickers rebuild
// it whole after each change, as their tables would be reloaded.
//
//   m_rows = std::make_shared<JVSceneActionRows>(view(), JV_NaviBarHeight());
//   m_rows->clear();
//   m_rows->add({ .title = "Lamp", .identifier = "setaction_devicelist_item", .tap = [weak] { ... } });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UIScrollView;
class UIControl;
class UIView;

class JVSceneActionRows {
public:
    enum class Mark { Arrow, Ticked, Unticked, None };
    struct Row {
        std::string title;
        std::string subtitle;
        std::string rightText;
        std::string identifier;
        Mark mark { Mark::Arrow };
        double height { 56 };
        double alpha { 1 };
        // "#RRGGBB": a round swatch before the arrow.
        std::string swatch;
        std::string subtitleColor;
        // The subtitle takes as many lines as it needs, title and subtitle
        // centred together (else one line under a centred title).
        bool subtitleWraps { false };
        // A picture before the title (a URL or a bundle image name), and the
        // bundle picture shown while a URL loads or when it has none.
        std::string iconUrl;
        std::string iconPlaceholder;
        // A small grey note after the title ("Offline").
        std::string badge;
        std::function<void()> tap;
    };

    JVSceneActionRows(const std::shared_ptr<UIView>& parent, double top, double bottomInset = 0);

    void clear();
    std::shared_ptr<UIView> add(const Row& row);
    // A grey text line between rows (a section's header).
    void addHeader(const std::string& text);
    // The picture and text of an empty list, filling the rest of the list.
    void addEmpty(const std::string& text);
    std::shared_ptr<UIScrollView> scrollView() const { return m_scroll; }
    std::size_t count() const { return m_views.size(); }

private:
    std::shared_ptr<UIScrollView> m_scroll;
    std::vector<std::shared_ptr<UIView>> m_views;
    double m_y { 0 };
};
