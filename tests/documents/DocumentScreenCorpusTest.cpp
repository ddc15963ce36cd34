// The SQL texts of the document screen's views as the corpus holds them, run on the demo
// folder with the values a window of the factory's warehouse puts in: the look-up conditions
// as the lists of their fields, the list filter and orders on the views' tables, the field
// texts as fields of the views.

#include "documents/CorrectionPermits.h"
#include "documents/HeaderLookups.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "support/corpus/Corpus.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace vemak;

namespace {

// The values of the factory's warehouse, its administrator and the working year 1403.
QString realistic(QString text)
{
    const std::pair<const char *, const char *> values[] = {
        {"{gVemakSN}", "1.101"},     {"{gUserID}", "1"},          {"{family code}", "80"},
        {"{NoeTarakoneshID}", "80"}, {"{TarakoneshID}", "1"},     {"{from date}", "030101"},
        {"{to date}", "040101"},     {"{from}", "030101"},        {"{to}", "040101"},
        {"{KalaWhereCondition}", "akala.IsActive = 1"},           {"{NoeVemakID}", "1.101"},
        {"{GorooheKalaID}", "1.101"}, {"{VemakID}", "1.101"},     {"{year}", "03"},
        {"{KalaID}", "1.101"},        {"{counterpart type}", "104"},
    };
    for (const auto &[placeholder, value] : values)
        text.replace(QString::fromLatin1(placeholder), QString::fromLatin1(value));
    return text;
}

// The field whose look-up list a condition narrows, by what it names.
QString lookupFieldOf(const QString &owner, const QString &condition)
{
    if (owner == u"DV_aRadifeSanad")
        return QStringLiteral("KalaID");
    if (condition.contains(QStringLiteral("NoeVemakSN")))
        return QStringLiteral("NoeVemakID");
    if (condition.contains(QStringLiteral("aBarnameh.")))
        return QStringLiteral("BarnamehID");
    if (condition.contains(QStringLiteral("aVemak2.")))
        return QStringLiteral("EDVemakID");
    if (condition.contains(QStringLiteral("TarakoneshID")) && condition.contains(QStringLiteral("Disabled")))
        return QStringLiteral("TarakoneshID");
    return QStringLiteral("MarjaSanadID");
}

// Reads a look-up field of the header under a condition, as the field's list is read: the
// entries it offers (errors fail the test). The field's view is joined on the header's key.
qsizetype headerListOn(datalib::Connection &conn, const QString &view, const QString &key, const QString &viewKey,
                       const QString &field, const QString &condition)
{
    datalib::DataViewEngine header(conn);
    QStringList errors;
    header.errorReporter = [&errors](const QString &message) { errors << message; };
    header.setTableName(QStringLiteral("aSanad"));
    header.AddJoin(QStringLiteral("aSanad"), 1, view, key, viewKey);
    datalib::DvField &f = header.addField(field, datalib::parseControlKind(QStringLiteral("DataCombo")));
    f.setComboWhereCondition(condition);
    EXPECT_TRUE(header.Refresh()) << errors.join(u'|').toStdString();
    f.RefreshCombo();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    return f.comboList().size();
}

// The header's permit list under a condition.
qsizetype permitListOn(datalib::Connection &conn, const QString &condition)
{
    return headerListOn(conn, QStringLiteral("v_MojavezAll"), QStringLiteral("MojavezID"), QStringLiteral("MojavezSN"),
                        QStringLiteral("MojavezID->MojavezDsc AS Mojavez"), condition);
}

TEST(DocumentScreenCorpus, TheViewsTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    // Documents the list filters find.
    conn->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat) VALUES "
                                 "(91.101, 1, 1.101, 1.101, '030215', 4), (92.101, 101, 1.101, 1.101, '030301', 1), "
                                 "(93.101, 1, 1.101, 1.101, '030320', 1)"));
    conn->Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES "
                                 "(91.101, 91.101, 1.101, 5), (92.101, 93.101, 2.101, 7)"));

    int ran = 0;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        const QString owner = entry.owner;
        const bool screen = owner == u"frmAsnad_New" &&
                            ((entry.kind == u"field" && entry.text.contains(QStringLiteral("->"))) ||
                             (entry.kind == u"where" && entry.text.trimmed().startsWith(QStringLiteral("TarakoneshID"))) ||
                             entry.kind == u"view");
        const bool views = (owner == u"DV_aSanad" || owner == u"DV_aRadifeSanad" || owner == u"SetSanadFilter") &&
                           (entry.kind == u"where" || entry.kind == u"orderby" || entry.kind == u"field");
        // The card allocation's order names the card table of the gate's records; the other
        // shares' files hold the finance screens' filters under the same name.
        const bool ours = entry.file.startsWith(QStringLiteral("basedata-documents1")) ||
                          entry.file.startsWith(QStringLiteral("documents2"));
        if ((!screen && !views) || !ours || entry.text.contains(QStringLiteral("KarteShenasaee")))
            continue;
        SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text).toStdString());
        QString text = realistic(entry.text);
        text = test::concreteText(test::CorpusEntry{entry.file, entry.line, entry.owner, entry.kind, text});
        ++ran;
        if (entry.kind == u"view") {
            EXPECT_GT(conn->Execute(QStringLiteral("SELECT * FROM ") + text).recordCount(), 0);
            continue;
        }
        const bool rows = owner == u"DV_aRadifeSanad" || text.contains(QStringLiteral("KalaID"), Qt::CaseInsensitive) ||
                          text.contains(QStringLiteral("kalamasterStatus"));
        const QString table = rows ? QStringLiteral("aRadifeSanad") : QStringLiteral("aSanad");
        datalib::DataViewEngine view(*conn);
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        view.setTableName(table);
        if (!rows) {
            view.AddJoin(table, 1, QStringLiteral("v_Darkhast"), QStringLiteral("DarkhastID"), QStringLiteral("DarkhastSN"));
            view.AddJoin(table, 1, QStringLiteral("v_MojavezAll"), QStringLiteral("MojavezID"), QStringLiteral("MojavezSN"));
        }
        if (entry.kind == u"field") {
            view.addField(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            EXPECT_GT(view.DataRows(), 0);
        } else if (entry.kind == u"orderby") {
            view.setSQLOrderBy(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            EXPECT_GT(view.DataRows(), 0);
        } else if (owner == u"SetSanadFilter") {
            view.setSQLWhere(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            // The receipts' and the one-type lists find their documents; the final-only one, its one.
            EXPECT_GT(view.DataRows(), 0);
        } else {
            // A look-up condition narrows its field's list; the other warehouse is the
            // header's second look-up of aVemak, as on the screen.
            if (!rows)
                view.addField(QStringLiteral("VemakID"), datalib::parseControlKind(QStringLiteral("DataCombo")));
            datalib::DvField &f = view.addField(lookupFieldOf(owner, text), datalib::parseControlKind(QStringLiteral("DataCombo")));
            f.setComboWhereCondition(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            f.RefreshCombo();
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
            if (text.contains(QStringLiteral("1<>1")))
                EXPECT_TRUE(f.comboList().isEmpty());
            else if (!text.contains(QStringLiteral("aBarnameh.")) && !text.contains(QStringLiteral("TarakoneshID = 1")))
                EXPECT_FALSE(f.comboList().isEmpty());
        }
    }
    EXPECT_EQ(ran, 39);
}

// The older document screen's texts (frmAsnad and its list filter in the older screens' share):
// its fields and orders on its views, joined to v_Mojavez; its look-up conditions as the lists
// of their fields; its list conditions on the header view. The request and permit conditions
// its look-ups add are left to them; the request condition of New is the header commands' test
// below.
TEST(DocumentScreenCorpus, TheOlderScreensViewTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    conn->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat, VaziyateMali, "
                                 "MojavezID) VALUES (91.101, 1, 1.101, 1.101, '030215', 4, 1, 92002.101), "
                                 "(92.101, 101, 1.101, 1.101, '030301', 1, NULL, 92001.101)"));
    conn->Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES "
                                 "(91.101, 91.101, 1.101, 5)"));
    int ran = 0;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        const QString owner = entry.owner;
        const bool screen = owner == u"frmAsnad" && entry.kind != u"select" &&
                            !(entry.kind == u"where" && entry.text.contains(QStringLiteral("Darkhast")));
        const bool filter = owner == u"SetSanadFilter" && entry.kind == u"where";
        if ((!screen && !filter) || !entry.file.startsWith(QStringLiteral("legacy")))
            continue;
        SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text).toStdString());
        const QString text =
            test::concreteText(test::CorpusEntry{entry.file, entry.line, entry.owner, entry.kind, realistic(entry.text)});
        ++ran;
        const bool rows = text.contains(QStringLiteral("KalaID"), Qt::CaseInsensitive) ||
                          text.contains(QStringLiteral("aRadifeSanad")) || text.contains(QStringLiteral("akala."));
        datalib::DataViewEngine view(*conn);
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        view.setTableName(rows ? QStringLiteral("aRadifeSanad") : QStringLiteral("aSanad"));
        if (!rows) {
            view.AddJoin(QStringLiteral("aSanad"), 1, QStringLiteral("v_Darkhast"), QStringLiteral("DarkhastID"),
                         QStringLiteral("DarkhastSN"));
            view.AddJoin(QStringLiteral("aSanad"), 1, QStringLiteral("v_Mojavez"), QStringLiteral("MojavezID"),
                         QStringLiteral("MojavezSN"));
        }
        if (entry.kind == u"field" || entry.kind == u"orderby") {
            if (entry.kind == u"field")
                view.addField(text);
            else
                view.setSQLOrderBy(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            EXPECT_GT(view.DataRows(), 0);
        } else if (filter || text.contains(QStringLiteral("aSanad.VaziyateMali"))) {
            view.setSQLWhere(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            EXPECT_GT(view.DataRows(), 0);
        } else {
            const bool permit = text.contains(QStringLiteral("v_Mojavez."));
            if (!rows)
                view.addField(QStringLiteral("VemakID"), datalib::parseControlKind(QStringLiteral("DataCombo")));
            datalib::DvField &f = view.addField(permit ? QStringLiteral("MojavezID->MojavezDsc AS Mojavez")
                                                       : lookupFieldOf(rows ? QStringLiteral("DV_aRadifeSanad") : owner, text),
                                                datalib::parseControlKind(QStringLiteral("DataCombo")));
            f.setComboWhereCondition(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            f.RefreshCombo();
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
            // The two demo permits: one leaving the factory's warehouse (8), one entering it (9).
            if (permit)
                EXPECT_EQ(f.comboList().size(), 1);
            else if (!text.contains(QStringLiteral("aBarnameh.")) && !text.contains(QStringLiteral("TarakoneshID = 1")))
                EXPECT_FALSE(f.comboList().isEmpty());
        }
    }
    EXPECT_EQ(ran, 38);
}

// The counterparty changes' and the kardex control's texts on the demo folder: the approvals'
// list fields on Tbl_Edit_OK joined to V_Edit (the demo holds an approval), the look-up lists
// with the factory's warehouse, its administrator and the demo's pending approval.
TEST(DocumentScreenCorpus, TheCounterpartyAndKardexTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    int ran = 0;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (entry.owner != u"Frm_Accept_Edit_Sanad" && entry.owner != u"Frm_Sanad_Edit" && entry.owner != u"FrmAsnadManfi")
            continue;
        SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text).toStdString());
        QString text = entry.text;
        text.replace(QStringLiteral("{gVemakSN}"), QStringLiteral("1.101"))
            .replace(QStringLiteral("{gUserID}"), QStringLiteral("1"))
            .replace(QStringLiteral("{Sanadsn}"), QStringLiteral("5.101"));
        ++ran;
        if (entry.kind == u"field") {
            datalib::DataViewEngine view(*conn);
            QStringList errors;
            view.errorReporter = [&errors](const QString &message) { errors << message; };
            view.setTableName(QStringLiteral("Tbl_Edit_OK"));
            view.AddJoin(QStringLiteral("Tbl_Edit_OK"), 3, QStringLiteral("V_Edit"), QStringLiteral("sanadsn"),
                         QStringLiteral("sanadsn"));
            view.addField(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            ASSERT_EQ(view.DataRows(), 2);
            // The looked-up text of each demo approval (warehouse, number, new counterparty).
            const QString alias = text.section(QStringLiteral("as"), -1, -1, QString::SectionCaseInsensitiveSeps).trimmed();
            int col = -1;
            for (int c = 0; c < view.columnCount(); ++c) {
                if (view.columnKey(c).compare(QStringLiteral("V_Edit_") + alias, Qt::CaseInsensitive) == 0)
                    col = c;
            }
            ASSERT_GE(col, 0) << alias.toStdString();
            for (qint64 row = 0; row < view.DataRows(); ++row)
                EXPECT_FALSE(dbvalue::toText(view.cellValue(row, col)).trimmed().isEmpty());
            continue;
        }
        ASSERT_EQ(entry.kind, u"select");
        EXPECT_GT(conn->Execute(text).recordCount(), 0);
    }
    EXPECT_EQ(ran, 9);
}

}  // namespace

namespace {

// The correction permits' texts as the screen sends them, each value bound where the corpus
// has its placeholder: the sales database is the warehouse database itself (it holds the same
// table), and the procurement side is reached by its fixed name.
TEST(DocumentScreenCorpus, TheCorrectionPermitTextsRunWithTheirValuesBound)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    const QString number = dbvalue::toText(conn->scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = 62.101")));
    const QString list = documents::permitListStatement(QString());
    int ran = 0;
    int inserted = 0;
    int deleted = 0;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (entry.owner != u"FrmAllowEditSanad")
            continue;
        SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text).toStdString());
        ++ran;
        QString text = entry.text;
        text.replace(QStringLiteral("{SaleDB}"), QStringLiteral("Vemak"));
        text.replace(QStringLiteral("tadarokat.."), QStringLiteral("Dededizer.."));
        QVariantList params;
        static const QRegularExpression placeholder(QStringLiteral("'?\\{([^}]+)\\}'?"));
        QString sql;
        qsizetype at = 0;
        for (auto it = placeholder.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            sql += text.mid(at, m.capturedStart() - at) + u'?';
            at = m.capturedEnd();
            const QString name = m.captured(1);
            const bool quoted = m.captured(0).startsWith(u'\'');
            if (name == u"N" || name == u"StoreDocNo")
                params << (quoted ? QVariant(number) : QVariant(number.toLongLong() + (entry.kind == u"statement" ? ran : 0)));
            else if (name == u"K")
                params << decValue("63.101");
            else if (name == u"date" || name == u"D" || name == u"today" || name == u"document date")
                params << QStringLiteral("050101");
            else if (name == u"new key")
                params << 100 + ran;
            else if (name == u"C")
                params << 11;
            else if (name == u"gUserID")
                params << 1;
            else if (name == u"Hiddentableid")
                params << ++deleted;
            else
                FAIL() << "no value for " << name.toStdString();
        }
        sql += text.mid(at);
        if (entry.kind == u"where") {
            EXPECT_GT(conn->Execute(list + QStringLiteral(" WHERE ") + sql, params).recordCount(), 0);
            continue;
        }
        const BatchResult done = conn->executeBatch(sql, params);
        if (entry.kind == u"statement") {
            EXPECT_EQ(done.rowsAffected, 1);
            inserted += sql.trimmed().startsWith(QStringLiteral("insert"), Qt::CaseInsensitive) ? 1 : 0;
        }
    }
    EXPECT_EQ(ran, 20);
    EXPECT_EQ(inserted, 2);
    EXPECT_EQ(deleted, 2);
    // The permits written by the two inserts stay; the demo's two went.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM AutomaticDemandsEdits")).toInt(), 2);
}

}  // namespace

namespace {

// The header look-ups' texts: the reference and replacement lists, the counterparty, notice
// and request statements and the permit conditions, run on the demo folder with the values of
// the factory's raw materials, the chemicals supplier and a day of 1403. The correction lists
// run with the latest window year read by its full year in place of the text maximum.
TEST(DocumentScreenCorpus, TheHeaderLookUpsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    conn->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, Vaziyat, "
                                 "VaziyateMali) VALUES (990.101, 104, 1.101, 1.101, '030215', '030215', 4, 1)"));
    conn->Execute(QStringLiteral("UPDATE aVemakTarakonesh SET MaxDate = '031229' WHERE TarakoneshId IN (81, 181)"));
    const std::pair<const char *, const char *> values[] = {
        {"{VemakID}", "1.101"},       {"{gVemakSN}", "1.101"}, {"{NoeVemakID}", "1.101"}, {"{TarafeSanadID}", "5.101"},
        {"{TarakoneshID}", "104"},    {"{Date}", "'030302'"},  {"{EDVemakID}", "5.101"},
    };
    int ran = 0;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        const bool documentList = (entry.owner == u"dcbMarjaSanadID" || entry.owner == u"dcbESSanadID") && entry.kind == u"select";
        const bool header = entry.owner == u"frmAsnad_New" &&
                            ((entry.kind == u"select" && (entry.text.contains(QStringLiteral("atarafesanad")) ||
                                                          entry.text.contains(QStringLiteral("vSelectBarnameh")))) ||
                             (entry.kind == u"exec" && entry.text.startsWith(QStringLiteral("SP_DarkhatHavaleh"))) ||
                             (entry.kind == u"where" && (entry.text.contains(QStringLiteral("v_Mojavez_New")) ||
                                                         entry.text.trimmed() == u"1<>1")));
        if (!documentList && !header)
            continue;
        SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text).toStdString());
        QString text = entry.text;
        for (const auto &[placeholder, value] : values)
            text.replace(QString::fromLatin1(placeholder), QString::fromLatin1(value));
        text = test::concreteText(test::CorpusEntry{entry.file, entry.line, entry.owner, entry.kind, text});
        text.replace(QStringLiteral("max(LEFT(maxdate,2))"), documents::latestWindowYearExpression());
        // The screen puts a blank between the warehouse type and the counterparty's "And";
        // the translator reads "1.101And" as a malformed number.
        text.replace(QStringLiteral("1.101And"), QStringLiteral("1.101 And"));
        ++ran;
        if (entry.kind == u"where") {
            permitListOn(*conn, text);
            continue;
        }
        const datalib::Recordset rows = conn->Execute(text);
        if (entry.kind == u"exec") {
            // One row whose first column is a condition the request list takes.
            ASSERT_EQ(rows.recordCount(), 1);
            const QString condition = dbvalue::toText(rows.rows().value(0, 0));
            EXPECT_NO_THROW(conn->Execute(QStringLiteral("SELECT DarkhastSn FROM v_Darkhast WHERE ") + condition));
        } else if (text.contains(QStringLiteral("1<>1")) || text.contains(QStringLiteral("1 > 1"))) {
            EXPECT_EQ(rows.recordCount(), 0);
        } else if (text.contains(QStringLiteral("= 104 ")) || text.contains(QStringLiteral("BETWEEN 100 AND")) ||
                   (!text.contains(QStringLiteral("TarakoneshID")) && !text.contains(QStringLiteral("IsForExport")))) {
            // The final 104 of 1403 (sent to finance) as reference or replacement, the
            // counterparties of the raw materials, the open notices.
            EXPECT_GT(rows.recordCount(), 0);
        }
    }
    EXPECT_EQ(ran, 24 + 17);
}

TEST(DocumentScreenCorpus, TheHeaderCommandTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    // The production warehouse: listed in the demo's active "PreventManualInsert" switch only.
    const std::pair<const char *, const char *> values[] = {
        {"{EDVemakID}", "5.101"}, {"{EDNoeVemakID}", "1.101"}, {"{VemakID}", "5.101"}, {"{gVemakSN}", "1.101"},
    };
    int ran = 0;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (entry.owner != u"DV_aSanad_CommandClick" && entry.owner != u"DV_aSanad_AfterCommandClick")
            continue;
        SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text).toStdString());
        QString text = entry.text;
        for (const auto &[placeholder, value] : values)
            text.replace(QString::fromLatin1(placeholder), QString::fromLatin1(value));
        ++ran;
        if (entry.kind == u"where") {
            EXPECT_GT(permitListOn(*conn, text), 0);
            continue;
        }
        const datalib::Recordset rows = conn->Execute(text);
        // Only the active, listing switch answers; the others are off in the demo.
        const bool quiet = text.contains(QStringLiteral("PreventBARGASHTTOLIDI")) ||
                           text.contains(QStringLiteral("Prevent_DARYAFTEZAYEAT"));
        if (quiet) {
            EXPECT_EQ(rows.recordCount(), 0);
        } else {
            EXPECT_GT(rows.recordCount(), 0);
        }
    }
    EXPECT_EQ(ran, 6 + 5);
}

// The older screen's header statements: the reference, replacement, counterparty and notice
// lists its commands and display bind, and the request condition of New as the request field's
// list (the screen binds the warehouse and adds the mend that a correction without a
// reference leaves the inner list).
TEST(DocumentScreenCorpus, TheOlderHeaderCommandTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    const QStringList binds = {
        QStringLiteral("SELECT aSanad.SanadSN,aSanad.Shomareh  AS SanadDsc, aSanad.Shomareh  FROM aSanad   WHERE VemakID = {gVemakSN}"),
        QStringLiteral("SELECT aSanad.SanadSN,aSanad.Shomareh AS SanadDsc,aSanad.Shomareh FROM aSanad WHERE aSanad.VemakID = "
                       "{gVemakSN} AND aSanad.Vaziyat = 4 "),
        QStringLiteral("select TarafeSanadSN,CONVERT(varchar, TarafeSanadCode) + ' - ' +  Dsc  AS Dsc,TarafeSanadCode From "
                       "atarafesanad  ORDER BY TarafeSanadCode "),
        QStringLiteral("SELECT BarnamehSN,Shomareh From aBarnameh WHERE VemakID = {gVemakSN} AND  aBarnameh.Vaziyat = 4 "),
    };
    int ran = 0;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        const bool request = entry.kind == u"where" && entry.text.contains(QStringLiteral("v_Darkhast.DarkhastSN NOT IN"));
        if (entry.owner != u"frmAsnad" || (!request && !binds.contains(entry.text)))
            continue;
        SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text).toStdString());
        const QString text = realistic(entry.text);
        ++ran;
        if (!request) {
            // The demo has documents, final ones, counterparties and a final notice in 1.101.
            EXPECT_GT(conn->Execute(text).recordCount(), 0);
            continue;
        }
        const qsizetype offered =
            headerListOn(*conn, QStringLiteral("v_Darkhast"), QStringLiteral("DarkhastID"), QStringLiteral("DarkhastSN"),
                         QStringLiteral("DarkhastID->DarkhastDsc AS Darkhast"), text);
        // No demo correction lacks its reference: the text as given offers every request the
        // demo's documents leave free, as many as the whole list minus the used ones.
        const qint64 used = conn->scalar(QStringLiteral(
            "SELECT COUNT(DISTINCT s.DarkhastID) FROM aSanad s INNER JOIN aRadifeSanad r ON s.SanadSN = r.SanadId WHERE "
            "s.DarkhastID IS NOT NULL AND r.ESVaziyat IS NULL AND s.SanadSN NOT IN (SELECT MarjaSanadId FROM aSanad WHERE "
            "TarakoneshId = 81 AND MarjaSanadId IS NOT NULL)")).toLongLong();
        const qint64 all = conn->scalar(QStringLiteral("SELECT COUNT(*) FROM v_Darkhast")).toLongLong();
        EXPECT_GT(all, used);
        EXPECT_EQ(offered, all - used);
    }
    EXPECT_EQ(ran, 5);
}

TEST(DocumentScreenCorpus, TheDisplayAndFinalisingTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    conn->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat) VALUES "
                                 "(990.101, 116, 1.101, 1.101, '030215', 4)"));
    conn->Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, FVemakID, TarakoneshID, OR_Mojavez) VALUES "
                                 "(26990.101, 1.101, 116, 1)"));
    // Each text with the values it is run with and the rows it answers.
    const struct {
        const char *typeValue;
        const char *identifier;
        int expectedRows;
    } runs[] = {{"116", "105", 1}, {"101", "101", 0}};
    int ran = 0;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        const bool display = entry.owner == u"DV_aSanad_FillDetailsWithData";
        const bool date = entry.owner == u"GetServerShamsiDate" && entry.file.startsWith(QStringLiteral("documents2"));
        const bool finalising = entry.owner == u"frmAsnad_New" && entry.kind == u"select" &&
                                (entry.text.contains(QStringLiteral("Preferences")) || entry.text.contains(QStringLiteral("tmojavez")) ||
                                 entry.text.contains(QStringLiteral("tblsetting")));
        if (!display && !date && !finalising)
            continue;
        for (const auto &run : runs) {
            SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text + u' ' +
                                 QLatin1String(run.typeValue))
                             .toStdString());
            QString text = entry.text;
            text.replace(QStringLiteral("{TarakoneshID}"), QLatin1String(run.typeValue));
            text.replace(QStringLiteral("{gVemakSN}"), QStringLiteral("1.101"));
            text.replace(QStringLiteral("{gIdentifier}"), QLatin1String(run.identifier));
            text.replace(QStringLiteral("{Mojavez}"), QStringLiteral("26990.101"));
            ++ran;
            const datalib::Recordset rows = conn->Execute(text);
            if (text.contains(QStringLiteral("CheckTarakoneshMaster")) || text.contains(QStringLiteral("tblsetting"))) {
                // The sales issue is master-linked, the plain issue not; the site switch is
                // for site 105 alone.
                EXPECT_EQ(rows.recordCount(), run.expectedRows);
            } else if (text.contains(QStringLiteral("count(*)"))) {
                ASSERT_EQ(rows.recordCount(), 1);
                EXPECT_EQ(rows.rows().value(0, 0).toInt(), 1);
            } else if (text.contains(QStringLiteral("Preferences"))) {
                // Both automatic documents are off in the demo.
                EXPECT_EQ(rows.recordCount(), 0);
            } else {
                EXPECT_GT(rows.recordCount(), 0);
            }
        }
    }
    EXPECT_EQ(ran, 2 * (3 + 1 + 4));
}

}  // namespace

namespace {

// The rows' texts: the goods-list batch and lists of an issue row (with and without the product
// master join and the field's condition), the master-data status call and the opening-stock
// repeat count, run on the demo folder with one raw material linked to the sales master data.
TEST(DocumentScreenCorpus, TheRowsTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    conn->Execute(QStringLiteral("UPDATE aKala SET ForooshCode = 'P0001' WHERE KalaSN = 1.101"));
    conn->Execute(QStringLiteral("INSERT INTO aVemakTarakonesh (VemakTarakoneshId, TarakoneshId, VemakID, NoeVemakID, MinDate, "
                                 "Status) VALUES (9916.101, 116, 1.101, 1.101, '030101', 1)"));
    conn->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat) VALUES "
                                 "(91.101, 80, 1.101, 1.101, '030105', 1)"));
    conn->Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES "
                                 "(91.101, 91.101, 1.101, 5)"));
    const QString condition =
        QStringLiteral("akala.IsActive <= 2  AND aKala.KalaSN  IN (SELECT aKalaVemak.KalaID FROM aKalaVemak WHERE VemakID = 1.101)");
    int ran = 0;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        const bool ours = entry.file.startsWith(QStringLiteral("basedata-documents1")) ||
                          entry.file.startsWith(QStringLiteral("documents2"));
        const bool goodsList = entry.owner == u"frmAsnad_New" &&
                               (entry.text.contains(QStringLiteral("SP_CheckPermitSaleISS")) ||
                                entry.text.contains(QStringLiteral("KalaSN , Dsc , KalaCode")) ||
                                entry.text.contains(QStringLiteral("CheckKalaMaster")));
        const bool rows = entry.owner == u"DV_aRadifeSanad" && entry.kind == u"select";
        if (!ours || (!goodsList && !rows))
            continue;
        SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text).toStdString());
        // Each text with the types it runs with and the rows each answers.
        const struct {
            const char *type;
            int expected;  // -1: some
        } runs[] = {{"116", -1}, {"101", -1}, {"999", 0}};
        for (const auto &run : runs) {
            QString text = entry.text;
            text.replace(QStringLiteral("{KalaID ComboWhereCondition}"), condition)
                .replace(QStringLiteral("{gVemakSN}"), QStringLiteral("1.101"))
                .replace(QStringLiteral("{noeVemakID}"), QStringLiteral("1.101"))
                .replace(QStringLiteral("{NoeVemakID}"), QStringLiteral("1.101"))
                .replace(QStringLiteral("{TarakoneshID}"), QLatin1String(run.type))
                .replace(QStringLiteral("{kalaid}"), QStringLiteral("1.101"))
                .replace(QStringLiteral("{VemakID}"), QStringLiteral("1.101"))
                .replace(QStringLiteral("{KalaID}"), QStringLiteral("1.101"))
                .replace(QStringLiteral("{year}"), QStringLiteral("03"));
            ++ran;
            const datalib::Recordset answer = conn->Execute(text);
            const ResultSet &r = answer.rows();
            if (text.contains(QStringLiteral("SP_CheckPermitSaleISS"))) {
                // A type open in the warehouse type answers 1 for the sales issue, 0 otherwise; a
                // type open nowhere, no row.
                ASSERT_EQ(r.rowCount(), run.expected == 0 ? 0 : 1);
                if (r.rowCount() > 0)
                    EXPECT_EQ(r.value(0, 0).toInt(), run.type == QLatin1String("116") ? 1 : 0);
            } else if (text.contains(QStringLiteral("CheckKalaMaster"))) {
                ASSERT_EQ(r.rowCount(), run.type == QLatin1String("116") ? 1 : 0);
                if (r.rowCount() > 0)
                    EXPECT_EQ(dbvalue::toText(r.value(0, 1)), QStringLiteral("ارتباط دارد"));
            } else if (text.contains(QStringLiteral("VW_ProductMasterData"))) {
                ASSERT_EQ(r.rowCount(), 1);
                EXPECT_EQ(dbvalue::toText(r.value(0, 0)), QStringLiteral("1.101"));
            } else if (text.contains(QStringLiteral("count(*)"))) {
                ASSERT_EQ(r.rowCount(), 1);
                EXPECT_EQ(r.value(0, 0).toInt(), 1);
            } else {
                EXPECT_GT(r.rowCount(), 1);
            }
        }
    }
    EXPECT_EQ(ran, 3 * (1 + 4 + 1 + 1));
}

}  // namespace

namespace {

// The older screen's look-up statements (reference, replacement, notice and counterparty
// lists) and its request conditions, as its focus handlers send them, and the counterparty
// viewer's condition as that screen receives the key from it.
TEST(DocumentScreenCorpus, TheOlderLookUpTextsAndTheCounterpartyViewersConditionRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    conn->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat, VaziyateMali) VALUES "
                                 "(91.101, 1, 1.101, 1.101, '030215', 4, 1), (92.101, 101, 1.101, 1.101, '030216', 4, 1), "
                                 "(93.101, 104, 1.101, 1.101, '030217', 4, NULL)"));
    const QVariant viewerKey = conn->scalar(QStringLiteral("SELECT MIN(TarafeSanadID) FROM vw_Peymankar_Info"));
    ASSERT_FALSE(dbvalue::isNull(viewerKey));
    int ran = 0;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (!entry.file.startsWith(QStringLiteral("legacy")))
            continue;
        const bool select = entry.owner == u"frmAsnad" && entry.kind == u"select";
        const bool request = entry.owner == u"frmAsnad" && entry.kind == u"where" && entry.text.contains(QStringLiteral("DarkhastType"));
        const bool viewer = entry.owner == u"frmPeymankarInfo";
        if (!select && !request && !viewer)
            continue;
        SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text).toStdString());
        QString text = realistic(entry.text);
        text.replace(QStringLiteral("{dcbTarafeSanadID BoundText}"), QStringLiteral("3.101"));
        text.replace(QStringLiteral("{current ComboWhereCondition}"), QStringLiteral(" v_Darkhast.DarkhastSN IS NOT NULL"));
        text.replace(QStringLiteral("{gPeymankarTarafeSanadID}"), dbvalue::toText(viewerKey));
        text = test::concreteText(test::CorpusEntry{entry.file, entry.line, entry.owner, entry.kind, text});
        ++ran;
        if (select) {
            const datalib::Recordset rs = conn->Execute(text);
            EXPECT_GE(rs.fieldCount(), 2);
            // Only the empty notice list is empty by its text; the demo has final documents,
            // project counterparties and final notices of the warehouse.
            if (!text.contains(QStringLiteral("1 > 1")) && !text.contains(QStringLiteral("aTarafeSanad117")) &&
                !text.contains(QStringLiteral("TarafeSanadID = 3.101")) && !text.contains(QStringLiteral("aBarnameh")))
                EXPECT_GT(rs.recordCount(), 0);
            continue;
        }
        datalib::DataViewEngine view(*conn);
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        view.setTableName(viewer ? QStringLiteral("vw_Peymankar_Info") : QStringLiteral("v_Darkhast"));
        view.setSQLWhere(text);
        ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
        if (viewer)
            EXPECT_GT(view.DataRows(), 0);
    }
    // Every select, the two request conditions and the viewer's condition.
    const std::vector<test::CorpusEntry> all = test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"));
    const qsizetype selects = std::count_if(all.cbegin(), all.cend(), [](const test::CorpusEntry &e) {
        return e.file.startsWith(QStringLiteral("legacy")) && e.owner == u"frmAsnad" && e.kind == u"select";
    });
    EXPECT_GT(selects, 10);
    EXPECT_EQ(ran, selects + 3);
}

}  // namespace
