#include <gtest/gtest.h>

#include "lookup/find.h"

namespace kestro {
namespace {

TEST(Find, TestSearchIsAnyTextStartingWithZz99InAnyCase) {
    struct Case { const char* text; bool test; };
    const Case cases[] = {
        {"ZZ99", true}, {"zz99 4iu", true}, {"Zz99,8", true}, {"ZZ9", false}, {"AZZ99", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsTestSearch(c.text), c.test) << c.text;
}

TEST(Find, TestSearchListsNineNumberedRowsThenTenSampleRowsWithoutCharging) {
    LookupWindowState w;
    w.txtFind = "zz99";
    w.lstItems = {"old row"};
    Find(w, false);
    ASSERT_EQ(w.lstItems.size(), 19u);
    EXPECT_EQ(w.lstItems[0], "1 Victoria Rd The East side Marshby Cambridgeshire ZZ99 4IU");
    EXPECT_EQ(w.lstItems[8], "9 Victoria Rd The East side Marshby Cambridgeshire ZZ99 4IU");
    EXPECT_EQ(w.lstItems[9], "Line 1 Town ZZ99 4IU");
    EXPECT_EQ(w.lstItems[18], "Company Name Line 1 Line 2 Line 3 Town County Postcode");
    EXPECT_EQ(w.Label9, "Lookup Credits:2437");
    EXPECT_TRUE(w.Label10Visible);
    EXPECT_FALSE(w.BuyCreditsVisible);
    EXPECT_EQ(w.SelectedRow, 0);
    EXPECT_EQ(w.Focus, FocusTarget::ResultsList);
    EXPECT_TRUE(w.RowActionsEnabled);
}

TEST(Find, EmptySearchWithoutForceOnlyClearsTheList) {
    LookupWindowState w;
    w.lstItems = {"old row"};
    w.Label10Visible = true;
    Find(w, false);
    EXPECT_TRUE(w.lstItems.empty());
    EXPECT_FALSE(w.Label10Visible);
    EXPECT_EQ(w.Caption, "Startup");
    EXPECT_FALSE(w.RowActionsEnabled);
}

}  // namespace
}  // namespace kestro
