// The plain box and the one-button "Close Message" box, shown for real (offscreen) and
// answered from the test.
#include "framework/MessageBoxes.h"
#include "model/Module1.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace {
// Filled in by the answering callback while the box is open, so the test can check what was shown
// after the showing call has returned; the defaults stand for a box that was never seen.
struct Seen {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool applicationModal = false;
};

// Answers the next box: records what it shows, then presses its first button.
void inspectNextBox(Seen &seen)
{
    // This must be armed before the call that shows the box, because that call blocks in the box's
    // own loop until the callback presses a button.
    testsupport::answerNextModal([&seen](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        seen.text = box->text();
        seen.icon = box->icon();
        seen.applicationModal = box->windowModality() == Qt::ApplicationModal;
        for (QAbstractButton *b : box->buttons())
            seen.buttons.append(b->text());
        // Pressing the first button ends the box's modal loop, so the showing call returns to the
        // test.
        box->buttons().first()->click();
    });
}
} // namespace

TEST(MessageBoxes, CloseMessageBoxHasOneButtonAndTheIconOfItsKind)
{
    // Each kind number is paired with the icon its box must carry: 0 information, 1 warning, 2
    // critical.
    const struct {
        qint64 kind;
        QMessageBox::Icon icon;
    } kinds[] = {{0, QMessageBox::Information}, {1, QMessageBox::Warning}, {2, QMessageBox::Critical}};
    for (const auto &k : kinds) {
        // A fresh Seen for each kind, because buttons are appended and would pile up across
        // iterations.
        Seen seen;
        inspectNextBox(seen);
        Module1::ShowMessageBox(QStringLiteral("Error finding help file."), k.kind);
        EXPECT_EQ(seen.text, QStringLiteral("Error finding help file."));
        EXPECT_EQ(seen.icon, k.icon) << "kind " << k.kind;
        EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("Close Message")});
        EXPECT_TRUE(seen.applicationModal);
    }
}

TEST(MessageBoxes, PlainBoxShowsTheTextWithOneButton)
{
    Seen seen;
    inspectNextBox(seen);
    framework::plainMessageBox(QStringLiteral("7 - boom - Window1_NewGame"));
    EXPECT_EQ(seen.text, QStringLiteral("7 - boom - Window1_NewGame"));
    // The plain box has exactly one button and no icon, unlike the Close Message box.
    EXPECT_EQ(seen.buttons.size(), 1);
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
}
