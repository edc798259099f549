#include "GameWindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

struct Placement {
    const char *control;
    QRect atDesignSize;
    QRect widerBy100TallerBy50;
};

// Where a control stands in the content area (controls inside the rack frame or the cheat
// group are reported in window coordinates, as the design gives them).
QRect inContent(Window1 *w, QWidget *c)
{
    return QRect(c->mapTo(w->Content, QPoint(0, 0)), c->size());
}

QWidget *control(Window1 *w, const QString &name)
{
    if (name == QLatin1String("StaticText7(0)"))
        return w->StaticText7[0];
    if (name == QLatin1String("StaticText7(5)"))
        return w->StaticText7[5];
    if (name == QLatin1String("Canvas3(1)"))
        return w->Canvas3[1];
    if (name == QLatin1String("Canvas3(4)"))
        return w->Canvas3[4];
    if (name == QLatin1String("StaticText1(3)"))
        return w->StaticText1[3];
    if (name == QLatin1String("PushButton5(1)"))
        return w->PushButton5[1];
    return w->Content->findChild<QWidget *>(name);
}

bool resizeContent(Window1 *w, int width, int height)
{
    const QSize frame = w->size() - w->Content->size();
    w->resize(QSize(width, height) + frame);
    return testsupport::waitUntil([&] { return w->Content->size() == QSize(width, height); }, 2000);
}

} // namespace

TEST_F(GameWindowTest, ControlsStandAtTheirDesignPlacesAndFollowTheirAnchors)
{
    const Placement table[] = {
        {"Canvas1", {0, 0, 601, 401}, {0, 0, 701, 451}},
        {"Listbox3", {613, 36, 148, 224}, {713, 36, 148, 224}},
        {"PushButton2", {613, 379, 148, 22}, {713, 379, 148, 22}},
        {"btnBuyStcok", {613, 321, 148, 22}, {713, 321, 148, 22}},
        // The rack labels are nudged 1 pixel up and left on opening and ride with their frame.
        {"StaticText7(0)", {678, 272, 25, 15}, {778, 272, 25, 15}},
        {"StaticText7(5)", {732, 291, 25, 15}, {832, 291, 25, 15}},
        {"ListBox2", {607, 409, 165, 113}, {707, 459, 165, 113}},
        // Opening widens the log to the board's edge; the width then follows the window.
        {"EditField2", {214, 409, 387, 114}, {214, 459, 487, 114}},
        {"StaticText8", {9, 411, 100, 20}, {9, 461, 100, 20}},
        {"Canvas3(1)", {8, 433, 20, 20}, {8, 483, 20, 20}},
        {"Canvas3(4)", {744, 8, 20, 20}, {844, 8, 20, 20}},
        {"StaticText1(3)", {32, 498, 124, 20}, {32, 548, 124, 20}},
        {"GroupBox5", {420, 403, 181, 119}, {520, 453, 181, 119}},
        {"PushButton5(1)", {429, 451, 69, 18}, {529, 501, 69, 18}},
        {"StaticText5", {646, 10, 78, 17}, {746, 10, 78, 17}},
    };
    ASSERT_EQ(w->Content->size(), QSize(776, 529));
    for (const Placement &p : table) {
        QWidget *c = control(w, QString::fromLatin1(p.control));
        ASSERT_NE(c, nullptr) << p.control;
        EXPECT_EQ(inContent(w, c), p.atDesignSize) << p.control;
    }
    ASSERT_TRUE(resizeContent(w, 876, 579));
    for (const Placement &p : table)
        EXPECT_EQ(inContent(w, control(w, QString::fromLatin1(p.control))), p.widerBy100TallerBy50) << p.control;
    // Back to the design size, everything is where it started.
    ASSERT_TRUE(resizeContent(w, 776, 529));
    for (const Placement &p : table)
        EXPECT_EQ(inContent(w, control(w, QString::fromLatin1(p.control))), p.atDesignSize) << p.control;
}

TEST_F(GameWindowTest, WindowCannotShrinkBelowItsDesignSize)
{
    w->resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_GE(w->Content->width(), 776);
    EXPECT_GE(w->Content->height(), 529);
}

TEST_F(GameWindowTest, ControlsHaveTheirDesignCaptionsAndStates)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tallorn"));
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w->btnBuyStcok->text(), QStringLiteral("Buy Stock"));
    EXPECT_EQ(w->PushButton3->text(), QStringLiteral("Call Game"));
    EXPECT_FALSE(w->PushButton3->isEnabled());
    EXPECT_EQ(w->PushButton2->text(), QStringLiteral("End Turn"));
    EXPECT_TRUE(w->PushButton2->isDefault());
    EXPECT_EQ(w->StaticText4->text(), QStringLiteral("Cash:"));
    EXPECT_EQ(w->StaticText6->text(), QStringLiteral("Property:"));
    EXPECT_EQ(w->StaticText8->text(), QStringLiteral("Opponents:"));
    EXPECT_TRUE(w->StaticText8->font().bold());
    EXPECT_EQ(w->StaticText6->font().pixelSize(), 12);
    EXPECT_EQ(w->StaticText1[1]->font().pixelSize(), 11);
    EXPECT_EQ(w->ListBox2->font().pixelSize(), 10);
    EXPECT_EQ(w->GroupBox5->title(), QStringLiteral("Cheats"));
    EXPECT_FALSE(w->GroupBox5->isVisible());
    EXPECT_FALSE(w->ListBox1->isVisible());
    EXPECT_TRUE(w->Canvas1->isVisible());
    EXPECT_EQ(w->Listbox3->columnCount(), 3);
    EXPECT_EQ(w->TurnCount, 1);
    // Members of the control arrays carry their design index; only the rack has a member 0.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(w->StaticText7[k]->Index, k);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(w->Canvas3[k]->Index, k);
    EXPECT_EQ(w->Canvas3[0], nullptr);
    EXPECT_EQ(w->PushButton5[2]->Index, 2);
    EXPECT_EQ(w->PushButton5[2]->text(), QStringLiteral("Cash"));
}

// The info list has no scroll bars and shows a company's eight detail rows in 14-pixel
// rows, whatever the font; the company list's rows are 22.
TEST_F(GameWindowTest, ListsHaveTheirDesignRowHeights)
{
    for (int k = 0; k < 8; ++k)
        w->ListBox2->addItem(QStringLiteral("Row %1").arg(k));
    w->ListBox2->doItemsLayout();
    const QRect last = w->ListBox2->visualItemRect(w->ListBox2->item(7));
    EXPECT_EQ(last.height(), 14);
    EXPECT_EQ(last.top(), 7 * 14);

    ASSERT_GT(w->Listbox3->topLevelItemCount(), 0);
    EXPECT_EQ(w->Listbox3->visualItemRect(w->Listbox3->topLevelItem(0)).height(), 22);
}

// The rack labels and the board act on MouseUp and rely on this rule.
TEST(GameWindowControls, MouseUpFollowsOnlyAPressThatMouseDownTook)
{
    QWidget parent;
    DesignLabel label(&parent, 3);
    DesignCanvas canvas(&parent, 4);
    for (MouseHooks *hooks : {&label.hooks, &canvas.hooks}) {
        QWidget *control = hooks == &label.hooks ? static_cast<QWidget *>(&label) : &canvas;
        SCOPED_TRACE(control->metaObject()->className());
        bool take = false;
        QList<QPoint> ups;
        hooks->MouseDown = [&](int, int) { return take; };
        hooks->MouseUp = [&](int x, int y) { ups.append(QPoint(x, y)); };
        const auto click = [&](QPoint at) {
            QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, at, control->mapToGlobal(at), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(control, &press);
            QCoreApplication::sendEvent(control, &release);
        };
        click({5, 6});
        EXPECT_TRUE(ups.isEmpty()) << "MouseDown answered False";
        take = true;
        click({7, 2});
        EXPECT_EQ(ups, QList<QPoint>({QPoint(7, 2)})) << "coordinates relative to the control";
    }
}

// Fault guarded: on a dark desktop theme the labels took its light text colour, hard to read
// on the light green of the themed window.
TEST(GameWindowControls, LabelsAreBlackOnTheThemedBackgroundWhateverTheDesktop)
{
    frmMain::get();
    testsupport::resetModule1(12);
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(dark);
    Window1 *w = testsupport::createQuietWindow();
    for (QWidget *c : std::initializer_list<QWidget *>{w->StaticText4, w->StaticText1[2], w->StaticText7[0],
                                                       w->StaticText8, w->CheckBox1, w->GroupBox5})
        EXPECT_EQ(c->palette().color(QPalette::WindowText), QColor(Qt::black)) << c->objectName().toStdString();
    delete w;
    QApplication::setPalette(saved);
}

TEST_F(GameWindowTest, HidingTheCheatGroupHidesItsControls)
{
    w->GroupBox5->show();
    EXPECT_TRUE(w->PushButton4->isVisible());
    EXPECT_TRUE(w->CheckBox1->isVisible());
    w->GroupBox5->hide();
    EXPECT_FALSE(w->PushButton4->isVisible());
    EXPECT_FALSE(w->PushButton5[1]->isVisible());
}

TEST(GameWindowTimers, StartInTheirDesignModes)
{
    frmMain::get();
    testsupport::resetModule1(12);
    // Checked before the event loop runs, so no timer has fired yet.
    Window1 *w = Window1::create();
    struct Expect {
        QTimer *timer;
        int periodMs;
        bool running;
        bool once;
    };
    const Expect table[] = {
        // Timer3 rests until a merger is queued or a call of the game is held; Timer1 (the turn
        // advance) fires as soon as the loop has handled what is pending.
        {w->Timer1, 0, false, true}, {w->Timer2, 1, true, true},  {w->Timer3, 1, false, false},
        // Timer5 rests until an explosion starts it.
        {w->Timer5, 33, false, false}, {w->Timer7, 1, true, true},
        {w->Timer8, 10, true, true},
    };
    for (const Expect &e : table) {
        SCOPED_TRACE(e.timer->objectName().toStdString());
        EXPECT_EQ(e.timer->interval(), e.periodMs);
        EXPECT_EQ(e.timer->isActive(), e.running);
        EXPECT_EQ(e.timer->isSingleShot(), e.once);
    }
    delete w;
}

TEST(GameWindowAccessor, ReturnsTheOpenWindowAndNoneAfterItCloses)
{
    frmMain::get();
    testsupport::resetModule1(12);
    EXPECT_EQ(Window1::current(), nullptr);
    Window1 *w = testsupport::createQuietWindow();
    EXPECT_EQ(Window1::current(), w);
    w->close();
    EXPECT_TRUE(Module1::GameIsUp == false);
    // Fault guarded: the closed window was still returned until its deferred deletion ran,
    // which a nested event loop (a modal dialog) can hold off for as long as it is open.
    EXPECT_EQ(Window1::current(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window1::current(), nullptr);
}

TEST(GameWindowState, EachGameStartsFromAFreshlyOpenedWindow)
{
    frmMain::get();
    testsupport::resetModule1(12);
    Window1 *first = testsupport::createQuietWindow();
    first->BuiltSquares.append(5);
    first->Mergers.append(QStringLiteral("5@1@2@4@0@"));
    first->isSquareBurned[5] = 2;
    first->isDefunct[6] = true;
    first->TurnCount = 40;
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Window1 *w = testsupport::createQuietWindow();
    ASSERT_EQ(Window1::current(), w);
    EXPECT_TRUE(w->BuiltSquares.isEmpty());
    EXPECT_TRUE(w->Mergers.isEmpty());
    EXPECT_TRUE(w->myExplosions.isEmpty());
    EXPECT_EQ(w->pGarden.size(), 41);
    EXPECT_EQ(w->pExplosion.size(), 23);
    ASSERT_EQ(w->isSquareBurned.size(), 209);
    ASSERT_EQ(w->DefunctScore.size(), 209);
    ASSERT_EQ(w->isDefunct.size(), 209);
    // The board is prepared for the squares of a 12-column board only.
    for (qint64 s = 0; s <= 208; ++s) {
        EXPECT_EQ(w->isSquareBurned[s], s <= 96 ? -1 : 0) << s;
        EXPECT_EQ(w->DefunctScore[s], 0) << s;
        EXPECT_FALSE(w->isDefunct[s]) << s;
    }
    // Set by the Open event; NewGame has not run yet.
    EXPECT_EQ(w->TurnCount, 1);
    EXPECT_EQ(w->human->TurnCount, 1);
    EXPECT_EQ(w->SelectedCompany, -1);
    EXPECT_EQ(w->TIIndex, 0);
    EXPECT_EQ(w->StockBoughtThisTurn, 0);
    EXPECT_TRUE(w->Desolve.isEmpty());
    delete w;
}

TEST_F(GameWindowTest, ReturnPushesEndTurnOnlyWhileItIsEnabled)
{
    noComputers();
    rack({"1A", "2A", "3A", "4A", "5A", "6A"});
    w->human->CurrentPhase = 2;
    w->PushButton2->setEnabled(false);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    EXPECT_EQ(w->human->TurnCount, 1);
    w->PushButton2->setEnabled(true);
    QCoreApplication::sendEvent(w, &press);
    EXPECT_EQ(w->human->TurnCount, 2);
}
