#pragma once
// UIPasteboard: the general pasteboard's text. The app keeps the text in
// process; a desktop clipboard can be attached behind `Backend`, so what the
// user copies here reaches other programs and the other way round. Reading
// the text is private to the user: callers that hand it to outside content
// (a web page) ask the user first.
//
//   UIPasteboard::generalPasteboard().setString("123 456");
//   UIPasteboard::generalPasteboard().string();    // "123 456"
//
// Thread-safety: any thread; the text and its change count sit behind a lock.

#include <memory>
#include <mutex>
#include <optional>
#include <string>

class UIPasteboard {
public:
    // A desktop clipboard the pasteboard mirrors. `read` answers nullopt when
    // the clipboard holds no text.
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual std::optional<std::string> read() = 0;
        virtual void write(const std::optional<std::string>& text) = 0;
    };

    static UIPasteboard& generalPasteboard();

    // The text, or nullopt when the pasteboard holds none.
    std::optional<std::string> string() const;
    // nullopt clears the text.
    void setString(std::optional<std::string> text);
    bool hasStrings() const { return string().has_value(); }
    // Grows by one at every change, so a reader can tell a new copy from an old one.
    long changeCount() const;

    // Installs (or with nullptr removes) the desktop clipboard.
    void setBackend(std::shared_ptr<Backend> backend);

private:
    mutable std::mutex m_lock;
    std::optional<std::string> m_text;
    long m_changeCount { 0 };
    std::shared_ptr<Backend> m_backend;
};
