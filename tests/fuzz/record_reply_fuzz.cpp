// A record reply: the record element, its address fields in every reading (UK, US attributes, the
// country from the record, the extra fields), and the texts the delivery makes of them (the
// clipboard template filled in, the returned data for the calling program). Every field is the first
// occurrence of its element as the tag rules read it.
#include <optional>
#include <string>
#include <string_view>

#include "delivery/copy_window.h"
#include "delivery/record_fetch.h"
#include "delivery/returned_data.h"
#include "fuzz_input.h"
#include "fuzz_target.h"

namespace {

using kestro::fuzz::PlainBetweenTags;
using kestro::fuzz::PlainElement;

std::string PlainAttribute(std::string_view data, const std::string& name) {
    return std::string(PlainBetweenTags(name + "=\"", data, "\"", false));
}

}  // namespace

KESTRO_FUZZ_TARGET(record_reply) {
    const auto parts = kestro::fuzz::SplitInput(kestro::fuzz::InputText(data, size), 2);
    const std::string& reply = parts[0];
    const std::string& clipTemplate = parts[1];

    const std::optional<std::string> text = kestro::RecordText(reply);
    const std::size_t open = reply.find("<record>");
    FUZZ_CHECK(text.has_value() == (open != std::string::npos && reply.find("</record>", open) != std::string::npos));
    if (!text) return 0;
    FUZZ_CHECK_EQ(*text, PlainElement(reply, "record"));

    for (int mode = 0; mode < 8; ++mode) {
        kestro::RecordReading reading;
        reading.us = (mode & 1) != 0;
        reading.countryFromRecord = (mode & 2) != 0;
        reading.extraData = (mode & 4) != 0;
        reading.countryUK = "United Kingdom";
        const kestro::AddressRecord a = kestro::ReadRecord(*text, reading);
        FUZZ_CHECK_EQ(a.organisation, PlainElement(*text, "organisation"));
        FUZZ_CHECK_EQ(a.line1, PlainElement(*text, "line1"));
        FUZZ_CHECK_EQ(a.line3, PlainElement(*text, "line3"));
        FUZZ_CHECK_EQ(a.town, reading.us ? PlainAttribute(*text, "city") : PlainElement(*text, "town"));
        FUZZ_CHECK_EQ(a.postcode, reading.us ? PlainAttribute(*text, "zip4") : PlainElement(*text, "postcode"));
        FUZZ_CHECK_EQ(a.country, reading.countryFromRecord ? PlainElement(*text, "country") : reading.countryUK);
        for (std::size_t i = 0; i < a.extras.size(); ++i) {
            FUZZ_CHECK_EQ(a.extras[i], reading.extraData ? PlainElement(*text, kestro::kAddressRecordExtraNames[i]) : "");
        }
        kestro::ReturnedDataText(a);
        if (mode == 0) {
            // Placeholders are filled in from the template only, so the text can't outgrow the template
            // times the values (upper case may take up to three times the bytes).
            std::size_t fields = 0;
            for (const std::string* f : {&a.organisation, &a.line1, &a.line2, &a.line3, &a.town, &a.county,
                                         &a.postcode, &a.country})
                fields += f->size();
            for (const std::string& t : {kestro::ClipboardTemplate(clipTemplate), kestro::DefaultClipboardTemplate()}) {
                const std::string composed = kestro::ComposeClipboardText(t, a);
                FUZZ_CHECK(composed.size() <= 3 * (t.size() + 1) * (fields + 16));
            }
        }
    }
    return 0;
}
