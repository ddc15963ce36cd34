#pragma once
// The line a document list's filter sits on: "از تاريخ", the date box and "انتخاب", where Enter
// released in the box does what the button does. The document screen and the correction
// permits share it.

#include <QHBoxLayout>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vemak::documents {

struct DateFilterLine {
    QLabel *lblFilter = nullptr;
    QLineEdit *txtFilter = nullptr;
    QPushButton *cmdFilter = nullptr;
    QHBoxLayout *line = nullptr;  // the three, then room for what a screen adds after them
};

// Builds the line into `box` (the screen's picFilter); `apply` runs on the button's click and
// on Enter in the box.
DateFilterLine makeDateFilterLine(QWidget *box, std::function<void()> apply);

}  // namespace vemak::documents
