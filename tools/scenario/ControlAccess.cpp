/*
 * Looks up a form through the registry and then a control on it by its FORM.CONTROL name, failing
 * the scenario through the Executor at the first step that finds nothing. The remaining functions
 * read a control's shown text, value, range, items, row count or grid cell. Each reader tries
 * widget classes in a fixed order with qobject_cast and answers for the first class that matches,
 * or gives nothing when none does, so a caller can tell that a control lacks that property.
 * Captions come back marked, so a scenario's "&&" can be compared with the shown text. The readers
 * share no state and can be called in any order.
 */
#include "ControlAccess.h"

#include "Executor.h"
#include "Pattern.h"

#include "runtime/Form.h"
#include "runtime/Registry.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

namespace scenario {

namespace {

// Multi-line text boxes hold lines joined by CR LF, as the program reads them.
QString crlf(QString text) { return text.replace(u'\n', QStringLiteral("\r\n")); }

// A tab strip is either a bare QTabBar or the bar inside a QTabWidget, found with findChild. Any
// other widget gives null, which lets the readers below fall through to their next case.
const QTabBar* tabBarOf(const QWidget* control) {
    if (auto tabBar = qobject_cast<const QTabBar*>(control)) return tabBar;
    if (qobject_cast<const QTabWidget*>(control)) return control->findChild<const QTabBar*>();
    return nullptr;
}

}  // namespace

// Returns a reference, so the null case must never reach the return; this relies on Executor::fail
// being [[noreturn]] and throwing.
const rt::FormSlot& ControlAccess::slot(Executor& executor, const QString& formName) {
    const rt::FormSlot* slot = rt::Registry::instance().form(formName);
    if (!slot) executor.fail(QStringLiteral("a form named %1").arg(formName), QStringLiteral("no such form"));
    return *slot;
}

rt::Form* ControlAccess::form(Executor& executor, const QString& formName) {
    const rt::FormSlot& formSlot = slot(executor, formName);
    // A slot with an empty form accessor counts as not loaded, the same as one whose accessor
    // gives null.
    rt::Form* form = formSlot.form ? formSlot.form() : nullptr;
    if (!form) executor.fail(QStringLiteral("form %1 loaded").arg(formName), QStringLiteral("it is not loaded"));
    return form;
}

QWidget* ControlAccess::control(Executor& executor, const QString& target) {
    // With no dot, indexOf gives -1, so left(-1) takes the whole target as the form name. Only the
    // first dot splits: "Main.Ok" gives form "Main" and control "Ok".
    const qsizetype dot = target.indexOf(u'.');
    rt::Form* owner = form(executor, target.left(dot));
    const QString name = target.mid(dot + 1);
    QWidget* control = owner->control(name);
    if (!control) executor.fail(QStringLiteral("a control named %1").arg(target), QStringLiteral("no such control"));
    return control;
}

// Order matters where classes overlap: a check box is a QAbstractButton, so its caption is read
// here. Multi-line edits get CR LF line ends, and a top-level window gives its title. Any other
// widget gives nothing.
std::optional<ShownText> ControlAccess::text(const QWidget* control) {
    if (auto edit = qobject_cast<const QLineEdit*>(control)) return ShownText{edit->text()};
    if (auto edit = qobject_cast<const QPlainTextEdit*>(control)) return ShownText{crlf(edit->toPlainText())};
    if (auto edit = qobject_cast<const QTextEdit*>(control)) return ShownText{crlf(edit->toPlainText())};
    if (auto combo = qobject_cast<const QComboBox*>(control)) return ShownText{combo->currentText()};
    if (auto label = qobject_cast<const QLabel*>(control)) return ShownText{shownCaption(label->text()), true};
    if (auto button = qobject_cast<const QAbstractButton*>(control))
        return ShownText{shownCaption(button->text()), true};
    if (auto frame = qobject_cast<const QGroupBox*>(control)) return ShownText{shownCaption(frame->title()), true};
    // A list with no current item gives an empty text rather than nothing.
    if (auto list = qobject_cast<const QListWidget*>(control))
        return ShownText{list->currentItem() ? list->currentItem()->text() : QString()};
    if (const QTabBar* tabs = tabBarOf(control))
        return ShownText{shownCaption(tabs->tabText(tabs->currentIndex())), true};
    if (control->isWindow()) return ShownText{control->windowTitle()};
    return std::nullopt;
}

// The check-box case must come before the button case. A QCheckBox is also a QAbstractButton, and
// the button case would read only 0 or 1, never 2 for greyed. A button that is not checkable has
// no value, and a scroll bar reads as a QAbstractSlider.
std::optional<int> ControlAccess::value(const QWidget* control) {
    if (auto check = qobject_cast<const QCheckBox*>(control)) {
        // As the program's check boxes count: 0 unchecked, 1 checked, 2 greyed.
        switch (check->checkState()) {
            case Qt::Unchecked:
                return 0;
            case Qt::Checked:
                return 1;
            case Qt::PartiallyChecked:
                return 2;
        }
    }
    if (auto button = qobject_cast<const QAbstractButton*>(control))
        return button->isCheckable() ? std::optional<int>(button->isChecked() ? 1 : 0) : std::nullopt;
    if (auto slider = qobject_cast<const QAbstractSlider*>(control)) return slider->value();
    if (auto bar = qobject_cast<const QProgressBar*>(control)) return bar->value();
    if (auto spin = qobject_cast<const QSpinBox*>(control)) return spin->value();
    // When nothing is selected, Qt reports -1 for a combo and for a list, and -1 is returned as it
    // is.
    if (auto combo = qobject_cast<const QComboBox*>(control)) return combo->currentIndex();
    if (auto list = qobject_cast<const QListWidget*>(control)) return list->currentRow();
    if (const QTabBar* tabs = tabBarOf(control)) return tabs->currentIndex();
    return std::nullopt;
}

// Only sliders, progress bars and spin boxes have a range. minimum and maximum test the same
// classes in the same order, so either both have a value or neither does.
std::optional<int> ControlAccess::minimum(const QWidget* control) {
    if (auto slider = qobject_cast<const QAbstractSlider*>(control)) return slider->minimum();
    if (auto bar = qobject_cast<const QProgressBar*>(control)) return bar->minimum();
    if (auto spin = qobject_cast<const QSpinBox*>(control)) return spin->minimum();
    return std::nullopt;
}

std::optional<int> ControlAccess::maximum(const QWidget* control) {
    if (auto slider = qobject_cast<const QAbstractSlider*>(control)) return slider->maximum();
    if (auto bar = qobject_cast<const QProgressBar*>(control)) return bar->maximum();
    if (auto spin = qobject_cast<const QSpinBox*>(control)) return spin->maximum();
    return std::nullopt;
}

// Tab captions go through shownCaption, while combo and list entries stay as stored, which agrees
// with itemsAreCaptions. An empty combo or list gives an empty list, not nothing.
std::optional<QStringList> ControlAccess::items(const QWidget* control) {
    QStringList entries;
    if (auto combo = qobject_cast<const QComboBox*>(control)) {
        for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
        return entries;
    }
    if (auto list = qobject_cast<const QListWidget*>(control)) {
        for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
        return entries;
    }
    if (const QTabBar* tabs = tabBarOf(control)) {
        for (int i = 0; i < tabs->count(); ++i) entries << shownCaption(tabs->tabText(i));
        return entries;
    }
    return std::nullopt;
}

bool ControlAccess::itemsAreCaptions(const QWidget* control) { return tabBarOf(control) != nullptr; }

// A grid counts its rows; a list or combo counts its entries.
std::optional<int> ControlAccess::rows(const QWidget* control) {
    if (auto grid = qobject_cast<const QTableWidget*>(control)) return grid->rowCount();
    if (auto list = qobject_cast<const QListWidget*>(control)) return list->count();
    if (auto combo = qobject_cast<const QComboBox*>(control)) return combo->count();
    return std::nullopt;
}

// A row or column outside the grid, negative ones included, gives nothing. A cell inside the grid
// that holds no item gives an empty text. Both indexes start at 0.
std::optional<QString> ControlAccess::cell(const QWidget* control, int row, int column) {
    auto grid = qobject_cast<const QTableWidget*>(control);
    if (!grid || row < 0 || column < 0 || row >= grid->rowCount() || column >= grid->columnCount()) return std::nullopt;
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

}  // namespace scenario
