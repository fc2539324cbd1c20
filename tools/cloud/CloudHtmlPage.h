#pragma once
// CloudHtmlPage: the plain pages the local cloud serves to the app's web
// container, and the escaping of what a page repeats from a request or the
// store.
//
//   reply.body = CloudHtmlPage::page("Orders", "<p>" + CloudHtmlPage::escaped(name) + "</p>");

#include <string>

namespace CloudHtmlPage {

std::string escaped(const std::string& text);
// A whole document titled `title` (shown as its heading too) around `body`.
std::string page(const std::string& title, const std::string& body);

} // namespace CloudHtmlPage
