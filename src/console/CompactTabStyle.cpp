/*
 * Changes only the horizontal tab padding, to 12 pixels; every other metric comes from the base
 * style.
 */
#include "console/CompactTabStyle.h"

namespace console {

namespace {
constexpr int kTabCaptionMargin_px = 12;
}  // namespace

int CompactTabStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    if (metric == PM_TabBarTabHSpace) return kTabCaptionMargin_px;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

}  // namespace console
