/*
 * Builds the HTML replies of the account and home pages. HtmlEscape makes text safe to place
 * inside an element or a quoted attribute, and HtmlPage escapes the title into a complete page,
 * adding headers that stop caching, framing and outside content.
 */
#include "html_page.h"

namespace kestro::lookup {

std::string HtmlEscape(std::string_view text) {
    std::string out;
    // The output is at least as long as the input, and longer for each special character: "a<b"
    // becomes "a&lt;b", six characters from three.
    out.reserve(text.size());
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

ServiceReply HtmlPage(const std::string& title, const std::string& body) {
    ServiceReply r;
    r.contentType = "text/html; charset=utf-8";
    const std::string t = HtmlEscape(title);
    // Only the title is escaped here; the body goes in as given, so callers must escape every
    // value they put into it.
    r.body = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
             "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" + t +
             "</title></head>\n<body>\n<main>\n<h1>" + t + "</h1>\n" + body + "</main>\n</body></html>\n";
    // The pages hold an account's figures: not kept by the browser or a proxy, and shown in no frame.
    r.headers.emplace_back("Cache-Control", "no-store");
    r.headers.emplace_back("X-Frame-Options", "DENY");
    // Blocks every script, style and image the page might load, and lets its forms post only to
    // this server's own origin.
    r.headers.emplace_back("Content-Security-Policy", "default-src 'none'; form-action 'self'; frame-ancestors 'none'");
    return r;
}

}  // namespace kestro::lookup
