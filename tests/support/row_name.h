#pragma once
// Rows of a parameterised test table print as their name, so that a test's name in ctest's list
// ends in that short name rather than a dump of the row's bytes. A table's file brings it into
// the row's namespace with `using testing::PrintTo;`.

#include <ostream>
#include <string_view>

namespace sousuo::testing {

template <typename Row>
requires requires(const Row& row) { std::string_view(row.name); }
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

}  // namespace sousuo::testing
