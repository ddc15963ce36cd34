/*
 * Builds lines in three passes. Non-blank texts, sorted by top, each join the first existing line
 * whose first box they overlap enough, or else start a new one. Blank boxes, when asked for, then
 * join existing lines only. Each line is finally sorted along the page.
 */
#include "platform/reportman/Exports.h"

#include <algorithm>

namespace vemak::reportman {

QList<QList<int>> pageLines(const Page &page, bool withEmptyTexts)
{
    QList<int> texts;
    QList<int> empties;
    for (int i = 0; i < page.items.size(); ++i) {
        const DrawItem &item = page.items[i];
        if (item.kind != DrawItem::Kind::Text)
            continue;
        if (!item.text.trimmed().isEmpty())
            texts.append(i);
        else if (withEmptyTexts)
            empties.append(i);
    }
    std::stable_sort(texts.begin(), texts.end(), [&](int a, int b) {
        return page.items[a].rect.top() < page.items[b].rect.top();
    });
    struct Line {
        QRect first;
        QList<int> items;
    };
    QList<Line> lines;
    for (int index : texts) {
        const QRect r = page.items[index].rect;
        bool placed = false;
        for (Line &line : lines) {
            // Measured against the line's first box only. First box top 0, height 10 (bottom 9),
            // and a box at top 3, height 10: overlap 9-3=6, 12 > 10, so same line. At top 5:
            // overlap 4, 8 > 10 fails, so it starts a new line.
            const int overlap = qMin(line.first.bottom(), r.bottom()) - qMax(line.first.top(), r.top());
            const int smaller = qMin(line.first.height(), r.height());
            if (overlap * 2 > smaller) {
                line.items.append(index);
                placed = true;
                break;
            }
        }
        if (!placed)
            lines.append(Line{r, {index}});
    }
    // An empty cell keeps its place among the texts of its line, but a line of nothing but
    // empty boxes is no line.
    for (int index : empties) {
        // A blank box overlapping no line is dropped.
        const QRect r = page.items[index].rect;
        for (Line &line : lines) {
            const int overlap = qMin(line.first.bottom(), r.bottom()) - qMax(line.first.top(), r.top());
            if (overlap * 2 > qMin(line.first.height(), r.height())) {
                line.items.append(index);
                break;
            }
        }
    }
    QList<QList<int>> out;
    for (Line &line : lines) {
        std::stable_sort(line.items.begin(), line.items.end(), [&](int a, int b) {
            const QRect ra = page.items[a].rect;
            const QRect rb = page.items[b].rect;
            // Right-to-left sorts by right edge descending; equal edges keep their earlier order.
            return page.rightToLeft ? ra.x() + ra.width() > rb.x() + rb.width() : ra.x() < rb.x();
        });
        out.append(line.items);
    }
    return out;
}

}  // namespace vemak::reportman
