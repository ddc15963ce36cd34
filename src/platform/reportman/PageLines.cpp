#include "platform/reportman/Exports.h"

#include <algorithm>

namespace vemak::reportman {

QList<QList<int>> pageLines(const Page &page)
{
    QList<int> texts;
    for (int i = 0; i < page.items.size(); ++i) {
        const DrawItem &item = page.items[i];
        if (item.kind == DrawItem::Kind::Text && !item.text.trimmed().isEmpty())
            texts.append(i);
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
    QList<QList<int>> out;
    for (Line &line : lines) {
        std::stable_sort(line.items.begin(), line.items.end(), [&](int a, int b) {
            const QRect ra = page.items[a].rect;
            const QRect rb = page.items[b].rect;
            return page.rightToLeft ? ra.x() + ra.width() > rb.x() + rb.width() : ra.x() < rb.x();
        });
        out.append(line.items);
    }
    return out;
}

}  // namespace vemak::reportman
