// The older contractor kardex, the live screen's class under its older profile: contractors
// marked as projects, rows straight under the header, twelve fields an imported row keeps,
// Delete of an imported row never offered, and the older transaction list at New and Edit.

#include "ContractorsFixture.h"

namespace vemak::test {
namespace {

class OlderKardexTest : public KardexTest {
protected:
    void SetUp() override
    {
        KardexTest::SetUp();
        // A project contractor's kardex with an imported and a typed row; the older screen
        // names the types 3, 5 and 6 by their bare keys.
        warehouse().Execute(QStringLiteral("INSERT INTO aPaykardex (PaykardexSn, TarafeSanadID, sal, DateStart, With_MohasebehMazad, UserID) "
                                           "VALUES (900.101, 5.101, 1403, '030101', 0, 1)"));
        warehouse().Execute(QStringLiteral(
            "INSERT INTO aPayRadifekardex (PayRadifekardexSn, PaykardexID, KalaID, PayTarakoneshID, Date, RadifeSanadID, MeghdareSadereh, "
            "Status, UserID) VALUES (900.101, 900.101, 1.101, 1.101, '030110', 65001.101, 4, 2, 1), "
            "(901.101, 900.101, 4.101, 4.101, '030111', NULL, 2, 1, 1)"));
        for (int type : {3, 5, 6})
            warehouse().Execute(QStringLiteral("INSERT INTO aPayTarakonesh (PayTarakoneshSn, Dsc, input, output, Olaviyat) VALUES (?, ?, 1, 0, 9)"),
                                {type, QStringLiteral("نوع %1").arg(type)});
    }
    Kardex &openOlder() { return openScreen<Kardex>("Frm_PayKardex"); }
    static QStringList typesOffered(dataview::CXDataView &rows)
    {
        QStringList out;
        for (const datalib::ComboEntry &e : rows.Fields()(QStringLiteral("PayTarakoneshID")).comboList())
            out << e.text;
        return out;
    }
};

TEST_F(OlderKardexTest, TheCascadeRunsFromProjectContractorsStraightToTheRows)
{
    Kardex &k = openOlder();
    EXPECT_EQ(k.objectName(), QStringLiteral("Frm_PayKardex"));
    EXPECT_TRUE(k.windowTitle().isEmpty());
    EXPECT_EQ(k.DV_kala(), nullptr);
    QStringList projects;
    const datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT TarafeSanadCode FROM aTarafeSanad WHERE IsProjeh = 1 ORDER BY TarafeSanadCode"));
    for (const auto &row : rs.rows().rows)
        projects << dbvalue::toText(row.at(0));
    EXPECT_EQ(texts(*k.Dv_Tarafesanad(), QStringLiteral("TarafeSanadCode")), projects);
    EXPECT_FALSE(projects.contains(QStringLiteral("4003")));
    for (QWidget *off : {static_cast<QWidget *>(k.Cmd_darjAll), static_cast<QWidget *>(k.CmdDispalyWithOutGardash),
                         static_cast<QWidget *>(k.CmdShowDelItems)})
        EXPECT_FALSE(off->isVisibleTo(&k)) << off->objectName().toStdString();

    pick(*k.Dv_Tarafesanad(), QStringLiteral("TarafeSanadCode"), QStringLiteral("2001"));
    EXPECT_EQ(keys(*k.Dv_Paykardex()), QStringList{"900.101"});
    EXPECT_EQ(keys(*k.Dv_PayRadife()), (QStringList{"900.101", "901.101"}));
    // No sums or balance under the rows.
    EXPECT_TRUE(k.Lblmjd->text().isEmpty());
}

TEST_F(OlderKardexTest, AnImportedRowLocksTwelveFieldsAndNeverGoes)
{
    const char *const twelve[] = {"PayTarakoneshID", "Date",        "ShomarehSanad",   "KalaCode",    "KalaID",       "shomarehMarja",
                                  "MeghdareVaredeh", "RialVaredeh", "MeghdareSadereh", "RialSadereh", "VaznAzmayesh", "vaznStd"};
    Kardex &k = openOlder();
    pick(*k.Dv_Tarafesanad(), QStringLiteral("TarafeSanadCode"), QStringLiteral("2001"));
    dataview::CXDataView &rows = *k.Dv_PayRadife();
    struct Case {
        const char *row;
        bool imported;
    };
    // There and back: each move sets the locks and commands afresh.
    for (const Case &c : {Case{"900.101", true}, Case{"901.101", false}, Case{"900.101", true}}) {
        SCOPED_TRACE(c.row);
        pick(rows, QStringLiteral("PayRadifekardexSn"), QString::fromLatin1(c.row));
        EXPECT_EQ(offered(rows, CmdDelete), !c.imported);
        EXPECT_EQ(k.Cmd_Factor->isEnabled(), c.imported);
        EXPECT_TRUE(k.Cmd_RptPayKardex_Kala->isEnabled());
        for (int command : {datalib::CmdNew, datalib::CmdEdit, CmdDelete})
            EXPECT_EQ(k.Dv_PayMavad()->CommandEnabled(command), !c.imported) << command;
        press(rows, datalib::CmdEdit);
        for (const char *field : twelve)
            EXPECT_EQ(rows.Fields()(QString::fromLatin1(field)).LockUpdate(), c.imported) << field;
        // The goods code is only ever shown; the rest of the twelve open up on a typed row.
        EXPECT_FALSE(rows.Fields()(QStringLiteral("KalaCode")).editableNow());
        for (const char *field : {"KalaID", "Date", "MeghdareSadereh", "vaznStd"})
            EXPECT_EQ(rows.Fields()(QString::fromLatin1(field)).editableNow(), !c.imported) << field;
        EXPECT_TRUE(rows.Fields()(QStringLiteral("Status")).editableNow());
        press(rows, datalib::CmdAbort);
    }
    // Even with the delete right the live screen asks for.
    EXPECT_NE(session::GetAccessFlags(QStringLiteral("CmdDeletePayRadifKardex")) & 1, 0);
    click(k.Cmd_Factor);
    ASSERT_EQ(invoiceWindowKeys().size(), 1);
    EXPECT_EQ(dbvalue::toText(invoiceWindowKeys().at(0)), QStringLiteral("65001.101"));
}

TEST_F(OlderKardexTest, NewAndEditOfferTypesThreeFiveAndSixOnly)
{
    Kardex &k = openOlder();
    pick(*k.Dv_Tarafesanad(), QStringLiteral("TarafeSanadCode"), QStringLiteral("2001"));
    dataview::CXDataView &rows = *k.Dv_PayRadife();
    const QStringList older{QStringLiteral("نوع 3"), QStringLiteral("نوع 5"), QStringLiteral("نوع 6")};
    core::session().gUserID = 2;
    press(rows, datalib::CmdNew);
    EXPECT_EQ(typesOffered(rows), older);
    press(rows, datalib::CmdAbort);
    EXPECT_GT(typesOffered(rows).size(), 3);
    pick(rows, QStringLiteral("PayRadifekardexSn"), QStringLiteral("901.101"));
    press(rows, datalib::CmdEdit);
    EXPECT_EQ(typesOffered(rows), older);
    typeCell(rows, QStringLiteral("PayTarakoneshID"), QStringLiteral("نوع 5"));
    press(rows, datalib::CmdSave);
    EXPECT_GT(typesOffered(rows).size(), 3);
    EXPECT_EQ(count(QStringLiteral("aPayRadifekardex"), QStringLiteral("PayRadifekardexSn = 901.101 AND PayTarakoneshID = 5")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT UserID FROM aPaykardex WHERE PaykardexSn = 900.101")).toInt(), 2);
}

}  // namespace
}  // namespace vemak::test
