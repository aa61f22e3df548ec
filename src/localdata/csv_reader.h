#pragma once
// Reads local address data from its CSV text (csv_writer.h names the columns) one address at a time,
// in pieces of the stream, so that a file of millions of addresses never lies in memory whole.
//
// The text is UTF-8 (a leading byte-order mark is skipped) and starts with the header line. Fields
// follow RFC 4180: separated by commas, quoted when they hold a comma, a quote or a line break, with
// a quote inside a quoted field doubled. Lines end with LF or CR LF; the last may have no line end.
// Fields keep their text as written, except the postcode, which must be a UK postcode (blanks around
// it aside) and comes out in the post office's form (" sw1a1aa" gives "SW1A 1AA").
//
// The first bad line stops the reading: its line number (where its address begins) and what is
// wrong with it are then the problem, and no more addresses come.
#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "localdata/local_address_row.h"

namespace kestro {

// The longest address line taken, line breaks inside quotes included. Real addresses stay far below
// it; a quote that is never closed is found here rather than after reading the rest of the file.
inline constexpr std::size_t kMostCsvLineBytes = 16 * 1024;

class LocalAddressCsvReader {
public:
    explicit LocalAddressCsvReader(std::istream& in);

    // The next address. False at the end of the text, and at a bad line: Problem() is then set.
    bool Next(LocalAddressRow& row);

    // "" while the text is good; otherwise "line N: what is wrong".
    const std::string& Problem() const { return problem_; }
    // The line of the problem; 0 without one.
    long long ProblemLine() const { return problemLine_; }
    // The addresses read so far.
    long long Rows() const { return rows_; }

private:
    int Get();
    int Peek();
    bool Refill();
    // The fields of the next line into fields_ (count_ of them). False at the end of the text, or at
    // a problem.
    bool ReadLine();
    bool ReadHeader();
    bool Fail(long long line, const std::string& what);
    std::string& NewField();

    std::istream& in_;
    std::vector<char> buffer_;
    std::size_t at_ = 0, end_ = 0;
    bool headerRead_ = false;
    long long line_ = 1;       // the line the next byte is on
    long long lineStart_ = 0;  // the line the last line read began on
    std::vector<std::string> fields_;
    std::size_t count_ = 0;
    bool highBytes_ = false;  // the line holds a byte beyond ASCII
    long long rows_ = 0;
    std::string problem_;
    long long problemLine_ = 0;
};

}  // namespace kestro
