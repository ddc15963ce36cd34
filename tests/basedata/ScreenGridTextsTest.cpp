// The grids of the base-data screens as a first-day user reads them: every shown column
// titled in Persian (the caption the list declares for its own table, else the screen's), the
// title whole, no serial key while gSNOption is 1, and the keys back when it is 0.

#include "AssignmentFixture.h"
#include "support/gui/GridTexts.h"

namespace vemak::test {
namespace {

class ScreenGridTextsTest : public AssignmentScreenTest {};

const char *const kScreens[] = {"frmaKala",         "frmCodes",          "frmaPeymankar",      "Frm_Company",
                                "frmaKalaAmval",    "frmaKalaVemak",     "FrmaVemakTarakonesh", "frmaTarafeVemak",
                                "FrmVemakWarehouses", "frmKalaSearch",   "Frm_aPayVemakKala",  "frmaKalaImportant",
                                "Frm_aKalaNoInpackage", "frmMaliaKala",  "frmPeymankarInfo"};

TEST_F(ScreenGridTextsTest, EveryGridReadsInPersianWithWholeTitlesAndNoSerialKeys)
{
    ASSERT_EQ(core::session().gSNOption, 1);
    for (const char *name : kScreens) {
        SCOPED_TRACE(name);
        QWidget &w = openScreen<QWidget>(name);
        // The goods' warehouse list titles its goods «كد كالا» as the captions declared for its
        // table say, beside the goods code of the same title.
        GridTextRules rules;
        rules.sameTitlesAllowed = qstrcmp(name, "frmaKalaVemak") == 0;
        EXPECT_EQ(gridTextFaults(w, rules), QStringList());
    }
}

// Titles a screen gives its columns itself, over the dictionary's: the laboratory rule of the
// goods grid, and the goods search's two goods-kind columns (the name, then the code) that
// the dictionary would title alike.
TEST_F(ScreenGridTextsTest, TheColumnsAScreenTitlesItselfReadAsItSays)
{
    const struct {
        const char *screen;
        const char *column;
        const char *title;
    } cases[] = {
        {"frmaKala", "Azmayesh", "نتيجه آزمايشگاه"},
        {"frmKalaSearch", "NoeKalaID", "نوع كالا"},
        {"frmKalaSearch", "NoekalaCode", "كد نوع كالا"},
        {"frmKalaSearch", "IsActive", "وضعيت كالا"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.column);
        QWidget &w = openScreen<QWidget>(c.screen);
        datalib::FlexGrid &g = *w.findChildren<datalib::FlexGrid *>().first();
        // The column the user sees: the field's own, or the text shown for a look-up or a frame.
        const QString field = QString::fromLatin1(c.column);
        int col = -1;
        for (int i = g.FixedCols(); i < g.Cols() && col < 0; ++i) {
            const QString k = g.ColKey(i);
            if (!g.ColHidden(i) && (k.compare(field, Qt::CaseInsensitive) == 0 || k.endsWith(u'_' + field, Qt::CaseInsensitive) ||
                                    k.compare(field + QStringLiteral("_Text"), Qt::CaseInsensitive) == 0))
                col = i;
        }
        ASSERT_GE(col, 0) << "no shown column";
        EXPECT_EQ(g.TextMatrix(g.FixedRows() - 1, col), QString::fromUtf8(c.title));
    }
}

TEST_F(ScreenGridTextsTest, TheKeyOptionDecidesWhetherTheSerialKeysShow)
{
    // The goods search adds KalaSN as a plain field; the pairs of FrmVemakWarehouses hold
    // their own key and the master's; the warehouses of Frm_aPayVemakKala are a list without
    // fields; Frm_Company shows its key to everyone, as its screen says.
    const struct {
        const char *screen;
        int grid;  // among the screen's grids, in creation order
        const char *column;
        bool shownUnderOption1;
    } cases[] = {
        {"frmKalaSearch", 0, "KalaSN", false},
        {"FrmVemakWarehouses", 1, "VemakWarehouseSn", false},
        {"FrmVemakWarehouses", 1, "TarafesanadID", false},
        {"Frm_aPayVemakKala", 0, "VemakSN", false},
        {"Frm_aPayVemakKala", 1, "PayVemakKalaSn", true},
        {"Frm_Company", 0, "aMainCompanySN", true},
    };
    for (const int option : {1, 0}) {
        core::session().gSNOption = option;
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.screen) + " " + c.column + " option " + std::to_string(option));
            QWidget &w = openScreen<QWidget>(c.screen);
            const QList<datalib::FlexGrid *> grids = w.findChildren<datalib::FlexGrid *>();
            ASSERT_GT(grids.size(), c.grid);
            datalib::FlexGrid &g = *grids[c.grid];
            const int col = g.ColIndex(QString::fromLatin1(c.column));
            ASSERT_GE(col, 0);
            EXPECT_EQ(!g.ColHidden(col), option == 0 || c.shownUnderOption1);
        }
    }
    core::session().gSNOption = 1;
}

TEST_F(ScreenGridTextsTest, AListWithoutFieldsShowsTheColumnsTheListDeclaresForItsTable)
{
    // The warehouses of Frm_aPayVemakKala: aVemak's declared columns with their captions; its
    // working columns (Unqstr, InvAccDetails) and a link the list does not name for aVemak
    // stay unshown.
    QWidget &w = openScreen<QWidget>("Frm_aPayVemakKala");
    datalib::FlexGrid &g = *w.findChildren<datalib::FlexGrid *>().first();
    QMap<QString, QString> shown;
    for (int col = g.FixedCols(); col < g.Cols(); ++col) {
        if (!g.ColHidden(col))
            shown.insert(g.ColKey(col), g.TextMatrix(0, col));
    }
    const QMap<QString, QString> expected{
        {QStringLiteral("VemakCode"), QStringLiteral("كد وماک")},
        {QStringLiteral("Dsc"), QStringLiteral("نام وماک")},
        {QStringLiteral("Identifier"), QStringLiteral("كد شناسه وماک")},
        {QStringLiteral("Address"), QStringLiteral("آدرس")},
        {QStringLiteral("IsActive"), QStringLiteral("فعال")},
    };
    EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace vemak::test
