#pragma once
// Finds forms and their controls by name and reads them as the user sees them. The program maps
// its controls to Qt widgets (text box QLineEdit/QPlainTextEdit, label and picture QLabel, button
// QPushButton, check box QCheckBox, combo QComboBox, list QListWidget, frame QGroupBox, grid
// QTableWidget, scroll bar QScrollBar, progress bar QProgressBar, tab strip QTabBar), and every
// control's objectName is its own name.

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace rt {
class Form;
struct FormSlot;
}  // namespace rt

namespace scenario {

class Executor;

struct ShownText {
    QString text;
    bool caption = false;  // a caption: "&&" written in a scenario stands for one "&"
};

class ControlAccess {
public:
    // Fail the scenario when the form is not known, or (form) when it does not exist now.
    static const rt::FormSlot& slot(Executor& executor, const QString& formName);
    static rt::Form* form(Executor& executor, const QString& formName);
    // target is FORM.CONTROL.
    static QWidget* control(Executor& executor, const QString& target);

    static std::optional<ShownText> text(const QWidget* control);
    static std::optional<int> value(const QWidget* control);
    static std::optional<int> minimum(const QWidget* control);
    static std::optional<int> maximum(const QWidget* control);
    static std::optional<QStringList> items(const QWidget* control);
    // A tab strip's entries are captions; a list's or combo's are plain texts.
    static bool itemsAreCaptions(const QWidget* control);
    static std::optional<int> rows(const QWidget* control);
    static std::optional<QString> cell(const QWidget* control, int row, int column);
};

}  // namespace scenario
