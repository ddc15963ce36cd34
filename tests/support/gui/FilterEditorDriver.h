#pragma once
// Drives the filter control's editor as a user does: rows found by their names, combos
// chosen with the keyboard, values typed key by key (Persian letters too).

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace vemak::test {

// The editor's rows, top to bottom.
inline QList<QWidget *> filterEditorRows(QWidget *box)
{
    QList<QWidget *> rows;
    for (QWidget *w : box->findChildren<QWidget *>(QStringLiteral("FilterRow"))) {
        if (!w->isHidden())
            rows << w;
    }
    return rows;
}

template <class T>
T *rowPart(QWidget *row, const char *name)
{
    T *w = row ? row->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Chooses an entry of a combo with the keyboard.
inline void chooseEntry(QComboBox *combo, const QString &text)
{
    ASSERT_NE(combo, nullptr);
    ASSERT_GE(combo->findText(text), 0) << text.toStdString();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < combo->count() && combo->currentText() != text; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentText(), text);
}

// Replaces a line edit's text key by key (QTest::keyClicks takes Latin keys only).
inline void typeReplacing(QLineEdit *edit, const QString &text)
{
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
    ASSERT_EQ(edit->text(), text);
}

// Fills one row: column, operator and (unless null) the value.
inline void fillFilterRow(QWidget *row, const QString &column, const QString &op, const QString &value)
{
    chooseEntry(rowPart<QComboBox>(row, "cboColumn"), column);
    chooseEntry(rowPart<QComboBox>(row, "cboOperator"), op);
    if (!value.isNull())
        typeReplacing(rowPart<QLineEdit>(row, "txtValue"), value);
}

}  // namespace vemak::test
