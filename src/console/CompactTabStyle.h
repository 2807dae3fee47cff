#pragma once
// The style of the administration window's tab strip: the platform's own, with less room beside
// each caption, so that the five tabs fit the window's width side by side.

#include <QProxyStyle>

namespace console {

class CompactTabStyle : public QProxyStyle {
    Q_OBJECT
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

}  // namespace console
