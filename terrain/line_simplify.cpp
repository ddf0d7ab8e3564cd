#include "terrain/line_simplify.h"

#include <algorithm>
#include <cmath>
#include <utility>

void SimplifyLine(const double* levels, std::ptrdiff_t stride, std::int32_t count, double bound,
                  std::vector<std::int32_t>& kept) {
    const auto level = [&](std::int32_t i) { return levels[i * stride]; };
    const std::size_t first = kept.size();
    kept.push_back(0);
    if (count == 1) return;
    // Each span is split on its own: on a line, one span's points never
    // change another's, so the order of the splits does not matter.
    std::vector<std::pair<std::int32_t, std::int32_t>> spans{{0, count - 1}};
    while (!spans.empty()) {
        const auto [a, b] = spans.back();
        spans.pop_back();
        const double la = level(a), slope = (level(b) - la) / (b - a);
        double worst = bound;
        std::int32_t at = -1;
        for (std::int32_t i = a + 1; i < b; ++i) {
            const double error = std::fabs(level(i) - (la + slope * (i - a)));
            if (error > worst) worst = error, at = i;
        }
        if (at < 0) continue;
        kept.push_back(at);
        spans.emplace_back(a, at);
        spans.emplace_back(at, b);
    }
    kept.push_back(count - 1);
    std::sort(kept.begin() + static_cast<std::ptrdiff_t>(first), kept.end());
}
