#include "user_definitions_check.h"

#include <algorithm>
#include <cstddef>

#include "interfacing/definition_key_warnings.h"
#include "common/tags.h"
#include "common/text_case.h"
#include "interfacing/interface_defs.h"
#include "interfacing/user_definition_warnings.h"

namespace kestro::tool {

namespace {

// The elements of a record, in the order the reader takes them.
const char* const kElements[] = {"ID", "Desc", "WindowDef", "def"};
constexpr int kElementCount = 4;

struct Tag {
    std::size_t at;
    int element;
    bool end;
};

std::string TagText(const Tag& t) { return t.end ? EndTag(kElements[t.element]) : StartTag(kElements[t.element]); }

// Every start and end tag of the record elements, in the order they stand in the text.
std::vector<Tag> TagsOf(std::string_view text) {
    std::vector<Tag> tags;
    for (int e = 0; e < kElementCount; ++e) {
        for (const bool end : {false, true}) {
            const std::string marker = end ? EndTag(kElements[e]) : StartTag(kElements[e]);
            for (std::size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker, at + 1))
                tags.push_back({at, e, end});
        }
    }
    std::sort(tags.begin(), tags.end(), [](const Tag& a, const Tag& b) { return a.at < b.at; });
    return tags;
}

bool HasTagAfter(const std::vector<Tag>& tags, std::size_t from, int element, bool end) {
    return std::any_of(tags.begin() + static_cast<std::ptrdiff_t>(from), tags.end(),
                       [&](const Tag& t) { return t.element == element && t.end == end; });
}

// What is wrong with the record whose tags run from first to last (exclusive), the record's <ID>
// first: empty when it holds the four elements in order, each closed.
std::string RecordProblem(const std::vector<Tag>& tags, std::size_t first, std::size_t last) {
    for (std::size_t k = 0; k < 2 * kElementCount; ++k) {
        const int element = static_cast<int>(k / 2);
        const bool end = k % 2 == 1;
        const std::size_t i = first + k;
        if (i < last && tags[i].element == element && tags[i].end == end) continue;
        const std::string name = kElements[element];
        if (end) {
            return "<" + name + "> has no </" + name + ">: the program reads it on " +
                   (HasTagAfter(tags, i, element, true) ? "to the next </" + name + ">, into the records after it"
                                                        : std::string("to the end of the file"));
        }
        return "it has no <" + name + ">: the program " +
               (HasTagAfter(tags, i, element, false) ? "takes the <" + name + "> of a record after it for it"
                                                     : std::string("reads it without one"));
    }
    if (first + 2 * kElementCount < last) {
        // The reader looks for the next <ID> first, and finds that of the record after this one.
        return TagText(tags[first + 2 * kElementCount]) + " after its </def>: a record without <ID>, which the program " +
               (last < tags.size() ? "skips" : "reads without an ID");
    }
    return "";
}

// The first window condition is compared as written with the window's texts in upper case.
std::string LowerCaseConditionProblem(const std::string& windowDef) {
    const std::string first = windowDef.substr(0, windowDef.find(','));
    const std::string upper = UpperCaseText(first);
    if (upper == first) return "";
    return "its window condition \"" + first +
           "\" holds lower-case letters, and the window's texts are compared in upper case: it never matches "
           "(write \"" + upper + "\")";
}

}  // namespace

bool IsUserDefinitionsText(std::string_view text) {
    if (text.find("<DefinitionsVersion>") != std::string_view::npos || text.find("<DefData>") != std::string_view::npos)
        return false;
    return std::any_of(std::begin(kElements), std::end(kElements),
                       [&](const char* e) { return text.find(StartTag(e)) != std::string_view::npos; });
}

UserDefinitionsCheck CheckUserDefinitions(std::string_view text) {
    UserDefinitionsCheck check;

    // The records as written: each from its <ID> to the next.
    const std::vector<Tag> tags = TagsOf(text);
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (tags[i].element == 0 && !tags[i].end) starts.push_back(i);
    }
    const std::size_t firstId = starts.empty() ? tags.size() : starts.front();
    for (std::size_t i = 0; i < firstId; ++i) {
        if (tags[i].end) continue;  // an end tag without its start tag is never looked for
        check.warnings.push_back(starts.empty() ? std::string("its records have no <ID>: the program reads them without an ID")
                                                : "before the first <ID>: " + TagText(tags[i]) +
                                                      " of a record without <ID>, which the program skips");
        break;
    }
    for (std::size_t r = 0; r < starts.size(); ++r) {
        const std::size_t first = starts[r];
        const std::size_t last = r + 1 < starts.size() ? starts[r + 1] : tags.size();
        std::string name = "record " + std::to_string(r + 1);
        if (first + 1 < last && tags[first + 1].element == 0 && tags[first + 1].end) {
            const std::size_t valueAt = tags[first].at + TagText(tags[first]).size();
            name += " (ID " + std::string(text.substr(valueAt, tags[first + 1].at - valueAt)) + ")";
        }
        if (r == static_cast<std::size_t>(kUserSlots)) {
            check.warnings.push_back(name + " and after: the program reads the first " + std::to_string(kUserSlots) +
                                     " records of the file only");
            break;
        }
        const std::string problem = RecordProblem(tags, first, last);
        if (!problem.empty()) check.warnings.push_back(name + ": " + problem);
    }

    // The definitions as the program reads them: those with a definition string are matched.
    for (const DefinitionRecord& record : ReadDefinitionRecords(text, static_cast<std::size_t>(kUserSlots))) {
        if (record.def.empty()) continue;
        ++check.definitions;
        const std::string name = "definition " + record.id + " (" + record.desc + "): ";
        const std::string lowerCase = LowerCaseConditionProblem(record.windowDef);
        if (!lowerCase.empty()) check.warnings.push_back(name + lowerCase);
        for (const std::string& w : UserDefinitionWarnings(record.windowDef, record.def)) check.warnings.push_back(name + w);
        for (const std::string& w : DefinitionKeyWarnings(record.def)) check.warnings.push_back(name + w);
    }
    return check;
}

}  // namespace kestro::tool
