/*
 * Performs the user's actions on Qt widgets for scenario statements: clicks, row and tab choices,
 * entry selection, typing, pasting, named keys and scroll bar moves. Each action first fails
 * through the executor when the control is not visible, and actions that need a particular kind of
 * control fail when it is another kind. Most go through QTest mouse and key events so that the
 * widget's own handlers run. Where a control is driven directly instead, the action returns
 * without effect on a disabled control, since it takes no user input.
 */
#include "UserInput.h"

#include "ControlAccess.h"
#include "Executor.h"
#include "Pattern.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace scenario {

namespace {

// isVisible is false also when any ancestor window is hidden, so a control in a closed window
// fails here.
void requireVisible(Executor& executor, const QWidget* control, const QString& target) {
    if (!control->isVisible())
        executor.fail(QStringLiteral("%1 visible to the user").arg(target), QStringLiteral("it is hidden"));
}

// A check box or option button reacts only to a press on its indicator or its text.
QPoint clickPoint(QWidget* control) {
    // The indicator rectangle comes from the widget's own style; an invalid rectangle falls back
    // to the widget's centre.
    QStyle::SubElement indicator;
    if (qobject_cast<QCheckBox*>(control))
        indicator = QStyle::SE_CheckBoxIndicator;
    else if (qobject_cast<QRadioButton*>(control))
        indicator = QStyle::SE_RadioButtonIndicator;
    else
        return control->rect().center();
    QStyleOptionButton option;
    option.initFrom(control);
    const QRect rect = control->style()->subElementRect(indicator, &option, control);
    return rect.isValid() ? rect.center() : control->rect().center();
}

}  // namespace

void UserInput::click(Executor& executor, QWidget* control, const QString& target) {
    requireVisible(executor, control, target);
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, clickPoint(control));
}

void UserInput::clickRow(Executor& executor, QWidget* control, const QString& target, int row) {
    requireVisible(executor, control, target);
    // Row numbers here count from 0; an out-of-range row fails with the grid's row count.
    if (auto grid = qobject_cast<QTableWidget*>(control)) {
        if (row < 0 || row >= grid->rowCount())
            executor.fail(QStringLiteral("row %1 in %2").arg(row).arg(target),
                          QStringLiteral("%1 rows").arg(grid->rowCount()));
        // A disabled grid takes no click, so the action ends without effect and without failing.
        if (!grid->isEnabled()) return;
        const QModelIndex index = grid->model()->index(row, 0);
        // Scrolls first so that the row's rectangle lies inside the viewport where the click
        // lands.
        grid->scrollTo(index);
        const QRect rect = grid->visualRect(index);
        if (rect.isValid() && grid->viewport()->rect().contains(rect.center())) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        } else {
            // The row cannot be reached by the pointer (no width); select it as a click would.
            grid->setCurrentCell(row, 0);
            // Emitted directly because setCurrentCell alone does not emit cellClicked, which a
            // handler of the click may rely on.
            QMetaObject::invokeMethod(grid, "cellClicked", Qt::DirectConnection, Q_ARG(int, row), Q_ARG(int, 0));
        }
        return;
    }
    if (auto list = qobject_cast<QListWidget*>(control)) {
        if (row < 0 || row >= list->count())
            executor.fail(QStringLiteral("row %1 in %2").arg(row).arg(target),
                          QStringLiteral("%1 rows").arg(list->count()));
        if (!list->isEnabled()) return;
        list->scrollToItem(list->item(row));
        // The click goes to the viewport at the item's centre, after scrolling made the item
        // visible.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(row)).center());
        return;
    }
    executor.fail(QStringLiteral("%1 to be a grid or a list").arg(target), QStringLiteral("another kind of control"));
}

void UserInput::clickTab(Executor& executor, QWidget* control, const QString& target, const QString& caption) {
    requireVisible(executor, control, target);
    QTabBar* tabs = qobject_cast<QTabBar*>(control);
    // A tab widget is reached through the QTabBar among its children.
    if (!tabs && qobject_cast<QTabWidget*>(control)) tabs = control->findChild<QTabBar*>();
    if (!tabs)
        executor.fail(QStringLiteral("%1 to be a tab strip").arg(target), QStringLiteral("another kind of control"));
    // The caption is converted by scenarioCaption and compared with each tab's text as
    // shownCaption renders it; the shown captions are collected for the failure message.
    const QString wanted = scenarioCaption(caption);
    QStringList shown;
    for (int i = 0; i < tabs->count(); ++i) {
        shown << shownCaption(tabs->tabText(i));
        if (shown.back() != wanted) continue;
        // Press and release on the tab, so that a handler of the release runs on the selected tab too.
        const QPoint at = tabs->tabRect(i).center();
        QTest::mousePress(tabs, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(tabs, Qt::LeftButton, Qt::NoModifier, at);
        return;
    }
    executor.fail(QStringLiteral("a tab \"%1\" in %2").arg(wanted, target),
                  QStringLiteral("the tabs \"%1\"").arg(shown.join(QLatin1String("\", \""))));
}

void UserInput::select(Executor& executor, QWidget* control, const QString& target, const QString& entry) {
    requireVisible(executor, control, target);
    const std::optional<QStringList> entries = ControlAccess::items(control);
    // Without items the index is -1; the entry must equal an item exactly.
    const qsizetype index = entries ? entries->indexOf(entry) : -1;
    if (index < 0)
        executor.fail(QStringLiteral("an entry \"%1\" in %2").arg(entry, target),
                      entries ? QStringLiteral("the entries \"%1\"").arg(entries->join(QLatin1String("\", \"")))
                              : QStringLiteral("a control without entries"));
    if (!control->isEnabled()) return;
    if (auto combo = qobject_cast<QComboBox*>(control)) {
        // setCurrentIndex alone emits only the change signals, so activated and textActivated are
        // emitted as a user's choice would emit them.
        combo->setCurrentIndex(int(index));
        QMetaObject::invokeMethod(combo, "activated", Qt::DirectConnection, Q_ARG(int, int(index)));
        QMetaObject::invokeMethod(combo, "textActivated", Qt::DirectConnection, Q_ARG(QString, entry));
        return;
    }
    // Other controls with items are chosen by clicking the row at that index, which clickRow
    // accepts only for grids and lists.
    clickRow(executor, control, target, int(index));
}

// Tab is allowed; the first other control character or surrogate-range value is returned, e.g. a
// newline gives U+000A in the failure message.
std::optional<char32_t> UserInput::untypable(const QString& text) {
    for (const char32_t c : text.toUcs4())
        if (c != U'\t' && (QChar::category(c) == QChar::Other_Control || QChar::isSurrogate(c))) return c;
    return std::nullopt;
}

void UserInput::type(Executor& executor, QWidget* control, const QString& target, const QString& text) {
    requireVisible(executor, control, target);
    if (const std::optional<char32_t> c = untypable(text))
        executor.fail(QStringLiteral("characters that keys type"),
                      QStringLiteral("U+%1").arg(uint(*c), 4, 16, QChar(u'0')).toUpper());
    for (const char32_t c : text.toUcs4()) {
        // For ASCII, keyClick with a char picks the key from the character itself.
        if (c < 0x80) {
            QTest::keyClick(control, char(c));
            continue;
        }
        // QTest knows the keys of ASCII only. Beyond it a keyboard layout that has the character
        // delivers it as the event's text, with the key named by its upper case.
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key(QChar::toUpper(c)), QString::fromUcs4(&c, 1),
                            Qt::NoModifier);
    }
}

void UserInput::paste(Executor& executor, QWidget* control, const QString& target, const QString& text) {
    requireVisible(executor, control, target);
    // An editable combo box pastes into its line edit; a non-editable one has no line edit and
    // fails as another kind of control.
    QLineEdit* line = qobject_cast<QLineEdit*>(control);
    if (auto combo = qobject_cast<QComboBox*>(control)) line = combo->lineEdit();
    auto plain = qobject_cast<QPlainTextEdit*>(control);
    if (!line && !plain)
        executor.fail(QStringLiteral("%1 to take typed text").arg(target), QStringLiteral("another kind of control"));
    if (!control->isEnabled()) return;
    if (line) {
        if (line->isReadOnly()) return;
        // Select-all then insert replaces the whole text at once, as pasting over a selection
        // does, instead of sending key events.
        line->selectAll();
        line->insert(text);
        return;
    }
    if (plain->isReadOnly()) return;
    plain->selectAll();
    plain->insertPlainText(text);
}

void UserInput::key(Executor& executor, QWidget* control, const QString& target, NamedKey key) {
    requireVisible(executor, control, target);
    switch (key) {
        case NamedKey::Enter:
            // Enter sends the main keyboard's Return key, not the keypad's Enter key.
            QTest::keyClick(control, Qt::Key_Return);
            break;
        case NamedKey::Tab:
            QTest::keyClick(control, Qt::Key_Tab);
            break;
        case NamedKey::Escape:
            QTest::keyClick(control, Qt::Key_Escape);
            break;
        case NamedKey::Down:
            QTest::keyClick(control, Qt::Key_Down);
            break;
        case NamedKey::Up:
            QTest::keyClick(control, Qt::Key_Up);
            break;
    }
}

void UserInput::spin(Executor& executor, QWidget* control, const QString& target, bool up, int steps) {
    requireVisible(executor, control, target);
    auto slider = qobject_cast<QAbstractSlider*>(control);
    if (!slider)
        executor.fail(QStringLiteral("%1 to be a scroll bar").arg(target), QStringLiteral("another kind of control"));
    if (!slider->isEnabled()) return;
    // Sub steps toward the minimum, Add toward the maximum, one single step per iteration; steps
    // of 0 or less do nothing.
    for (int i = 0; i < steps; ++i)
        slider->triggerAction(up ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
}

void UserInput::drag(Executor& executor, QWidget* control, const QString& target, int position) {
    requireVisible(executor, control, target);
    auto slider = qobject_cast<QAbstractSlider*>(control);
    if (!slider)
        executor.fail(QStringLiteral("%1 to be a scroll bar").arg(target), QStringLiteral("another kind of control"));
    if (!slider->isEnabled()) return;
    // Holding the slider down makes setSliderPosition emit sliderMoved as a drag does, with the
    // position clamped to the range; releasing it commits the value when tracking is off.
    slider->setSliderDown(true);
    slider->setSliderPosition(position);
    slider->setSliderDown(false);
}

}  // namespace scenario
