#pragma once
// Text comparison as expectations do it: `*` matches any run of characters, everything else
// matches exactly, letter case included. Captions are compared as the user sees them.

#include <QString>

namespace scenario {

bool matchesPattern(const QString& pattern, const QString& text);
// Whether some part of text matches the pattern.
bool containsPattern(const QString& pattern, const QString& text);

// A caption as written in a scenario: a doubled "&&" is one "&".
QString scenarioCaption(const QString& written);
// A caption as a widget holds it: "&&" shows as "&", a single "&" marks the mnemonic and is not shown.
QString shownCaption(const QString& widgetText);

}  // namespace scenario
