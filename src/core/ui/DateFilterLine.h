#pragma once
// The line a list's from-date filter sits on: "از تاريخ", the date box and "انتخاب". The
// document lists, the correction permits and the arrival notices build it alike; where a list
// asks for it, Enter released in the box does what the button does.

#include <QHBoxLayout>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vemak::core {

struct DateFilterLine {
    QLabel *lblFilter = nullptr;
    QLineEdit *txtFilter = nullptr;
    QPushButton *cmdFilter = nullptr;
    QHBoxLayout *line = nullptr;  // the three, then room for what a screen adds after them
};

// Builds the line into `box` (the screen's picFilter); `apply` runs on the button's click and,
// with `enterApplies`, on Enter in the box.
DateFilterLine makeDateFilterLine(QWidget *box, std::function<void()> apply, bool enterApplies);

}  // namespace vemak::core
