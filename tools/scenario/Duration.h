#pragma once
// Durations as scenarios write them: a number with a unit ms, s, m or h, and sums of such parts
// ("1h30m", "9m59s", "500ms").

#include <QString>
#include <optional>

namespace scenario {

std::optional<qint64> parseDuration_ms(const QString& text);

}  // namespace scenario
