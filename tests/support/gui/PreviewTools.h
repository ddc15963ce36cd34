#pragma once
// What a report's preview offers its user, read as he sees it: the tools of its toolbar that
// are shown and can be pressed, by caption. And the two ways a preview is offered to the user
// logged in: everything (his print flag false) or only to look (view only on printing).

#include "platform/reportman/ReportViewer.h"

#include <QAction>
#include <QStringList>
#include <gtest/gtest.h>

namespace vemak::test {

// The tools the program's set-up appends to every preview, in order.
inline QStringList setUpTools()
{
    return {QStringLiteral("ذخيره"), QStringLiteral("بازيابي"), QStringLiteral("PDF"), QStringLiteral("RTF"),
            QStringLiteral("Excel"), QStringLiteral("Text"),    QStringLiteral("توقف"), QStringLiteral("بازگشت")};
}

inline QString printTool()
{
    return QStringLiteral("چاپ");
}

// The captions of the tools shown and enabled, first to last.
inline QStringList offeredTools(const reportman::ReportViewer &viewer)
{
    QStringList out;
    for (int i = 0; i < viewer.toolCount(); ++i) {
        const reportman::ToolbarTool &t = viewer.tool(i);
        if (t.isVisible() && t.isEnabled())
            out << t.caption();
    }
    return out;
}

// A preview as the rights of the user logged in allow it: the set-up's tools all offered to a
// user who may print and none to one who may only look; the engine's print where the preview
// had it (`print`); the report's own tools (`own`, «Design») whoever looks.
inline void expectOffered(const reportman::ReportViewer &viewer, bool viewOnly, bool print, const QStringList &own = {})
{
    const QStringList offered = offeredTools(viewer);
    const QString seen = offered.join(u'|');
    for (const QString &tool : setUpTools())
        EXPECT_EQ(offered.contains(tool), !viewOnly) << tool.toStdString() << ": " << seen.toStdString();
    EXPECT_EQ(offered.contains(printTool()), print) << seen.toStdString();
    for (const QString &tool : own)
        EXPECT_TRUE(offered.contains(tool)) << tool.toStdString() << ": " << seen.toStdString();
    // Nothing the set-up would add appears twice, hidden or not.
    for (const QString &tool : setUpTools()) {
        int count = 0;
        for (int i = 0; i < viewer.toolCount(); ++i)
            count += viewer.tool(i).caption() == tool;
        EXPECT_LE(count, 1) << tool.toStdString();
    }
}

}  // namespace vemak::test
