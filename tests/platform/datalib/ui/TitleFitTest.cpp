// Windows of their own are kept as wide as their titles by the program's application object
// (the test programs run under it): a dialog laid out for a few controls, one whose layout fixes
// its size, a window retitled while shown, the input box; a short title, a pop-up and a frameless window are
// left as they are.

#include "platform/datalib/ui/TitleFit.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace vemak;

namespace {

const QString kLongTitle = QStringLiteral("وضعيت عملكرد(ورودي-خروجي-موجودي) به تفكيك وماک و نوع وماک");

// A dialog of one caption and one box, much narrower than the long title needs.
std::unique_ptr<QDialog> smallDialog(const QString &title, Qt::WindowFlags flags = Qt::Dialog)
{
    auto dialog = std::make_unique<QDialog>(nullptr, flags);
    dialog->setWindowTitle(title);
    auto *line = new QHBoxLayout(dialog.get());
    line->addWidget(new QLabel(QStringLiteral("سال"), dialog.get()));
    line->addWidget(new QLineEdit(dialog.get()));
    return dialog;
}

}  // namespace

TEST(TitleFit, WindowsOfTheirOwnAreAsWideAsTheirTitles)
{
    const struct {
        const char *name;
        std::function<std::unique_ptr<QDialog>()> make;
        std::function<void(QDialog &)> afterShow;
        bool widened;
    } cases[] = {
        {"a dialog of a few controls", [] { return smallDialog(kLongTitle); }, {}, true},
        {"a dialog whose layout fixes its size",
         [] {
             auto d = smallDialog(kLongTitle);
             d->layout()->setSizeConstraint(QLayout::SetFixedSize);
             return d;
         },
         {}, true},
        {"a dialog retitled while shown", [] { return smallDialog(QStringLiteral("سال")); },
         [](QDialog &d) { d.setWindowTitle(kLongTitle); }, true},
        {"the input box",
         [] {
             auto d = std::make_unique<QInputDialog>();
             d->setWindowTitle(kLongTitle);
             d->setLabelText(QStringLiteral("سال"));
             return std::unique_ptr<QDialog>(std::move(d));
         },
         {}, true},
        {"a short title", [] { return smallDialog(QStringLiteral("سال")); }, {}, false},
        {"a frameless window", [] { return smallDialog(kLongTitle, Qt::Dialog | Qt::FramelessWindowHint); }, {}, false},
        {"a pop-up", [] { return smallDialog(kLongTitle, Qt::Popup); }, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> dialog = c.make();
        const int natural = dialog->sizeHint().width();
        ASSERT_LT(natural, datalib::titleBarWidth(*smallDialog(kLongTitle))) << "the dialog is not narrow";
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        if (c.afterShow)
            c.afterShow(*dialog);
        QApplication::processEvents();
        if (c.widened) {
            EXPECT_GE(dialog->width(), datalib::titleBarWidth(*dialog));
            // The layout gives it back no narrower on its next activation.
            dialog->layout()->invalidate();
            dialog->layout()->activate();
            EXPECT_GE(dialog->width(), datalib::titleBarWidth(*dialog));
        } else {
            EXPECT_LT(dialog->width(), datalib::titleBarWidth(*smallDialog(kLongTitle)));
        }
    }
}
