// CSV fields as spreadsheets read them back.
#include "remote/csv.h"

#include <gtest/gtest.h>

namespace {

// A comma, a double quote, CR or LF forces quotes, and inner double quotes are doubled. Spaces,
// apostrophes and semicolons do not.
TEST(Csv, FieldsAreQuotedOnlyWhenTheyMustBe) {
  const struct {
    const char* text;
    const char* field;
  } cases[] = {
      {"", ""},
      {"MAIN I/O", "MAIN I/O"},
      {"14.8", "14.8"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"cr\ronly", "\"cr\ronly\""},
      {"lf\nonly", "\"lf\nonly\""},
      {"'single' ;semi", "'single' ;semi"},
  };
  for (const auto& c : cases) EXPECT_EQ(remote::CsvField(c.text), c.field) << c.text;
  // The empty last field still has its comma before it, and the line ends in CRLF.
  EXPECT_EQ(remote::CsvLine({"time", "a,b", ""}), "time,\"a,b\",\r\n");
}

}  // namespace
