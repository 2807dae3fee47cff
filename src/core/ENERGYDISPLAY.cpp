#include "core/ENERGYDISPLAY.h"

#include "core/CoreForms.h"
#include "core/Icons.h"
#include "core/OnTop.h"
#include "core/SharedState.h"
#include "platform/Platform.h"
#include "runtime/ErrorScope.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace core {

namespace {
QFont verdana(double points, bool bold = false) {
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
}  // namespace

ENERGYDISPLAY::ENERGYDISPLAY()
    : rt::Form(QStringLiteral("ENERGYDISPLAY")),
      Timer1(QStringLiteral("ENERGYDISPLAY.Timer1"), [this] { Timer1_Timer(); }) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    setWindowIcon(QIcon(normalIcon()));
    setFont(verdana(8.25));
    resizeTw(kWidthTw, kDesignHeightTw);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setStyleSheet(QStringLiteral("background-color: #C0FFC0;"));
    Text1->setFont(verdana(9));
    placeTw(Text1, 600, 0, 5175, 315);
    Text1->installEventFilter(this);

    Text2 = new QLineEdit(QStringLiteral("Text2"), this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    placeTw(Text2, 480, 1560, 615, 375);

    Command1 = new QPushButton(QStringLiteral("Move Mouse to Continue Working"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    placeTw(Command1, 120, 720, 5535, 375);

    PB = new QProgressBar(this);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setTextVisible(false);
    placeTw(PB, 1320, 360, 3615, 255);

    const QString meterStyle = QStringLiteral("color: #008000; border: 1px solid black;");
    Label12 = new QLabel(this);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->setAlignment(Qt::AlignCenter);
    Label12->setStyleSheet(meterStyle);
    Label12->setFont(verdana(8.25, true));
    placeTw(Label12, 4920, 360, 855, 255);

    Label1 = new QLabel(QStringLiteral("CPU"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(meterStyle);
    Label1->setFont(verdana(8.25, true));
    placeTw(Label1, 600, 360, 735, 255);

    auto picture = [this](const char* name, const QPixmap& pixmap) {
        auto* image = new QLabel(this);
        image->setObjectName(QLatin1String(name));
        image->setPixmap(pixmap);
        image->setScaledContents(true);
        image->setFrameShape(QFrame::Box);
        placeTw(image, 20, 25, 555, 590);
        return image;
    };
    Image1 = picture("Image1", normalIcon());
    Image2 = picture("Image2", energySaveIcon());

    // The tab order of the design: the message line, then the box that takes the focus.
    setTabOrder(Text1, Text2);
}

ENERGYDISPLAY::~ENERGYDISPLAY() = default;

void ENERGYDISPLAY::Form_Load() {
    auto* desktop = platform::get().desktop;
    const int screenWidthTw = rt::pixelsToTwips(desktop->screenWidthPx());
    rt::ignoreErrors([&] {
        setTopTw(0);
        setLeftTw(screenWidthTw / 2 - widthTw() / 2);
    });
    rt::ignoreErrors([&] { setHeightTw(kTopHeightTw); });
    rt::ignoreErrors([&] { show(); });
    rt::ignoreErrors([&] { SetTopMost(this, -1); });
    rt::ignoreErrors([&] { TranslucentForm(kAlpha); });
    state().EnergyBarLoaded = 1;
    rt::ignoreErrors([&] { SetTopMost(this, -1); });
    Timer1.setInterval(kTopmostInterval_ms);
    if (!forms().noticeBarCreatedBefore) {
        forms().noticeBarCreatedBefore = true;
        Text2->setFocus();
    }
}

void ENERGYDISPLAY::Form_Unload() {
    state().EnergyBarLoaded = 0;
    Timer1.setInterval(0);
}

bool ENERGYDISPLAY::TranslucentForm(int TranslucenceLevel) {
    return platform::get().desktop->setLayered(this, TranslucenceLevel);
}

void ENERGYDISPLAY::Timer1_Timer() {
    if (Timer1.interval() != 0) SetTopMost(this, -1);
}

bool ENERGYDISPLAY::eventFilter(QObject* watched, QEvent* event) {
    // A click on the message line must leave no caret in it.
    if (watched == Text1 && event->type() == QEvent::MouseButtonPress) Text2->setFocus();
    return rt::Form::eventFilter(watched, event);
}

}  // namespace core
