// Names the players give (companies' and players') may hold markup and "&": every window
// that shows one draws it as typed, through the real windows.
#include "infodialogs/frmCoinFlip.h"
#include "infodialogs/frmGrowth.h"
#include "stockdialogs/frmStockTrade.h"
#include "support/DialogFixture.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QTest>
#include <QTextDocument>

using testsupport::DialogFixture;

namespace {

const QString kCompany = QStringLiteral("<b>Bold & Co</b>");
const QString kSurvivor = QStringLiteral("<i>Ivy</i> &amp; Sons");
const QString kPlayer = QStringLiteral("<u>Ann</u> & Bo");

// The label's own drawing: what it paints, on white.
QImage drawing(QLabel *label)
{
    QImage picture(label->size(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    label->render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    return picture;
}

// Whether the label draws its text character for character: it draws the same picture
// when told that its text is plain.
bool drawnAsTyped(QLabel *label)
{
    const QImage shown = drawing(label);
    const Qt::TextFormat format = label->textFormat();
    label->setTextFormat(Qt::PlainText);
    const QImage plain = drawing(label);
    label->setTextFormat(format);
    return shown == plain;
}

// What a tool tip shows: Qt reads a text that looks like markup as markup.
QString toolTipShown(const QString &tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// What a menu item shows: a single "&" marks the next letter and is not drawn, "&&" is one "&".
QString menuShown(const QString &caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&')
            out += caption[i];
        else if (i + 1 < caption.size() && caption[i + 1] == u'&')
            out += caption[++i];
    }
    return out;
}

// The window's labels that show one of the names; each of them must draw it as typed.
int labelsWithNames(QWidget *window, QStringList &wrong)
{
    int count = 0;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        const QString text = label->text();
        if (!text.contains(kCompany) && !text.contains(kSurvivor) && !text.contains(kPlayer))
            continue;
        ++count;
        if (!drawnAsTyped(label))
            wrong.append(label->objectName() + QStringLiteral(": ") + text);
    }
    return count;
}

} // namespace

class NamesAsTypedTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        Module1::gCompanies[3]->Name = kCompany;
        Module1::gCompanies[7]->Name = kSurvivor;
        for (qint64 seat = 1; seat <= 3; ++seat)
            Module1::gOtherPlayers[seat]->Name = kPlayer;
        Module1::GameLevel = 1;
    }

    // Runs `open`, which shows a modal window, and counts the labels with names in it; then
    // closes it as a player does.
    int modalLabels(const std::function<void()> &open, QStringList &wrong)
    {
        int count = -1;
        testsupport::answerNextModal([&](QWidget *modal) {
            count = labelsWithNames(modal, wrong);
            screenshot(modal, modal->objectName() + QStringLiteral("-names"));
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                box->buttons().constFirst()->click();
            else if (auto *trade = qobject_cast<frmStockTrade *>(modal))
                trade->BevelButton3->click();
            else
                QTest::mouseClick(modal, Qt::LeftButton);
        });
        open();
        return count;
    }
};

TEST_F(NamesAsTypedTest, EveryWindowDrawsCompanyAndPlayerNamesAsTyped)
{
    struct Case {
        const char *window;
        std::function<int(QStringList &)> labels; // the labels that show a name
        int expected;
    };
    const QList<Case> cases{
        {"Stock Trade",
         [&](QStringList &wrong) {
             w->human->StockOwned[3] = 4;
             w->Desolve = QStringLiteral("3,7");
             return modalLabels([] { frmStockTrade::ShowModal(); }, wrong);
         },
         6},
        {"game window's opponents",
         [&](QStringList &wrong) {
             w->ShowOtherStock();
             return labelsWithNames(w, wrong);
         },
         3},
        {"coin flip",
         [&](QStringList &wrong) {
             Module1::CoinFlipMessage = kPlayer + QStringLiteral(" gets to play first.");
             return modalLabels([] { frmCoinFlip::ShowModal(); }, wrong);
         },
         1},
        {"note box (an opponent's stock)",
         [&](QStringList &wrong) {
             w->ShowOtherStock();
             return modalLabels([&] { QTest::mouseClick(w->StaticText1[1], Qt::LeftButton); }, wrong);
         },
         1},
        {"plain box (the cheat panel's sizes)",
         [&](QStringList &wrong) { return modalLabels([&] { w->PushButton5[1]->click(); }, wrong); }, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        QStringList wrong;
        EXPECT_EQ(c.labels(wrong), c.expected) << "labels showing a name";
        EXPECT_TRUE(wrong.isEmpty()) << "drawn as markup: " << wrong.join(QStringLiteral(" | ")).toStdString();
    }
}

TEST_F(NamesAsTypedTest, TheBoardsToolTipAndTheGrowthChartsMenuShowACompanyNameAsTyped)
{
    own(3, {"5C", "6C", "7C"});
    w->resize(Window1::kDesignWidth, Window1::kDesignHeight + 30);
    QCoreApplication::processEvents();
    const qint64 C = Module1::BoardColumnCount;
    const qint64 square = Module1::ANtoSquare(QStringLiteral("6C"));
    QTest::mouseMove(w->Canvas1, QPoint(int(((square - 1) % C + 0.5) * w->Canvas1->width() / C),
                                        int(((square - 1) / C + 0.5) * w->Canvas1->height() / 8)));
    EXPECT_EQ(toolTipShown(w->Canvas1->toolTip()), kCompany + QStringLiteral(" - Size: 3"));

    w->SelectedCompany = 3;
    const bool opened = openAndAnswer([] { frmGrowth::ShowModal(); }, [&](QWidget *dialog) {
        auto *chart = qobject_cast<frmGrowth *>(dialog);
        ASSERT_TRUE(chart);
        ASSERT_EQ(chart->BevelButton1Menu->actions().size(), 10);
        EXPECT_EQ(menuShown(chart->BevelButton1Menu->actions()[2]->text()), kCompany);
        EXPECT_EQ(menuShown(chart->BevelButton1Menu->actions()[6]->text()), kSurvivor);
        chart->PushButton1->click();
    });
    EXPECT_TRUE(opened);
}
