// Where a combo's drop-down list opens in this right-to-left program: as wide as the box or as
// its entries, its right edge under the box's right edge, so a list wider than its box opens
// towards the left; kept on the screen. The data combo, the plain list combo and a plain combo
// asked of the form builders all open so.

#include "core/ui/FormBuilders.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/ListCombo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace vemak;

namespace {

const QString kLongEntry = QStringLiteral("انبار مركزي كارخانه سيمان شماره دو در شهرستان");
const QString kShortEntry = QStringLiteral("يك");

// Fills a combo of any kind with the entries (a data combo takes a second column).
void fill(QComboBox *combo, const QStringList &texts)
{
    if (auto *data = qobject_cast<datalib::DataCombo *>(combo)) {
        QList<datalib::DataCombo::Entry> entries;
        int key = 0;
        for (const QString &text : texts)
            entries.append({QVariant(++key), text, {QStringLiteral("1001")}});
        data->setList(entries);
        return;
    }
    combo->addItems(texts);
}

struct PopupCase {
    const char *name;
    std::function<QComboBox *(QWidget *)> make;
    QStringList entries;
    Qt::LayoutDirection direction;
    int windowLeft;  // where the window stands on the screen
};

void PrintTo(const PopupCase &c, std::ostream *os)
{
    *os << c.name;
}

class ComboPopup : public ::testing::TestWithParam<PopupCase> {};

TEST_P(ComboPopup, OpensAsWideAsItsBoxOrItsEntriesAndFromTheBoxsEdge)
{
    const PopupCase &c = GetParam();
    QWidget window;
    window.setLayoutDirection(c.direction);
    window.setGeometry(c.windowLeft, 100, 260, 80);
    QComboBox *combo = c.make(&window);
    combo->setGeometry(20, 20, 140, 26);
    fill(combo, c.entries);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    combo->showPopup();
    QWidget *popup = combo->view()->window();
    ASSERT_NE(popup, &window);
    ASSERT_TRUE(popup->isVisible());
    const QRect list = popup->geometry();
    const QRect box(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    const QRect desk = combo->screen()->availableGeometry();

    EXPECT_GE(list.width(), box.width());
    int widest = 0;
    for (const QString &text : c.entries)
        widest = std::max(widest, combo->view()->fontMetrics().horizontalAdvance(text));
    EXPECT_GE(list.width(), widest) << "every entry reads whole";
    EXPECT_TRUE(desk.contains(list)) << list.x() << "," << list.y() << " " << list.width() << "x" << list.height();
    const bool fitsBesideTheBox = c.direction == Qt::RightToLeft ? list.width() <= box.right() - desk.left() + 1
                                                                 : list.width() <= desk.right() - box.left() + 1;
    if (fitsBesideTheBox) {
        if (c.direction == Qt::RightToLeft)
            EXPECT_EQ(list.right(), box.right()) << "a right-to-left list opens towards the left";
        else
            EXPECT_EQ(list.left(), box.left());
    }
    combo->hidePopup();
}

QComboBox *makeData(QWidget *parent)
{
    return new datalib::DataCombo(parent);
}
QComboBox *makeList(QWidget *parent)
{
    return new datalib::ListCombo(parent);
}
QComboBox *makeByBuilder(QWidget *parent)
{
    QComboBox *combo = core::named<QComboBox>(parent, "cboAsked");
    EXPECT_NE(qobject_cast<datalib::ListCombo *>(combo), nullptr);
    return combo;
}

INSTANTIATE_TEST_SUITE_P(
    Combos, ComboPopup,
    ::testing::Values(PopupCase{"DataWide", makeData, {kShortEntry, kLongEntry}, Qt::RightToLeft, 420},
                      PopupCase{"DataNarrow", makeData, {kShortEntry}, Qt::RightToLeft, 420},
                      PopupCase{"ListWide", makeList, {kShortEntry, kLongEntry}, Qt::RightToLeft, 420},
                      PopupCase{"ListNarrow", makeList, {kShortEntry, QStringLiteral("دو")}, Qt::RightToLeft, 420},
                      PopupCase{"BuilderWide", makeByBuilder, {kLongEntry}, Qt::RightToLeft, 420},
                      PopupCase{"LeftToRightWide", makeList, {kLongEntry}, Qt::LeftToRight, 100},
                      PopupCase{"WideNearTheScreensLeftEdge", makeData, {kLongEntry, kLongEntry + kLongEntry}, Qt::RightToLeft, 0}),
    [](const ::testing::TestParamInfo<PopupCase> &info) { return std::string(info.param.name); });

}  // namespace
