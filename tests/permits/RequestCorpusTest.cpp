// The SQL texts of the request preparation screen, as the corpus holds them: each translates
// and runs on the demo folder with the clerk's values (the sales unit 34001.101, the product
// warehouse 5.101), the look-up statements giving the rows the clerk's roles allow, the
// conditions inside a statement on their table and the fields inside a data view of the
// screen's tables. The screen itself binds these values; the corpus writes them in.

#include "RequestScreenFixture.h"

#include "platform/datalib/DataViewEngine.h"
#include "support/corpus/Corpus.h"

using namespace vemak;
using namespace vemak::test;

namespace {

// The clerk's values in place of the placeholders.
QString withClerkValues(const CorpusEntry &e, const char *noeVemak)
{
    QString t = e.text;
    const std::pair<const char *, const char *> values[] = {
        {"{FromDateCtrl}", "030218"}, {"{TodayShamsi}", "030302"}, {"{gUserID}", "2"},         {"{dbcDepID}", "34001.101"},
        {"{dbcFVemak}", "5.101"},     {"{FvemakID}", "5.101"},     {"{dbcNoeVemak}", noeVemak}, {"{NoeVemakID}", noeVemak},
        {"{NoevemakID}", noeVemak},   {"{TarakoneshID}", "116"},   {"{dbcTarafeSanad}", "12.101"}, {"{MojavezSN}", "900.101"},
    };
    for (const auto &[placeholder, value] : values)
        t.replace(QString::fromLatin1(placeholder), QString::fromLatin1(value));
    return t;
}

QStringList firstColumn(datalib::Recordset rs)
{
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << dbvalue::toText(rs.value(0));
    out.sort();
    return out;
}

// What a look-up statement or condition gives the clerk, by a piece of its text.
struct Expected {
    const char *piece;
    const char *table;  // for a condition: the table it is a condition on
    const char *noeVemak;
    QStringList keys;    // exactly these, or with `absent` given, at least these
    QStringList absent = {};
};

void expectKeys(const QStringList &keys, const Expected &x)
{
    if (x.absent.isEmpty()) {
        EXPECT_EQ(keys, x.keys);
        return;
    }
    for (const QString &k : x.keys)
        EXPECT_TRUE(keys.contains(k)) << k.toStdString();
    for (const QString &k : x.absent)
        EXPECT_FALSE(keys.contains(k)) << k.toStdString();
}

class RequestCorpus : public RequestScreenTest {};

TEST_F(RequestCorpus, EachTextOfTheScreenTranslatesAndRunsWithTheClerksValues)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    const std::vector<CorpusEntry> entries = corpusEntriesOf({QStringLiteral("Frm_ORRequests_Tanzim")});
    ASSERT_EQ(entries.size(), 30u);
    addRequest({"900.101", "34001.101", "030301", 0, 1, 2});
    addRow("900.101", "900.101", "215.101", 10, 8);
    const std::vector<Expected> expected = {
        {"from Vw_aVemakOR  Where VemakSn in (Select Distinct VemakID from tDastresiDarkhast Where DarKhastKonandeh", nullptr, "3.101",
         {QStringLiteral("5.101")}},
        {"Select * from aNoevemak where NoevemakSn in", nullptr, "3.101",
         {QStringLiteral("1.101"), QStringLiteral("2.101"), QStringLiteral("3.101")}},
        {"Select TarakoneshID,Dsc from atarakonesh  Where", nullptr, "3.101", {QStringLiteral("116")}},
        {"from v_Darkhast_11 where res1f=", nullptr, "3.101", {QStringLiteral("34001.101")}, {QStringLiteral("3.101")}},
        {"Select VemakSn,Dsc from Vw_aVemakOR  Where VemakSn in ( Select Distinct VemakID from tDastresiDarkhast Where UserId",
         nullptr, "3.101", {QStringLiteral("5.101")}},
        {"PReferenceKey = 'CreateRequestNO'", nullptr, "3.101", {QStringLiteral("0.151")}},
        {"IsForExport = 1", "aTarafeSanad", "2.101", {QStringLiteral("10.101")}},
        {"from V_Tarafesanad_OR", "aTarafeSanad", "3.101",
         {QStringLiteral("12.101"), QStringLiteral("8.101"), QStringLiteral("9.101")}},
        {"DepID in ( SELECT DepID From tDastresiDarkhast Where UserID = {gUserID} AND DarkhastKonandeh", "TDeparteman", "3.101",
         {QStringLiteral("1.101"), QStringLiteral("34001.101")}},
        {"tMojavez.Date >= '{FromDateCtrl}'", "tMojavez", "3.101", {QStringLiteral("900.101")}},
        // Approved internal requests no record names yet (3.101 is named by a permit).
        {"v_Darkhast_11.Date >=", "v_Darkhast_11", "3.101", {QStringLiteral("34001.101")}, {QStringLiteral("3.101")}},
        // The sales check of the product type's sales issue, the goods it allows (goods with a
        // sale code of the product master data), every goods, none.
        {"EXEC SP_CheckPermitSaleISS", nullptr, "3.101", {QStringLiteral("1")}},
        {"INNER JOIN VW_ProductMasterData", nullptr, "3.101", {QStringLiteral("215.101"), QStringLiteral("216.101")},
         {QStringLiteral("1.101")}},
        {"With (Nolock) ORDER by ForooshCode", nullptr, "3.101",
         {QStringLiteral("1.101"), QStringLiteral("215.101"), QStringLiteral("216.101")}, {QStringLiteral("99999.101")}},
        {"from V_Merchandise_Filter where 1<>1", nullptr, "3.101", {}},
        {"PreferenceKey='MojavezKalaPrice'", nullptr, "3.101", {QStringLiteral("واحد توليد,واحد تعميرات,واحد خريد")}},
        {"From Vw_RptDarkhast Where Mojavezsn", nullptr, "3.101", {QStringLiteral("900.101")}},
    };
    int checked = 0;
    for (const CorpusEntry &e : entries) {
        SCOPED_TRACE(corpusPlace(e));
        const Expected *x = nullptr;
        for (const Expected &candidate : expected)
            if (!x && e.text.contains(QString::fromLatin1(candidate.piece)))
                x = &candidate;
        QString text = withClerkValues(e, x ? x->noeVemak : "3.101");
        // The export condition glues the warehouse key to "And"; the screen writes the blank.
        if (e.text.contains(QStringLiteral("{FvemakID}And"))) {
            EXPECT_ANY_THROW(translateEntry(e));
            text.replace(QStringLiteral("5.101And"), QStringLiteral("5.101 And"));
        } else {
            EXPECT_NO_THROW(translateEntry(e));
        }
        if (e.kind == u"field") {
            const bool rowsField = e.text.contains(u"V_Merchandise_Filter") || e.text.contains(u"VaziatBaz");
            datalib::DataViewEngine view(warehouse());
            QStringList errors;
            view.errorReporter = [&errors](const QString &message) { errors << message; };
            if (rowsField) {
                view.setTableName(QStringLiteral("tMojavezHa"));
                view.addField(QStringLiteral("MojavezHaSN"));
                view.AddJoin(QStringLiteral("tmojavezha"), 2, QStringLiteral("V_Merchandise_Filter"), QStringLiteral("kalaid"),
                             QStringLiteral("kalasn"));
            } else {
                view.setTableName(QStringLiteral("tMojavez"));
                view.addField(QStringLiteral("MojavezSN"));
                view.AddJoin(QStringLiteral("tMojavez"), 1, QStringLiteral("v_Darkhast_11"), QStringLiteral("DarkhastID"),
                             QStringLiteral("DarkhastSn"));
                view.AddJoin(QStringLiteral("tMojavez"), 1, QStringLiteral("Vw_Branch"), QStringLiteral("VemakID_Interface"),
                             QStringLiteral("VemakSN"));
                datalib::registerLookup(QStringLiteral("tMojavez"), QStringLiteral("DarkhastID"), QStringLiteral("v_Darkhast_11"),
                                        QStringLiteral("DarkhastSn"));
            }
            view.addField(text, datalib::parseControlKind(QStringLiteral("DataCombo")));
            EXPECT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
            EXPECT_GT(view.DataRows(), 0);
            continue;
        }
        if (e.kind == u"where" || e.kind == u"orderby") {
            const QString table = x && x->table ? QString::fromLatin1(x->table)
                                  : e.text.contains(u"IsProjeh")  ? QStringLiteral("aTarafeSanad")
                                                                  : QStringLiteral("aVemak");
            const QString key = table == u"aTarafeSanad" ? QStringLiteral("TarafeSanadSN")
                                : table == u"TDeparteman" ? QStringLiteral("DepID")
                                : table == u"tMojavez"    ? QStringLiteral("MojavezSN")
                                : table == u"v_Darkhast_11" ? QStringLiteral("DarkhastSn")
                                                            : QStringLiteral("VemakSN");
            const QString sql = e.kind == u"where"
                                    ? QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(key, table, text)
                                    : QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(key, table, text);
            QStringList keys;
            EXPECT_NO_THROW(keys = firstColumn(warehouse().Execute(sql)));
            if (x) {
                expectKeys(table == u"tMojavez" ? ours(keys) : keys, *x);
                ++checked;
            } else {
                EXPECT_FALSE(keys.isEmpty());
            }
            continue;
        }
        QStringList keys;
        EXPECT_NO_THROW(keys = firstColumn(warehouse().Execute(text)));
        if (x) {
            expectKeys(keys, *x);
            ++checked;
        }
    }
    EXPECT_EQ(checked, int(expected.size()));
}

}  // namespace
