/*
 * Defines the fixed word tables the sample data is drawn from: postcode areas with counties, US
 * states with ZIP prefixes, and name fragments for towns, streets, buildings and organisations.
 * Each array bound repeats the one declared in name_tables.h, where CountOf reads it, so adding an
 * entry means raising both. An initialiser list shorter than its bound still compiles, and leaves
 * the remaining pointers null.
 */
#include "name_tables.h"

namespace kestro::lookup {

// Listed in alphabetical order of code, with one- and two-letter codes mixed (B comes before BA).
// A county may serve several areas: Essex covers CM, CO, IG, RM and SS, so the county alone does
// not identify an area.
const PostcodeArea kPostcodeAreas[124] = {
    {"AB", "Aberdeenshire"}, {"AL", "Hertfordshire"}, {"B", "West Midlands"}, {"BA", "Somerset"},
    {"BB", "Lancashire"}, {"BD", "West Yorkshire"}, {"BH", "Dorset"}, {"BL", "Greater Manchester"},
    {"BN", "East Sussex"}, {"BR", "Kent"}, {"BS", "Bristol"}, {"BT", "County Antrim"},
    {"CA", "Cumbria"}, {"CB", "Cambridgeshire"}, {"CF", "South Glamorgan"}, {"CH", "Cheshire"},
    {"CM", "Essex"}, {"CO", "Essex"}, {"CR", "Surrey"}, {"CT", "Kent"},
    {"CV", "Warwickshire"}, {"CW", "Cheshire"}, {"DA", "Kent"}, {"DD", "Angus"},
    {"DE", "Derbyshire"}, {"DG", "Dumfriesshire"}, {"DH", "County Durham"}, {"DL", "County Durham"},
    {"DN", "South Yorkshire"}, {"DT", "Dorset"}, {"DY", "West Midlands"}, {"E", "Greater London"},
    {"EC", "Greater London"}, {"EH", "Midlothian"}, {"EN", "Hertfordshire"}, {"EX", "Devon"},
    {"FK", "Stirlingshire"}, {"FY", "Lancashire"}, {"G", "Lanarkshire"}, {"GL", "Gloucestershire"},
    {"GU", "Surrey"}, {"GY", "Guernsey"}, {"HA", "Middlesex"}, {"HD", "West Yorkshire"},
    {"HG", "North Yorkshire"}, {"HP", "Buckinghamshire"}, {"HR", "Herefordshire"}, {"HS", "Isle of Lewis"},
    {"HU", "East Yorkshire"}, {"HX", "West Yorkshire"}, {"IG", "Essex"}, {"IM", "Isle of Man"},
    {"IP", "Suffolk"}, {"IV", "Inverness-shire"}, {"JE", "Jersey"}, {"KA", "Ayrshire"},
    {"KT", "Surrey"}, {"KW", "Caithness"}, {"KY", "Fife"}, {"L", "Merseyside"},
    {"LA", "Lancashire"}, {"LD", "Powys"}, {"LE", "Leicestershire"}, {"LL", "Gwynedd"},
    {"LN", "Lincolnshire"}, {"LS", "West Yorkshire"}, {"LU", "Bedfordshire"}, {"M", "Greater Manchester"},
    {"ME", "Kent"}, {"MK", "Buckinghamshire"}, {"ML", "Lanarkshire"}, {"N", "Greater London"},
    {"NE", "Tyne and Wear"}, {"NG", "Nottinghamshire"}, {"NN", "Northamptonshire"}, {"NP", "Gwent"},
    {"NR", "Norfolk"}, {"NW", "Greater London"}, {"OL", "Lancashire"}, {"OX", "Oxfordshire"},
    {"PA", "Renfrewshire"}, {"PE", "Cambridgeshire"}, {"PH", "Perthshire"}, {"PL", "Devon"},
    {"PO", "Hampshire"}, {"PR", "Lancashire"}, {"RG", "Berkshire"}, {"RH", "Surrey"},
    {"RM", "Essex"}, {"S", "South Yorkshire"}, {"SA", "West Glamorgan"}, {"SE", "Greater London"},
    {"SG", "Hertfordshire"}, {"SK", "Cheshire"}, {"SL", "Berkshire"}, {"SM", "Surrey"},
    {"SN", "Wiltshire"}, {"SO", "Hampshire"}, {"SP", "Wiltshire"}, {"SR", "Tyne and Wear"},
    {"SS", "Essex"}, {"ST", "Staffordshire"}, {"SW", "Greater London"}, {"SY", "Shropshire"},
    {"TA", "Somerset"}, {"TD", "Roxburghshire"}, {"TF", "Shropshire"}, {"TN", "Kent"},
    {"TQ", "Devon"}, {"TR", "Cornwall"}, {"TS", "Cleveland"}, {"TW", "Middlesex"},
    {"UB", "Middlesex"}, {"W", "Greater London"}, {"WA", "Cheshire"}, {"WC", "Greater London"},
    {"WD", "Hertfordshire"}, {"WF", "West Yorkshire"}, {"WN", "Lancashire"}, {"WR", "Worcestershire"},
    {"WS", "West Midlands"}, {"WV", "West Midlands"}, {"YO", "North Yorkshire"}, {"ZE", "Shetland"},
};

// The prefix is held as an int, so MA's 021 reads as 21 and needs zero padding when written as
// three ZIP digits. The other nine prefixes are 100 or above and need none.
const UsState kUsStates[10] = {
    {"NY", 100}, {"MA", 21}, {"PA", 191}, {"GA", 303}, {"FL", 331},
    {"IL", 606}, {"TX", 750}, {"CO", 802}, {"CA", 900}, {"WA", 981},
};

// With the 16 ends below, these give 24 × 16 = 384 start and end pairs.
const char* const kTownStarts[24] = {
    "Ash", "Brack", "Cold", "Dun", "Elm", "Fern", "Glen", "Hart", "Ivy", "Kings", "Lang", "Marsh",
    "Nether", "Oak", "Pen", "Queens", "Rad", "Stan", "Thorn", "Up", "Wel", "Wick", "Yar", "Bram",
};
const char* const kTownEnds[16] = {
    "by", "ford", "ham", "ley", "ton", "wick", "field", "bury",
    "stead", "well", "mouth", "bridge", "combe", "thorpe", "worth", "minster",
};
// Against the 16 street ends, these give 32 × 16 = 512 pairs.
const char* const kStreetStarts[32] = {
    "High", "Church", "Mill", "Station", "Victoria", "Park", "Queen", "King",
    "Green", "Manor", "School", "Chapel", "Orchard", "Meadow", "Willow", "Cedar",
    "Rose", "Hawthorn", "Beech", "Holly", "Sycamore", "Alder", "Poplar", "Chestnut",
    "Lime", "Bridge", "Brook", "Castle", "Windmill", "Farm", "North", "Albert",
};
const char* const kStreetEnds[16] = {
    "Street", "Road", "Lane", "Avenue", "Close", "Way", "Drive", "Gardens",
    "Crescent", "Place", "Court", "Terrace", "Grove", "Rise", "Walk", "Mews",
};
// The three organisation tables give 20 × 14 × 4 = 1,120 combinations of start, trade and ending.
const char* const kOrganisationStarts[20] = {
    "Harlow", "Brightwater", "Kestrel", "Northgate", "Fenwick", "Greystone", "Ashdown", "Redfern",
    "Bellweather", "Copperfield", "Marlow", "Thistle", "Oakridge", "Pennant", "Riverside", "Saxon",
    "Trident", "Wessex", "Yeoman", "Lindsey",
};
const char* const kOrganisationTrades[14] = {
    "Engineering", "Consulting", "Bakery", "Dental Practice", "Solicitors", "Motors", "Print",
    "Logistics", "Veterinary Surgery", "Estate Agents", "Joinery", "Pharmacy", "Accountants", "Florists",
};
// The last entry is empty, so a name given it carries no legal ending.
const char* const kOrganisationEnds[4] = {"Ltd", "& Co", "LLP", ""};
// Each entry is already a complete building name, unlike the start and end tables around it.
const char* const kBuildingNames[12] = {
    "Rose Cottage", "The Old Forge", "Ivy House", "The Coach House", "Orchard View", "The Granary",
    "Mill House", "Holly Lodge", "The Old Rectory", "Stable Cottage", "Fern Villa", "Brook House",
};
// Twenty US street names against six endings give 120 pairs.
const char* const kUsStreetNames[20] = {
    "Maple", "Oak", "Pine", "Cedar", "Elm", "Washington", "Lincoln", "Jefferson", "Madison", "Lake",
    "Hill", "Sunset", "Park", "Main", "Spring", "River", "Walnut", "Franklin", "Highland", "Forest",
};
const char* const kUsStreetEnds[6] = {"Street", "Avenue", "Boulevard", "Drive", "Road", "Lane"};

}  // namespace kestro::lookup
