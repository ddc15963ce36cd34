#pragma once
// What the period window's and the count windows' line grids show of a line's goods: the goods
// code, the goods' name and the unit's name, each under a title of its own and once, their texts
// those of the goods, and the keys behind them hidden.

#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "basedata/BaseDataFixture.h"
#include "support/gui/DataViewDriver.h"

#include <QSet>
#include <functional>
#include <gtest/gtest.h>

namespace vemak::test {

// `firstKala` stands on the grid's first line, `secondKala` on its second; `scalar` reads one
// value of the data folder.
inline void expectLinesNameTheirGoods(datalib::FlexGrid &g, const char *firstKala, const char *secondKala,
                                      const std::function<QVariant(const QString &, const QVariantList &)> &scalar)
{
    const struct {
        const char *column;
        const char *title;
        const char *sql;  // the shown text of a line's goods
    } columns[] = {
        {"aKala_KalaID1", "كد كالا", "SELECT k.KalaCode FROM aKala k WHERE k.KalaSN = ?"},
        {"aKala_KalaID", "نام كالا", "SELECT k.Dsc FROM aKala k WHERE k.KalaSN = ?"},
        {"aVahedeSanjesh_aKala_VahedeSanjeshID", "واحد سنجش",
         "SELECT v.Dsc FROM aKala k INNER JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID WHERE k.KalaSN = ?"},
    };
    QStringList titles;
    for (const int col : shownGridColumns(g))
        titles << g.TextMatrix(0, col);
    EXPECT_EQ(titles.size(), QSet<QString>(titles.begin(), titles.end()).size()) << titles.join(u'|').toStdString();
    for (const auto &c : columns) {
        SCOPED_TRACE(c.column);
        const int col = g.ColIndex(QString::fromLatin1(c.column));
        ASSERT_GE(col, 0);
        EXPECT_FALSE(g.ColHidden(col));
        EXPECT_EQ(g.TextMatrix(0, col), QString::fromUtf8(c.title));
        int row = g.FixedRows();
        for (const char *kala : {firstKala, secondKala}) {
            const QString expected = dbvalue::toText(scalar(QString::fromLatin1(c.sql), {key(kala)}));
            ASSERT_FALSE(expected.isEmpty());
            EXPECT_EQ(g.TextMatrix(row++, col), expected) << kala;
        }
    }
    for (const char *hidden : {"KalaID1", "KalaID", "aKala_VahedeSanjeshID"})
        EXPECT_TRUE(g.ColHidden(g.ColIndex(QString::fromLatin1(hidden)))) << hidden;
}

}  // namespace vemak::test
