#pragma once
// The grid export dialog answered as a user does: a screen's Excel button pressed, the
// dialog's first format (the tab text file) chosen, the file named through the scripted file
// dialog, and the saved text read back.

#include "dataview/Frm_ExportToExcel.h"
#include "platform/os/FileDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace vemak::test {

// Presses `button` and saves through the dialog it opens into `file`: the file's text, empty
// when nothing was saved. `shown` tells whether the dialog came up.
inline QString exportThroughDialog(QAbstractButton *button, const QString &file, bool *shown = nullptr)
{
    os::ScriptedFileDialogs files;
    files.answer(file);
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<dataview::Frm_ExportToExcel *>(top);
            if (!dialog || !dialog->isVisible())
                continue;
            poll.stop();
            seen = true;
            dialog->Opt_export(0)->click();
            QTest::mouseClick(dialog->cmdReportToExcel(), Qt::LeftButton);
            if (dialog->isVisible())
                dialog->reject();
            return;
        }
    });
    poll.start();
    QTest::mouseClick(button, Qt::LeftButton);
    poll.stop();
    if (shown)
        *shown = seen;
    QFile saved(file);
    return saved.open(QIODevice::ReadOnly) ? QString::fromUtf8(saved.readAll()) : QString();
}

}  // namespace vemak::test
