/*
 * Implements the wildcard comparison that expectations use, and the two conversions between how a
 * scenario writes '&' and how a caption shows it.
 */
#include "Pattern.h"

namespace scenario {

namespace {

// Classic wildcard matching with backtracking to the last star; linear in practice.
bool wildcardMatch(const QString& pattern, const QString& text) {
    qsizetype p = 0;
    qsizetype t = 0;
    qsizetype starAt = -1;
    qsizetype resumeAt = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            // The star is first tried as matching nothing. On a later mismatch it absorbs one more
            // character: for "a*c" against "abbc" it grows to "b", then "bb", and then "c"
            // matches.
            starAt = p++;
            resumeAt = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (starAt >= 0) {
            p = starAt + 1;
            t = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

}  // namespace

bool matchesPattern(const QString& pattern, const QString& text) { return wildcardMatch(pattern, text); }

bool containsPattern(const QString& pattern, const QString& text) { return wildcardMatch(u'*' + pattern + u'*', text); }

QString scenarioCaption(const QString& written) {
    QString shown = written;
    shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return shown;
}

QString shownCaption(const QString& widgetText) {
    QString shown;
    shown.reserve(widgetText.size());
    // A lone '&' is dropped and "&&" becomes "&", so "Save && &Quit" shows as "Save & Quit".
    for (qsizetype i = 0; i < widgetText.size(); ++i) {
        if (widgetText[i] != u'&') {
            shown += widgetText[i];
        } else if (i + 1 < widgetText.size() && widgetText[i + 1] == u'&') {
            shown += u'&';
            ++i;
        }
    }
    return shown;
}

}  // namespace scenario
