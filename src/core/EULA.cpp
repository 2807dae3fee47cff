#include "core/EULA.h"

#include "platform/Platform.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace core {

EULA::EULA() : rt::Form(QStringLiteral("EULA")) {
    setWindowTitle(QStringLiteral("Kestrix - EULA"));
    setWindowFlag(Qt::FramelessWindowHint);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    setFont(font);
    resizeTw(6510, 4320);

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    placeTw(Text1, 120, 120, 6255, 3135);

    Check1 = new QCheckBox(QStringLiteral("I accept the End User License Agreement for Using Lullmeter"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    placeTw(Check1, 120, 3360, 6255, 375);

    Command1 = new QPushButton(QStringLiteral("I Do not Accept"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    placeTw(Command1, 120, 3840, 3075, 375);

    Command2 = new QPushButton(QStringLiteral("Continue"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    placeTw(Command2, 3300, 3840, 3075, 375);
}

void EULA::Form_Load() {
    auto* desktop = platform::get().desktop;
    moveTw((rt::pixelsToTwips(desktop->screenWidthPx()) - widthTw()) / 2,
           (rt::pixelsToTwips(desktop->screenHeightPx()) - heightTw()) / 2);
    show();
}

}  // namespace core
