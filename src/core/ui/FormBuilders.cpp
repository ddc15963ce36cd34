#include "core/ui/FormBuilders.h"

#include <QApplication>
#include <QLayout>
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
