/*
 * Tests GetBetweenTags, which returns the text after the first start tag up to the next end tag
 * and, when asked to consume, cuts the string_view or std::string it was given down to what
 * follows. A table fixes the rules for both argument forms. A long walk checks that consuming a
 * view stays in the same buffer, and random texts compare the function with a direct
 * std::string::find reading. ElementValue, AttributeValue and the ElementFile writer are checked
 * for round trips and refused values.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/tags.h"

namespace kestro {
namespace {

// One row serves both the view and the string form; dataAfter is what the data must equal after
// the call.
struct TagCase {
    const char* name;
    std::string data;
    std::string startTag;
    std::string endTag;
    bool consume;
    std::string defaultValue;
    std::string value;      // expected result
    std::string dataAfter;  // expected data after the call
};

// The rows fix these rules: an absent start tag or an empty element yields the default, and a
// missing end tag yields everything after the start tag. With consume, the data is cut to what
// follows the end tag, or to nothing when there is none. Empty data yields "" even when a default
// is given.
const TagCase kTagCases[] = {
    {"consume takes the first element and what precedes it", "x<a>1</a><a>2</a>", "<a>", "</a>", true, "",
     "1", "<a>2</a>"},
    {"without consume the data stays", "x<a>1</a><a>2</a>", "<a>", "</a>", false, "", "1",
     "x<a>1</a><a>2</a>"},
    {"missing end tag gives the whole remainder", "<a>tail end", "<a>", "</a>", false, "", "tail end",
     "<a>tail end"},
    {"missing end tag with consume uses up the data", "<a>tail end", "<a>", "</a>", true, "", "tail end",
     ""},
    {"empty element gives the default", "<n></n>", "<n>", "</n>", false, "0", "0", "<n></n>"},
    {"empty element with empty default is empty", "<n></n>", "<n>", "</n>", false, "", "", "<n></n>"},
    {"empty data ignores the default", "", "<n>", "</n>", true, "0", "", ""},
    {"absent tag gives the default and consumes nothing", "<m>5</m>", "<n>", "</n>", true, "0", "0",
     "<m>5</m>"},
    {"tags are case-sensitive", "<confirm>Yes</confirm>", "<Confirm>", "</Confirm>", false, "", "", 
     "<confirm>Yes</confirm>"},
    {"attribute read with name-equals-quote", "<record city=\"Manhattan\" state=\"NY\">", "city=\"", "\"",
     false, "", "Manhattan", "<record city=\"Manhattan\" state=\"NY\">"},
    {"blanks and entities stay as they are", "<a>  x &amp; y </a>", "<a>", "</a>", false, "",
     "  x &amp; y ", "<a>  x &amp; y </a>"},
    {"end tag is searched after the start tag", "</a>-<a>v</a>", "<a>", "</a>", true, "", "v", ""},
};

TEST(GetBetweenTags, FollowsTheReadingRules) {
    for (const auto& c : kTagCases) {
        // The same row runs through a string_view and then a std::string, so both forms must agree
        // on the value and on the data left behind.
        std::string_view view = c.data;
        EXPECT_EQ(GetBetweenTags(c.startTag, view, c.endTag, c.consume, c.defaultValue), c.value)
            << c.name;
        EXPECT_EQ(view, c.dataAfter) << c.name << " (view)";

        std::string text = c.data;
        EXPECT_EQ(GetBetweenTags(c.startTag, text, c.endTag, c.consume, c.defaultValue), c.value)
            << c.name << " (string)";
        EXPECT_EQ(text, c.dataAfter) << c.name << " (string)";
    }
}

// 20000 elements are consumed one by one, each time checking that the remainder still ends where
// the original buffer ends.
TEST(GetBetweenTags, ConsumeWalksRepeatedElementsInPlace) {
    std::string text = "x";
    const int kElements = 20000;
    for (int i = 0; i < kElements; ++i) text += "<a>" + std::to_string(i) + "</a>";
    const std::string_view whole = text;
    std::string_view data = whole;
    for (int i = 0; i < kElements; ++i) {
        ASSERT_EQ(GetBetweenTags("<a>", data, "</a>", true, ""), std::to_string(i));
        // The rest is a view into the same buffer, so walking never copies the remaining text.
        ASSERT_EQ(data.data() + data.size(), whole.data() + whole.size());
    }
    // Once every element is consumed the data is empty, and empty data returns "" rather than the
    // default "none", as in the empty-data row.
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(GetBetweenTags("<a>", data, "</a>", true, "none"), "");
}

// Texts that are mostly markup, with tags near and far from the start, checked against a plain
// reading of the rules with std::string::find.
TEST(GetBetweenTags, AgreesWithAPlainReadingOfTheRules) {
    // A fixed seed replays the same 20000 texts on every run, so a failure repeats. The small
    // alphabet makes tags turn up by chance often.
    std::mt19937 random(20240611);
    const std::string alphabet = "<>/aD d";
    auto randomText = [&](std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        return text;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::string data = randomText(random() % 120);
        // Tags are 1 to 4 characters long and never empty.
        const std::string startTag = randomText(1 + random() % 4);
        const std::string endTag = randomText(1 + random() % 4);
        const bool consume = random() % 2 == 0;

        std::string value;
        std::string after = data;
        const std::size_t start = data.find(startTag);
        // In the reference reading, empty data or an absent start tag gives "" and leaves the data
        // whole even with consume. Because the default is "", absent and empty elements give the
        // same result.
        if (!data.empty() && start != std::string::npos) {
            const std::string remainder = data.substr(start + startTag.size());
            const std::size_t end = remainder.find(endTag);
            // substr with npos takes the whole remainder, which is the missing-end-tag rule.
            value = remainder.substr(0, end);
            // Example: data "d<a>b/" with start "<a>" and end "/" gives remainder "b/" and end 1,
            // so the value is "b" and after is "".
            if (consume) after = end == std::string::npos ? "" : remainder.substr(end + endTag.size());
        }
        std::string_view view = data;
        ASSERT_EQ(GetBetweenTags(startTag, view, endTag, consume, ""), value)
            << "data '" << data << "' tags '" << startTag << "' '" << endTag << "'";
        ASSERT_EQ(view, after) << "data '" << data << "' tags '" << startTag << "' '" << endTag << "'";
    }
}

// The three-argument call reads without consuming, and a missing tag gives an empty string; the
// second COID is never reached.
TEST(GetBetweenTags, PlainReadTakesTheFirstOccurrence) {
    const std::string reply = "<Confirm>Yes</Confirm><COID>12</COID><COID>13</COID>";
    EXPECT_EQ(GetBetweenTags("<COID>", reply, "</COID>"), "12");
    EXPECT_EQ(GetBetweenTags("<Missing>", reply, "</Missing>"), "");
}

// ElementValue matches names case-sensitively: <Town> is passed over and the <town> value comes
// back with its blanks. An unknown name gives "".
TEST(ElementValue, ReadsElementsAndAttributesByName) {
    const std::string record = "<record city=\"Manhattan\"><Town>x</Town><town> Reading </town></record>";
    EXPECT_EQ(ElementValue(record, "town"), " Reading ");
    EXPECT_EQ(ElementValue(record, "county"), "");
    EXPECT_EQ(AttributeValue(record, "city"), "Manhattan");
    EXPECT_EQ(AttributeValue(record, "state"), "");
}

// Our files take every value their reader gives back unchanged, and refuse a value that could end
// its element early or pass for another one.
TEST(ElementFile, WritesWhatItsReaderTakesBackAndRefusesTagCharacters) {
    const struct {
        const char* name;
        std::string value;
        bool refused;
    } cases[] = {
        {"plain", "Reading", false},
        {"empty", "", false},
        {"ampersand and quotes", "Smith & Sons \"Ltd\"", false},
        {"blanks around", "  RG1 1AA ", false},
        {"beyond ASCII", "Caf\xC3\xA9", false},
        {"less than", "a < b", true},
        {"greater than", "a > b", true},
        {"its own end tag", "x</CO_TOWN>", true},
        {"another element", "<CO_Password>41</CO_Password>", true},
    };
    for (const auto& c : cases) {
        // A fresh file per case with root element data and a three-space indent; the expected
        // lines end in CR LF.
        ElementFile file("data", "   ");
        file.Add("CO_TOWN", c.value);
        file.Add("COID", "7");
        const std::string text = file.Text();
        // A refused value drops only its own element: its name appears in Refused() and COID is
        // still written.
        if (c.refused) {
            EXPECT_EQ(file.Refused(), std::vector<std::string>{"CO_TOWN"}) << c.name;
            EXPECT_EQ(text, "<data>\r\n   <COID>7</COID>\r\n</data>\r\n") << c.name;
        } else {
            EXPECT_TRUE(file.Refused().empty()) << c.name;
            EXPECT_EQ(text, "<data>\r\n   <CO_TOWN>" + c.value + "</CO_TOWN>\r\n   <COID>7</COID>\r\n</data>\r\n")
                << c.name;
            // Accepted values, with ampersands and quotes written as they are, come back unchanged
            // through ElementValue.
            EXPECT_EQ(ElementValue(text, "CO_TOWN"), c.value) << c.name;
        }
        EXPECT_EQ(ElementValue(text, "COID"), "7") << c.name;
    }
}

}  // namespace
}  // namespace kestro
