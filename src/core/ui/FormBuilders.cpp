#include "core/ui/FormBuilders.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vemak::core {

QGroupBox *optionFrame(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    new QVBoxLayout(box);
    return box;
}

QRadioButton *addOption(QGroupBox *frame, const char *name, const QString &caption)
{
    auto *button = new QRadioButton(caption, frame);
    button->setObjectName(QString::fromLatin1(name));
    frame->layout()->addWidget(button);
    return button;
}

void optionsSideBySide(QGroupBox *frame)
{
    if (auto *line = qobject_cast<QBoxLayout *>(frame->layout())) {
        line->setDirection(QBoxLayout::LeftToRight);
        line->setContentsMargins(6, 0, 6, 0);
    }
}

QLabel *buddyLabel(QWidget *parent, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    const QString name = buddy->objectName();
    for (const char *prefix : {"dcb", "txt", "Txt", "Dc_", "Chk"}) {
        if (name.startsWith(QLatin1String(prefix))) {
            label->setObjectName(QStringLiteral("lbl") + name.mid(3));
            break;
        }
    }
    return label;
}

void captionedPairs(QWidget *box, const QList<std::pair<QString, QWidget *>> &pairs)
{
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(2, 2, 2, 2);
    int i = 0;
    for (const auto &[text, control] : pairs) {
        const int row = i / 2;
        const int col = (i % 2) * 2;
        if (!text.isEmpty())
            grid->addWidget(buddyLabel(box, text, control), row, col);
        grid->addWidget(control, row, col + 1);
        ++i;
    }
}

void showWithLabel(QWidget *control, bool shown)
{
    control->setVisible(shown);
    if (QWidget *parent = control->parentWidget()) {
        for (QLabel *label : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (label->buddy() == control)
                label->setVisible(shown);
        }
    }
}

QWidget *scrolledForm(QWidget *screen)
{
    auto *scroll = new QScrollArea(screen);
    scroll->setObjectName(QStringLiteral("scrolledForm"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("form"));
    scroll->setWidget(form);
    auto *outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return form;
}

Hourglass::Hourglass()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_shown = true;
    }
}

Hourglass::~Hourglass()
{
    if (m_shown)
        QApplication::restoreOverrideCursor();
}

}  // namespace vemak::core
