#pragma once
// Base of every window of the programs: a QWidget named as the form is named, with its geometry
// kept in twips (15 twips per pixel) and an opacity as the layered-window call set it.

#include <QHash>
#include <QWidget>

#include <functional>

namespace rt {

constexpr int kTwipsPerPixel = 15;
inline int twipsToPixels(int twips) { return twips / kTwipsPerPixel; }
inline int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const QString& formName, QWidget* parent = nullptr);

    const QString& formName() const { return m_formName; }

    int leftTw() const { return m_leftTw; }
    int topTw() const { return m_topTw; }
    int widthTw() const { return m_widthTw; }
    int heightTw() const { return m_heightTw; }
    void setLeftTw(int twips);
    void setTopTw(int twips);
    void setWidthTw(int twips);
    void setHeightTw(int twips);
    void moveTw(int left, int top);
    void resizeTw(int width, int height);

    // 0 transparent .. 255 opaque, as last applied by the layered-window call.
    int opacity() const { return m_opacity; }
    void setOpacity(int alpha);

    // Place a child control at its design position in twips.
    static void placeTw(QWidget* control, int left, int top, int width, int height);

    // The control of that name, made now if it is made on first use (LazyControl); null if none.
    QWidget* control(const QString& name);
    void addLazyControl(const QString& name, std::function<QWidget*()> make);

private:
    void applyGeometry();
    QString m_formName;
    int m_leftTw = 0;
    int m_topTw = 0;
    int m_widthTw = 0;
    int m_heightTw = 0;
    int m_opacity = 255;
    QHash<QString, std::function<QWidget*()>> m_lazyControls;
};

}  // namespace rt
