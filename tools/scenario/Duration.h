#pragma once
// Durations as scenarios write them: a number with a unit ms, s, m or h, and sums of such parts
// ("1h30m", "9m59s", "500ms").

#include <QString>
#include <optional>

namespace scenario {

// A scenario's durations add up on one virtual clock; none may come near what its arithmetic holds.
// A hundred years is far beyond any run and far below that.
constexpr qint64 kLongestDuration_ms = qint64(100) * 366 * 24 * 60 * 60 * 1000;
inline const QString kLongestDurationText = QStringLiteral("100 years (878400h)");

// Empty when the text is no duration or a longer one than kLongestDuration_ms.
std::optional<qint64> parseDuration_ms(const QString& text);

}  // namespace scenario
