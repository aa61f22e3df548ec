#pragma once
// The one reader of every server reply and every XML-like file of the program: the text between a
// start marker and an end marker. Replies are never parsed as a tree; each value is taken out by
// its markers. Attributes are read the same way, with `name="` as the start marker and `"` as the
// end marker.
//
// Rules, all comparisons exact and case-sensitive:
// - Empty data gives the empty text at once; the default is not applied then.
// - The value is the text after the first start marker, up to the first end marker after it, or
//   to the end of the data when no end marker follows.
// - No start marker: the value is empty.
// - An empty value gives the default (when the default is not empty).
// - Blanks around the value stay; no entity or escape is decoded.
// - With consume, the data loses everything up to and including the end marker, so repeated calls
//   walk through repeated elements one by one. When the end marker is missing, the value ran to the
//   end of the data, and consume leaves the data empty: a walk over a cut-off reply then ends instead
//   of reading the same element again and again.
#include <string>
#include <string_view>

namespace kestro {

// The walking form: consume moves the view on, so reading n elements one after another costs time in
// proportion to the length of the text, never to n times its length.
std::string GetBetweenTags(std::string_view startTag, std::string_view& data, std::string_view endTag,
                           bool consume, std::string_view defaultValue);

// The same for callers that hold the data in a string; consume removes the read part from it, which
// moves the rest of the string each time: walk long texts with the view form above.
std::string GetBetweenTags(std::string_view startTag, std::string& data, std::string_view endTag,
                           bool consume, std::string_view defaultValue);

// The plain read of most callers: first occurrence, data left as it is, empty default.
std::string GetBetweenTags(std::string_view startTag, std::string_view data, std::string_view endTag);

// The value as a view into the data, without a copy and without a default (an empty value is empty).
// Otherwise the same rules as GetBetweenTags.
std::string_view ViewBetweenTags(std::string_view startTag, std::string_view& data, std::string_view endTag,
                                 bool consume);

}  // namespace kestro
