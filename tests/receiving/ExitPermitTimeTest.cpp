// The exit time as both permit screens take it: one table of typed texts, each typed into the
// box of a new permit and left for the next box; a refused text is said and keeps the focus
// and the text, an accepted one is rewritten with ":".

#include "ExitPermitFixture.h"

#include "receiving/frmMojavez.h"
#include "receiving/frmMojvzKal.h"

using namespace vemak;
using namespace vemak::test;

namespace {

class ExitTimeTest : public PermitTest {};

TEST_F(ExitTimeTest, BothScreensTakeTheSameTimes)
{
    const struct {
        const char *typed;
        const char *shown;  // nullptr: refused
    } cases[] = {
        {"24:00", "24:00"}, {"24:01", nullptr}, {"12:60", nullptr}, {"12:59", "12:59"}, {"7:30", nullptr},
        {"07-30", "07:30"}, {"ab:cd", nullptr}, {"00:00", "00:00"}, {"25:00", nullptr}, {"۰۷:۳۰", nullptr},
        {"", nullptr}, {"07:300", nullptr},
    };
    for (const char *name : {"frmMojavez", "frmMojvzKal"}) {
        SCOPED_TRACE(name);
        auto &w = openPermitScreen<receiving::ExitPermitScreen>(name);
        press(*w.DV_MojavezKhorooj(), datalib::CmdNew);
        EXPECT_EQ(w.txtTimeKhorooj->text(), QStringLiteral(":"));
        for (const auto &c : cases) {
            SCOPED_TRACE(c.typed);
            boxes.clear();
            typeInto(w.txtTimeKhorooj, QString::fromUtf8(c.typed));
            leave(w.txtTozih);
            if (c.shown) {
                EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
                EXPECT_EQ(w.txtTimeKhorooj->text(), QString::fromLatin1(c.shown));
                EXPECT_EQ(dbvalue::toText((*w.DV_MojavezKhorooj())(QStringLiteral("TimeKhorooj"))), QString::fromLatin1(c.shown));
            } else {
                ASSERT_EQ(boxes.shown().size(), 1);
                EXPECT_EQ(boxes.shown().first().text, QStringLiteral("ساعت خروج را صحيح وارد نماييد ##:##"));
                EXPECT_EQ(boxes.shown().first().flags, 256);
                EXPECT_EQ(boxes.shown().first().title, w.windowTitle());
                EXPECT_EQ(QApplication::focusWidget(), w.txtTimeKhorooj);
                EXPECT_EQ(w.txtTimeKhorooj->text(), QString::fromUtf8(c.typed));
            }
        }
        press(*w.DV_MojavezKhorooj(), datalib::CmdAbort);
    }
}

}  // namespace
