#pragma once
// A print-out a screen keeps to one preview at a time: showing a new one ends the preview
// still open in its place, and a preview the user closes releases its report.

#include "platform/reportman/Report.h"

#include <QPointer>
#include <memory>

namespace vemak::reportman {

// Shows `report` in its preview in place of the one `slot` holds. Errors of the run reach
// the caller; the report is released then too.
inline void showInPlaceOf(QPointer<Report> &slot, std::unique_ptr<Report> report)
{
    if (Report *last = slot.data()) {
        slot.clear();
        QObject::disconnect(last, &Report::viewerClosed, nullptr, nullptr);
        last->Close();
        last->deleteLater();
    }
    Report *shown = report.release();
    slot = shown;
    QObject::connect(shown, &Report::viewerClosed, shown, &QObject::deleteLater);
    try {
        shown->Show(false);
    } catch (...) {
        slot.clear();
        shown->deleteLater();
        throw;
    }
}

}  // namespace vemak::reportman
