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
#include <vector>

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

// The tags of the element of that name: <name> and </name>.
std::string StartTag(std::string_view name);
std::string EndTag(std::string_view name);

// The value of the element <name>...</name>: the plain read with the element's own tags.
std::string ElementValue(std::string_view data, std::string_view name);
// The value of the attribute name="...": the plain read with `name="` and `"` as the markers.
std::string AttributeValue(std::string_view data, std::string_view name);

// True when the value holds "<" or ">". Written into one of our files, such a value could end its
// element early or pass for another element (an e-mail address holding "<CO_Password>..." would set
// the password once the file is read again); no escape is decoded when the files are read, here or
// by earlier installations.
bool HoldsTagCharacters(std::string_view value);

// A file of our own (License.xml, ProgramIdentity.xml, HotKey.xml) as its readers take it apart:
// the root element around one element a line, every line ended by CR LF, the element lines
// indented as asked, the values as they are. A value holding "<" or ">" is refused: its line is
// left out and Refused names its element, so that the caller keeps the old file instead.
class ElementFile {
public:
    ElementFile(std::string_view root, std::string_view indent) : root_(root), indent_(indent) {}

    void Add(std::string_view name, std::string_view value);
    // The elements whose values were refused, in the order added; empty when every value was taken.
    const std::vector<std::string>& Refused() const { return refused_; }
    // The whole file.
    std::string Text() const;

private:
    std::string root_;
    std::string indent_;
    std::string lines_;
    std::vector<std::string> refused_;
};

// The value as a view into the data, without a copy and without a default (an empty value is empty).
// Otherwise the same rules as GetBetweenTags.
std::string_view ViewBetweenTags(std::string_view startTag, std::string_view& data, std::string_view endTag,
                                 bool consume);

}  // namespace kestro
