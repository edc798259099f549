// The Preferences window through the real dialog, answered while it is modal.
#include "app/App.h"
#include "app/iniClass.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "framework/PictureStore.h"
#include "prefs/TabPanel.h"
#include "prefs/frmPrefs.h"
#include "setup/frmMain.h"
#include "support/QuietWindow.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

class Prefs : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetModule1();
        ini = framework::makeRef<iniClass>(dir.filePath("game.ini"));
        Module1::myINI = ini;
    }
    std::string iniBytes() const
    {
        QFile f(ini->iniFileName);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<none>"s;
    }
    void writeIni(const QByteArray &bytes)
    {
        QFile f(ini->iniFileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Opens the window modally and runs `answer` on it; returns when it has closed.
    static void open(std::function<void(frmPrefs &)> answer)
    {
        bool answered = false;
        testsupport::answerNextModal([&](QWidget *w) {
            auto *p = qobject_cast<frmPrefs *>(w);
            ASSERT_TRUE(p);
            answered = true;
            answer(*p);
        });
        frmPrefs::showModal();
        EXPECT_TRUE(answered);
        EXPECT_EQ(frmPrefs::current(), nullptr);
    }
    static void key(QWidget *to, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, k, mods);
        QCoreApplication::sendEvent(to, &press);
    }
    QTemporaryDir dir;
    framework::Ref<iniClass> ini;
};

} // namespace

TEST_F(Prefs, OpensWithTheCurrentValuesOnTheFirstTab)
{
    Module1::gCompanies[2]->Name = QStringLiteral("Glassworks");
    writeIni("[Opponents]\rName1=  Ada  \rName2=   \r[Theme]\rHide=1\r");
    Module1::UseTimeStamps = true;
    open([](frmPrefs &p) {
        EXPECT_EQ(p.size(), QSize(416, 473));
        EXPECT_EQ(p.windowTitle(), "Preferences");
        EXPECT_FALSE(p.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(p.TabPanel1->currentIndex(), 0);
        EXPECT_EQ(p.EditField1[0]->text(), "Moravelle");
        EXPECT_EQ(p.EditField1[1]->text(), "Glassworks");
        EXPECT_EQ(p.txtOp1->text(), "Ada");
        EXPECT_EQ(p.txtOp2->text(), "Computer #2");
        EXPECT_TRUE(p.CheckBox1->isChecked());
        EXPECT_FALSE(p.CheckBox3->isChecked());
        EXPECT_TRUE(p.CheckBox4->isChecked());
        EXPECT_FALSE(p.autoFillBackground()); // the theme is hidden: no background colour
        EXPECT_EQ(p.BevelButton2->text(), "Save && Close");
        EXPECT_EQ(p.BevelButton2->geometry(), QRect(286, 419, 110, 22));
        EXPECT_EQ(p.EditField1[0]->mapTo(&p, QPoint(0, 0)), QPoint(182, 91));
        EXPECT_EQ(p.PushButton3->mapTo(&p, QPoint(0, 0)), QPoint(168, 362));
        // A close request from outside (no close box) is refused.
        QCloseEvent close;
        QCoreApplication::sendEvent(&p, &close);
        EXPECT_FALSE(close.isAccepted());
        p.TabPanel1->setCurrentIndex(2);
        p.BevelButton1->click();
    });
    // The next opening starts on the first tab again.
    open([](frmPrefs &p) {
        EXPECT_EQ(p.TabPanel1->currentIndex(), 0);
        p.BevelButton1->click();
    });
}

TEST_F(Prefs, ResetThenCancelOrEscStoresNothing)
{
    Module1::gCompanies[1]->Name = QStringLiteral("Glassworks");
    open([](frmPrefs &p) {
        p.PushButton3->click();
        p.PushButton4->click();
        EXPECT_EQ(p.EditField1[0]->text(), "Moravelle");
        EXPECT_EQ(p.EditField1[9]->text(), "Sablewick");
        EXPECT_EQ(p.txtOp3->text(), "Computer #3");
        p.BevelButton1->click();
    });
    open([](frmPrefs &p) {
        p.PushButton3->click();
        key(p.EditField1[4], Qt::Key_Escape);
    });
    EXPECT_EQ(iniBytes(), "<none>");
    EXPECT_EQ(Module1::gCompanies[1]->Name, "Glassworks");
}

TEST_F(Prefs, SaveAndCloseFromNoFileWritesAllSixteenKeys)
{
    open([](frmPrefs &p) {
        p.EditField1[2]->setText(QStringLiteral(" Glass@works "));
        p.txtOp2->setText(QStringLiteral("  Bo "));
        p.CheckBox3->setChecked(true);
        p.BevelButton2->click();
    });
    EXPECT_EQ(iniBytes(),
              "[Company1]\rName=Moravelle\r[Company2]\rName=Saffron Row\r[Company3]\rName= Glass@works \r"
              "[Company4]\rName=Corvid Kitchen\r[Company5]\rName=Quarrymont Group\r[Company6]\rName=Brindle Co.\r"
              "[Company7]\rName=Thistlecombe\r[Company8]\rName=Copperleaf Diner\r[Company9]\rName=Lumaworks\r"
              "[Company10]\rName=Sablewick\r[Other]\rUseTimeStamps=0\rSaveHTMLLogs=1\r"
              "[Opponents]\rName1=Computer #1\rName2=  Bo \rName3=Computer #3\r[Theme]\rHide=0\r"s);
    EXPECT_EQ(Module1::gCompanies[3]->Name, " Glass@works ");
    EXPECT_TRUE(Module1::SaveLogsAsHTML);
    EXPECT_EQ(Module1::OpponentName(2), "Bo");
}

TEST_F(Prefs, ReturnSavesOnceAndTheKeypadEnterDoesNothing)
{
    open([this](frmPrefs &p) {
        p.EditField1[0]->setFocus();
        key(p.EditField1[0], Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(p.isVisible());
        EXPECT_EQ(iniBytes(), "<none>");
        p.txtOp1->setText(QStringLiteral("Cy"));
        key(p.txtOp1, Qt::Key_Return);
    });
    EXPECT_EQ(Module1::OpponentName(1), "Cy");
    // Return on a check box (no field in front) reaches the window's own handler.
    open([](frmPrefs &p) {
        p.TabPanel1->setCurrentIndex(2);
        p.CheckBox1->setChecked(true);
        key(p.CheckBox1, Qt::Key_Return);
    });
    EXPECT_TRUE(Module1::UseTimeStamps);
}

TEST_F(Prefs, TabVisitsTheFieldsThenResetButNeverTheBottomButtons)
{
    open([](frmPrefs &p) {
        QApplication::setActiveWindow(&p);
        p.EditField1[0]->setFocus();
        QStringList visited;
        QWidget *at = p.EditField1[0];
        for (int i = 0; i < 12; ++i) {
            visited.append(at->objectName() + (at->property("index").isValid()
                                                   ? QString::number(at->property("index").toInt())
                                                   : QString()));
            at = at->nextInFocusChain();
            while (!(at->isVisibleTo(&p) && at->focusPolicy() & Qt::TabFocus && at->isEnabled()))
                at = at->nextInFocusChain();
        }
        EXPECT_EQ(visited, (QStringList{"EditField10", "EditField11", "EditField12", "EditField13", "EditField14",
                                        "EditField15", "EditField16", "EditField17", "EditField18", "EditField19",
                                        "PushButton3", "EditField10"}));
        EXPECT_EQ(p.BevelButton1->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(p.BevelButton2->focusPolicy(), Qt::NoFocus);
        EXPECT_FALSE(p.PushButton3->autoDefault());
        p.BevelButton1->click();
    });
}

TEST_F(Prefs, SavingRebuildsAnOpenGamesCompanyList)
{
    frmMain::get();
    Window1 *w = testsupport::createQuietWindow();
    Module1::GameIsUp = true;
    w->SelectedCompany = 4;
    open([](frmPrefs &p) {
        p.EditField1[0]->setText(QStringLiteral("Harbourline"));
        p.BevelButton2->click();
    });
    EXPECT_EQ(w->Listbox3->topLevelItem(0)->text(0), "Harbourline");
    EXPECT_EQ(w->SelectedCompany, -1);
    delete w;
}

// Guards the fault where a missing picture made the paint raise, and the report repainted
// the window beneath it, raising again: without its top strip the window paints plainly.
TEST_F(Prefs, PaintsWithoutItsTopStripAndReportsNothing)
{
    framework::replacePicture(QStringLiteral("bTopCenter"), QImage());
    testsupport::MessageBoxRecorder reports;
    open([](frmPrefs &p) {
        EXPECT_FALSE(p.grab().isNull());
        p.BevelButton1->click();
    });
    EXPECT_TRUE(reports.texts().isEmpty());
    framework::restorePictures();
}
