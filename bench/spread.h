#pragma once
// The spread of a benchmark's rounds and the verdict it allows, as scripts/bench reads them: a
// goal is met when the 5th to the 95th percentile of the rounds all lie at or under it, missed
// when they all lie over it, and undecided ("inside the spread") otherwise.

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace sousuo::bench {

/// The fraction's percentile of the values, between the two nearest ranks; 0 for none.
inline double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double position = fraction * static_cast<double>(values.size() - 1);
    const auto low = static_cast<std::size_t>(position);
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (position - static_cast<double>(low));
}

inline double median(const std::vector<double>& values) { return percentile(values, 0.5); }

struct Spread {
    double low;   // the 5th percentile
    double high;  // the 95th percentile
};

inline Spread spreadOf(const std::vector<double>& values) {
    return {percentile(values, 0.05), percentile(values, 0.95)};
}

/// "pass", "fail" or "inside the spread" for a goal of at most `limit`.
inline const char* verdict(Spread spread, double limit) {
    if (spread.high <= limit) return "pass";
    if (spread.low > limit) return "fail";
    return "inside the spread";
}

/// The spread as the table's column shows it: "LOW..HIGH" with the given decimals.
inline std::string spreadText(Spread spread, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f..%.*f", decimals, spread.low, decimals, spread.high);
    return text;
}

}  // namespace sousuo::bench
