#include "core/ui/DateFilterLine.h"

#include "core/ui/FormBuilders.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vemak::core {

namespace {

// Enter as the key goes up, as the date box's key-up event reports it.
class FilterEnterReleased : public QObject {
public:
    FilterEnterReleased(QObject *parent, std::function<void()> apply) : QObject(parent), m_apply(std::move(apply)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                m_apply();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_apply;
};

}  // namespace

DateFilterLine makeDateFilterLine(QWidget *box, std::function<void()> apply, bool enterApplies)
{
    DateFilterLine f;
    f.txtFilter = named<QLineEdit>(box, "txtFilter");
    f.lblFilter = named<QLabel>(box, "lblFilter", QStringLiteral("از تاريخ"));
    f.lblFilter->setBuddy(f.txtFilter);
    f.cmdFilter = named<QPushButton>(box, "cmdFilter", QStringLiteral("انتخاب"));
    f.line = new QHBoxLayout(box);
    f.line->setContentsMargins(2, 2, 2, 2);
    f.line->addWidget(f.lblFilter);
    f.line->addWidget(f.txtFilter);
    f.line->addWidget(f.cmdFilter);
    QObject::connect(f.cmdFilter, &QPushButton::clicked, box, [apply] { apply(); });
    if (enterApplies)
        f.txtFilter->installEventFilter(new FilterEnterReleased(f.txtFilter, std::move(apply)));
    return f;
}

}  // namespace vemak::core
