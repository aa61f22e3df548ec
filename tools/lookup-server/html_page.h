#pragma once
// The lookup server's web pages: plain HTML, every value shown escaped.
#include <string>
#include <string_view>

#include "lookup_service.h"

namespace kestro::lookup {

// The text with &, <, >, " and ' written as character references, safe inside an element or a
// quoted attribute.
std::string HtmlEscape(std::string_view text);

// A whole page: the title (escaped) as its title and first heading, then the body as given.
ServiceReply HtmlPage(const std::string& title, const std::string& body);

}  // namespace kestro::lookup
