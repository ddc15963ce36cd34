#pragma once
// The planning screens on a copy of the demo folder: the session as the administration
// screens' fixture leaves it (the factory's central warehouse, site 0.101, the clock and the
// working date at 1403/03/02, scripted message boxes, a recording main window), the planning
// screens registered, and helpers that read a list by its columns and choose its rows by a
// column's value, as a click on the row does, for lists on views without a key.

#include "admin/AdminFixture.h"
#include "planning/Screens.h"

namespace vemak::test {

class PlanningTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        planning::registerPlanningScreens();
    }

    static int engineColumn(dataview::CXDataView &dv, const QString &key)
    {
        datalib::DataViewEngine &e = dv.DataView().engine();
        for (int c = 0; c < e.columnCount(); ++c) {
            if (e.columnKey(c).compare(key, Qt::CaseInsensitive) == 0)
                return c;
        }
        return -1;
    }
    // The texts of one column of a list, in grid order.
    static QStringList columnTexts(dataview::CXDataView &dv, const QString &key)
    {
        datalib::DataViewEngine &e = dv.DataView().engine();
        const int column = engineColumn(dv, key);
        EXPECT_GE(column, 0) << key.toStdString();
        QStringList out;
        for (qint64 r = 0; column >= 0 && r < e.DataRows(); ++r)
            out << dbvalue::toText(e.cellValue(r, column));
        return out;
    }
    // Makes the row whose column holds the text current.
    static void showRowWith(dataview::CXDataView &dv, const QString &key, const QString &text)
    {
        datalib::DataViewEngine &e = dv.DataView().engine();
        const int column = engineColumn(dv, key);
        ASSERT_GE(column, 0) << key.toStdString();
        for (qint64 r = 0; r < e.DataRows(); ++r) {
            if (dbvalue::toText(e.cellValue(r, column)) == text) {
                ASSERT_TRUE(e.moveTo(r));
                QApplication::processEvents();
                return;
            }
        }
        FAIL() << "no row with " << key.toStdString() << " " << text.toStdString();
    }
    // Chooses the entry of a combo by typing its text.
    static void chooseText(datalib::DataCombo *combo, const QString &text)
    {
        combo->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo, Qt::Key_Delete);
        typeText(combo, text);
        QApplication::processEvents();
    }
    // Enters a row's values cell by cell.
    static void typeRow(dataview::CXDataView &dv, std::initializer_list<std::pair<const char *, const char *>> cells)
    {
        for (const auto &[field, text] : cells)
            typeCell(dv, QString::fromLatin1(field), QString::fromUtf8(text));
    }
    // Saves the row being entered or edited unless leaving its last cell already did.
    static void saveRow(dataview::CXDataView &dv)
    {
        if (dv.State() != 0)
            press(dv, datalib::CmdSave);
    }
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }
    // The first column of a query's rows as texts, sorted.
    QStringList keysOf(const QString &sql)
    {
        QStringList out;
        for (datalib::Recordset rs = warehouse().Execute(sql); !rs.eof(); rs.moveNext())
            out << dbvalue::toText(rs.value(0));
        return sorted(out);
    }
    QString stored(const char *column, const char *key)
    {
        const QVariant v = scalar(QStringLiteral("SELECT %1 FROM aSefareshParam WHERE SefareshParamSN = ?").arg(QString::fromLatin1(column)),
                                  {vemak::test::key(key)});
        return dbvalue::isNull(v) ? QStringLiteral("NULL") : dbvalue::toText(v);
    }
};

}  // namespace vemak::test
