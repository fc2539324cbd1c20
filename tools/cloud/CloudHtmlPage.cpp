#include "tools/cloud/CloudHtmlPage.h"

namespace CloudHtmlPage {

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string page(const std::string& title, const std::string& body)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\">"
           "<title>"
        + title + "</title><style>body{font-family:sans-serif;margin:16px;color:#22242c}h1{font-size:20px}"
                  "a{display:block;margin:12px 0;color:#2374cc}</style></head><body><h1>"
        + title + "</h1>" + body + "</body></html>";
}

} // namespace CloudHtmlPage
