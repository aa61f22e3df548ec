// The tag reader every reply and file goes through, with every flag: start marker, data, end marker
// and default come from the input, consume on or off; each form must follow the written rules.
#include <string>
#include <string_view>

#include "common/tags.h"
#include "fuzz_input.h"
#include "fuzz_target.h"

KESTRO_FUZZ_TARGET(get_between_tags) {
    const auto parts = kestro::fuzz::SplitInput(kestro::fuzz::InputText(data, size), 4);
    const std::string& startTag = parts[0];
    const std::string& endTag = parts[1];
    const std::string& defaultValue = parts[2];
    const std::string& text = parts[3];

    for (const bool consume : {false, true}) {
        std::string_view expectedRest = text;
        const std::string_view plain = kestro::fuzz::PlainBetweenTags(startTag, expectedRest, endTag, consume);
        const std::string expected = text.empty() ? std::string() : std::string(plain.empty() ? defaultValue : plain);

        std::string_view view = text;
        FUZZ_CHECK_EQ(kestro::GetBetweenTags(startTag, view, endTag, consume, defaultValue), expected);
        FUZZ_CHECK_EQ(view, expectedRest);

        std::string owned = text;
        FUZZ_CHECK_EQ(kestro::GetBetweenTags(startTag, owned, endTag, consume, defaultValue), expected);
        FUZZ_CHECK_EQ(owned, expectedRest);

        std::string_view raw = text;
        const std::string_view value = kestro::ViewBetweenTags(startTag, raw, endTag, consume);
        FUZZ_CHECK_EQ(value, plain);
        FUZZ_CHECK_EQ(raw, expectedRest);
        // The view lies inside the data.
        FUZZ_CHECK(value.empty() || (value.data() >= text.data() && value.data() + value.size() <= text.data() + text.size()));
    }
    FUZZ_CHECK_EQ(kestro::GetBetweenTags(startTag, std::string_view(text), endTag),
                  [&] { std::string_view d = text; return std::string(kestro::fuzz::PlainBetweenTags(startTag, d, endTag, false)); }());

    // Walking a text to its end takes each element once and always ends.
    std::string_view walk = text;
    std::size_t steps = 0;
    while (!kestro::ViewBetweenTags(startTag, walk, endTag, true).empty()) {
        ++steps;
        FUZZ_CHECK(steps <= text.size() + 1);
    }

    // A value holding no tag characters written into a file of ours reads back as it was.
    kestro::ElementFile file("data", "   ");
    file.Add("Value", defaultValue);
    if (!kestro::HoldsTagCharacters(defaultValue)) {
        FUZZ_CHECK(file.Refused().empty());
        const std::string written = file.Text();
        if (!defaultValue.empty()) FUZZ_CHECK_EQ(kestro::ElementValue(written, "Value"), defaultValue);
    } else {
        FUZZ_CHECK(file.Refused().size() == 1);
    }
    return 0;
}
