// The client's own cost of one search, without the network: building the request address and
// reading a 2,500-row reply (its text decoding, every header field, then the rows as the results list
// takes them).
#include <benchmark/benchmark.h>

#include <string>

#include "common/ansi_text.h"
#include "lookup/querydata.h"
#include "lookup/reply_rows.h"

namespace {

// Builds a QueryData reply with the full set of header fields and an AddressData block of `rows`
// records. When headerAfterRows is true, the header comes after the block, so every header field
// has to be found past the long run of rows.
std::string MakeSearchReply(int rows, bool headerAfterRows) {
    const std::string header =
        "<Confirm>Yes</Confirm><ErrorMessage></ErrorMessage><LookupListVersion>14</LookupListVersion>"
        "<COID>10234</COID><CompanyName>6A6B6C3D3E3F</CompanyName><CreditsLeft>2437</CreditsLeft>"
        "<CurrentProgVersionNo>3.0100</CurrentProgVersionNo><CurrentDefVersionNo>1.0421</CurrentDefVersionNo>"
        "<ref3>666333</ref3><Charged>1</Charged><DaysToExpire>200</DaysToExpire><CreditsToExpire>0</"
        "CreditsToExpire>"
        "<CO_COUNTRY>UK</CO_COUNTRY><CO_Domain_ID>1</CO_Domain_ID><CO_CustomerChargeOption>2</"
        "CO_CustomerChargeOption>"
        "<Credits_Display_Text>Lookup Credits: "
        "2437</Credits_Display_Text><Credits_Display_Color>1</Credits_Display_Color>"
        "<Credits_Display_Size>10</Credits_Display_Size><Credits_Display_Bold>1</Credits_Display_Bold>"
        "<Credits_Display_ShowButton>1</Credits_Display_ShowButton><Pop_Message></Pop_Message>"
        "<SmallMessageLine>News</SmallMessageLine><SmallMessageLineLink>http://news</SmallMessageLineLink>"
        "<CountryLicienceDescription>UK</CountryLicienceDescription><CountryLicienceOptions>1</"
        "CountryLicienceOptions>"
        "<Desc1>a</Desc1><Desc2>b</Desc2><BuyMoreCredits>https://buy.example</BuyMoreCredits>";
    std::string rowsText = "<AddressData>";
    for (int i = 0; i < rows; ++i) {
        // Ids count up from 4810000, and each Line starts with two blanks. The flat number cycles
        // 1–40 and the house number rises every 40 rows, so i = 41 gives "Flat 2, 2 Victoria
        // Road".
        rowsText += "<record><id>" + std::to_string(4810000 + i) + "</id><Line>  Flat " +
                    std::to_string(i % 40 + 1) + ", " + std::to_string(i / 40 + 1) +
                    " Victoria Road, Marshby, Cambridgeshire, ZZ99 4IU</Line></record>";
    }
    rowsText += "</AddressData>";
    return headerAfterRows ? "<QueryData>" + rowsText + header + "</QueryData>"
                           : "<QueryData>" + header + rowsText + "</QueryData>";
}

// The reply is built once, outside the timed loop. Only building the request, decoding the text,
// reading the header and reading the rows are measured.
void OneSearch(benchmark::State& state, bool headerAfterRows) {
    const std::string reply = MakeSearchReply(2500, headerAfterRows);
    kestro::QueryOptions options;
    for (auto _ : state) {
        // A fresh Querydata each iteration means fields read from the previous reply cannot carry
        // over into this one.
        kestro::Querydata q;
        q.Postcode = "ZZ99 4IU";
        q.Country = "UK";
        std::string request = q.BuildRequest("http://localhost:55117/kestrolookupadmin", "jsmith", "secret",
                                             10234, 3.01, 4, options);
        benchmark::DoNotOptimize(request);
        // The decoded copy, not the raw reply, is what ReadReply and then ReadReplyRows (through
        // q.AddressData) work on.
        const std::string text = kestro::DecodeExternalText(reply);  // as Run reads the reply
        benchmark::DoNotOptimize(q.ReadReply(text));
        kestro::ReplyRows rows = kestro::ReadReplyRows(q.AddressData);
        // A wrong row count marks the run as failed instead of reporting a time for a reply that
        // was read wrongly.
        if (rows.rows.size() != 2500) state.SkipWithError("rows lost");
        benchmark::DoNotOptimize(rows);
    }
    // Only the reply's bytes are counted per iteration, so the reported rate leaves out the
    // request text that is built each time.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(reply.size()));
}

void BM_SearchRequestAndReply2500Rows(benchmark::State& state) { OneSearch(state, false); }
// This is the same search with the header placed after the 2,500 rows, which shows what the field
// lookups cost when they must pass the rows first.
void BM_SearchReplyHeaderAfterRows(benchmark::State& state) { OneSearch(state, true); }

BENCHMARK(BM_SearchRequestAndReply2500Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchReplyHeaderAfterRows)->Unit(benchmark::kMicrosecond);

}  // namespace
